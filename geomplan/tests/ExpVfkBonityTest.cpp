// The soil-quality map of the outside VFK sample's drawing written as a VFK change file: one boundary line
// cancelled in VFK editing and one new code text, read back by our VFK reader and by GDAL.
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "geomplan/tests/GpBonExport.h"
#include "cadastre/vfkexp/VfkExp.h"     // VfkBaseKod
#include "cadastre/vfkexp/VfkExp_Gds.h" // VfkExpCentroid
#include "platform/Exception.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tarvo::test {

using ExpVfkBonityTest = GpBonExportTest;

TEST_F(ExpVfkBonityTest, CancelledLineAndNewCodeTextAsGdalAndOurReaderReadThem) {
    const auto lines = Hranice();
    ASSERT_GT(lines.size(), 2u);
    const auto [cancelled, cancelledId] = lines[0];
    ASSERT_GT(cancelledId, 0);
    Flag(cancelled, 0x1000);
    const TDPoint at = DRectCenter(G->Repos()->Limits());
    NovyKod("Šťáva", at);

    TExpVfkBonity b(*G);
    ASSERT_EQ(b.Aktivuj(), 0);
    auto* link = dynamic_cast<TAdoEnLink*>(G->DbLink());
    ASSERT_TRUE(link && link->DM1);
    EXPECT_FALSE(link->DM1->DbKN->InTransaction()) << "the export reads only while it writes";
    b.ZrusVyberBon();
    b.OznacBon();
    // The lines come from the exchange file: marked, not counted; the new text counts.
    EXPECT_EQ(b.SelKre, 0);
    EXPECT_EQ(b.nCent, 1);
    EXPECT_TRUE(b.LzeExportovat());
    b.PlochyBon();
    EXPECT_EQ(b.VyberOznacene(), int32_t(lines.size()) + 1);
    EXPECT_EQ(R().SelObjCount(), int32_t(lines.size()) + 1);
    EXPECT_EQ(b.Popis().rfind("Elementy pro export Linie=0 Popis=1", 0), 0u) << b.Popis();

    // The new rows: every other boundary line with its two codes.
    int32_t withCodes = 0;
    for (const auto& [n, id] : lines) {
        const uint8_t* rec = nullptr;
        if (n != cancelled && R().GotoElInd(n, R().wSt) && R().wSt.ActObj->GetPElAtr(4201, rec) >= 0)
            withCodes += (LoadBytes<int32_t>(rec + 4) != 0 || LoadBytes<int32_t>(rec + 8) != 0) ? 1 : 0;
    }
    ASSERT_GT(withCodes, 0);

    for (const bool utf8 : {true, false}) {
        const std::string file = Root.Path + (utf8 ? "/bon_utf8.vfk" : "/bon_iso.vfk");
        TExpVfkBonity x(*G);
        ASSERT_EQ(x.Aktivuj(), 0);
        x.Export(file, utf8);
        EXPECT_FALSE(link->DM1->DbKN->InTransaction());
        const std::map<std::string, int32_t> back = ReadBack(file);
        EXPECT_EQ(back.at("HBPEJ"), withCodes + 1);
        EXPECT_EQ(back.at("OBPEJ"), 1);
        const std::string bytes = ReadTestFile(file);
        EXPECT_NE(bytes.find(utf8 ? "&HCODEPAGE;\"UTF-8\"" : "&HCODEPAGE;\"WE8ISO8859P2\""), std::string::npos);
        EXPECT_NE(bytes.find("&HJMENO;\"Lyx_Bon\""), std::string::npos);
        EXPECT_EQ(bytes.substr(bytes.size() - 4), "&K\r\n");

        if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
            continue;
        const std::string db = Root.Path + (utf8 ? "/bon_utf8.db" : "/bon_iso.db");
        const std::string env = "OGR_VFK_DB_NAME='" + db + "' ";
        const std::string summary = RunTool(env + "ogrinfo -ro -so '" + file + "' 2>&1");
        for (const char* layer : {"HBPEJ", "OBPEJ", "SBM", "SOBR", "SPOL"})
            EXPECT_NE(summary.find(std::string(": ") + layer + " "), std::string::npos) << layer << "\n" << summary;
        platform::TDbConnection gdal(db, platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement q = gdal.Prepare(
            "SELECT (SELECT COUNT(*) FROM HBPEJ WHERE PRIZNAK_KONTEXTU = 1), "
            "(SELECT MIN(ID) FROM HBPEJ WHERE PRIZNAK_KONTEXTU = 1), "
            "(SELECT COUNT(*) FROM HBPEJ WHERE PRIZNAK_KONTEXTU = 3), (SELECT TEXT FROM OBPEJ), "
            "(SELECT BPEJ_KOD FROM OBPEJ)");
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.ColumnInt64(0), 1);
        EXPECT_EQ(q.ColumnInt64(1), cancelledId);
        EXPECT_EQ(q.ColumnInt64(2), withCodes);
        EXPECT_EQ(q.ColumnText(3), "Šťáva");
        EXPECT_EQ(q.ColumnText(4), "Šťáva");
    }
}

TEST_F(ExpVfkBonityTest, CancelledElementWithoutItsLinkLeavesNoFile) {
    const auto lines = Hranice();
    ASSERT_FALSE(lines.empty());
    const int32_t n = lines[0].first;
    Flag(n, 0x1000);
    ASSERT_TRUE(R().GotoObj_(R().St, n));
    R().St.ActObj->DelElAtr(4106);
    R().St.ActObj->ElStat |= esAll;
    R().SaveElement(*R().St.ActObj, false);
    TExpVfkBonity b(*G);
    ASSERT_EQ(b.Aktivuj(), 0);
    b.OznacBon();
    const std::string file = Root.Path + "/bez.vfk";
    try {
        b.Export(file, true);
        ADD_FAILURE() << "exported";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "U rušeného elementu chybí vazba na databázi");
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ExpVfkBonityTest, MissingSupportFilesAndTheProposedName) {
    std::filesystem::remove(DataSubDir("Vfk") + "VfkTYPPPD.bin");
    TExpVfkBonity b(*G);
    EXPECT_EQ(b.Aktivuj(), 2);
    EXPECT_EQ(TExpVfkBonity::ChybiSoubor(2), "V adresáři " + AppDir() + " chybí soubor\rVfkTYPPPD.bin");
    EXPECT_EQ(TExpVfkBonity::ChybiSoubor(1), "V adresáři " + AppDir() + " chybí soubor\rVfkStruct.bin a VfkTYPPPD.bin");
    EXPECT_EQ(TExpVfkBonity::NavrhJmena("/data/x/plan.qyd"), "/data/x/plan_imBon.vfk");
}

TEST(ExpVfkBonityRules, CodesStatesAndBoundaryFeature) {
    EXPECT_EQ(VfkBaseKod(12), 1200);
    EXPECT_EQ(VfkBaseKod(998), 99800);
    EXPECT_EQ(VfkBaseKod(1205), 1205);
    TFeatureRec hr;
    hr.TopN = 3;
    hr.MskT.M = 0x20u << 16;
    TFeatureRec jina;
    jina.TopN = 1;
    jina.MskT.M = 0x20u << 16;
    EXPECT_TRUE(HraniceBon(hr));
    EXPECT_FALSE(HraniceBon(jina));
    EXPECT_EQ(StavBon(0, jina), 2);
    EXPECT_EQ(StavBon(0x800 | 0x1000, hr), 1);
    EXPECT_EQ(StavBon(0x800, hr), 2);
    EXPECT_EQ(StavBon(0x800, TFeatureRec{}), 0);
}

} // namespace tarvo::test

namespace tarvo::test {

// The sample's parcel centroids decoded for the exporter name the parcel rows of their identifiers.
TEST_F(ExpVfkBonityTest, TheDecodedCentroidsNameTheirParcelRows) {
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement q =
        db.Prepare("SELECT KMENOVE_CISLO_PAR, IFNULL(PODDELENI_CISLA_PAR, 0), KATUZE_KOD FROM PAR WHERE ID = ?");
    int32_t compared = 0;
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({116, 122}), Levels1To127());
    while (R().NextObjektRO(R().wSt) && compared < 50) {
        const TVfkExpCentroid c = VfkExpCentroid(*G, *R().wSt.ActObj);
        if (c.ParId <= 0)
            continue;
        q.Reset();
        q.BindInt64(1, c.ParId);
        ASSERT_TRUE(q.Step()) << c.ParId;
        EXPECT_EQ(c.Kmen, q.ColumnInt64(0)) << c.Cislo;
        EXPECT_EQ(c.Poddeleni, q.ColumnInt64(1)) << c.Cislo;
        EXPECT_EQ(c.Katuze, q.ColumnInt64(2)) << c.Cislo;
        EXPECT_EQ(c.Cislo.rfind(std::to_string(c.Kmen), 0), 0u) << c.Cislo;
        ++compared;
    }
    EXPECT_EQ(compared, 50);
}

} // namespace tarvo::test
