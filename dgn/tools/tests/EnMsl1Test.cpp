#include "dgn/tools/EnMsl1.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "display/DgData_DbList.h" // TDbLinkRec
#include "foundation/DSysUtil_Text.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace tarvo {
namespace {

using namespace tarvo::test;

// Each text of the copy with the MSLINK of its first linkage (0 for none) and the linkage's type.
struct TLinked {
    std::string Text;
    int64_t Link;
    uint16_t Type;
    bool InCell;
};
std::vector<TLinked> Texts(const std::string& f) {
    TDgnObj d(f, platform::fmOpenRead, nullptr);
    std::vector<TLinked> out;
    d.StartElemList();
    while (d.NextElemHdr()) {
        TDgnElement& El = d.Elem;
        if (El.ElTyp != 17 || !d.GetElemTelo())
            continue;
        const uint8_t* p = El.E.data() + El.pAttrN[0];
        out.push_back({d.GetTxtText(El), El.nAttrN > 0 ? d.GetDbLink(0).DbLink4 : 0,
                       El.nAttrN > 0 ? uint16_t(p[2] | p[3] << 8) : uint16_t(0), El.ElKom});
    }
    return out;
}

TEST(EnMsl1, TheLinkPassGivesParcelTextsTheirMslink) {
    TTempDirGuard temp;
    TTestDir root;
    const std::string in = root.Write("in.dgn", DgnSeed2D());
    std::vector<uint8_t> line;
    {
        TDgnObj d(in, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
        double x = 0;
        for (const auto& [lvl, t] : std::vector<std::pair<uint8_t, const char*>>{{18, "25/3"},
                                                                                 {18, "( 25 )"},
                                                                                 {19, "7"},
                                                                                 {18, ".25"},
                                                                                 {18, "st. 25"},
                                                                                 {18, "9999999"},
                                                                                 {18, "123456"},
                                                                                 {18, "25"},
                                                                                 {18, "25"},
                                                                                 {5, "26"}})
            d.OutText(0, lvl, 0, 0, 0, 0, 1, 0, false, 1, 1, 0, {x += 10, 5}, t, false);
        d.Line2dAtr(0, 3, 0, 0, 0, {0, 0}, {10, 0});
        TDgnCellHdrBytes h{};
        const int32_t adr = d.CellDira_Ini(h, 1);
        d.bcomplex = true;
        const int32_t w = d.OutText(0, 18, 0, 0, 0, 0, 1, 0, false, 1, 1, 0, {50, 50}, "40", false);
        d.Line2dAtr(0, 18, 0, 0, 0, {0, 0}, {10, 0});
        d.bcomplex = false;
        d.CellDira_End(h, adr, 92 + 2 * w + 2 * 26, {0, 0, 60, 60}, {0, 0});
        (void)w;
        d.Line2dAtr(0, 4, 0, 0, 0, {0, 0}, {5, 5});
    }
    TDgnObj dgn(in, platform::fmOpenRead, nullptr);
    TEnMslLink l;
    l.Masky.Rec[0] = {8, 19, 0};
    l.Masky.Rec[1] = {8, 18, 0};
    l.x_Sk[1] = 1; // "Různě zobraz." of pair 1/2
    const std::string out = root.Path + "/out.dgn";
    EXPECT_EQ(EnMslLinkPass(dgn, out, l), 7);
    const std::vector<TLinked> t = Texts(out);
    const std::vector<int64_t> want = {200025003, 200025000, 200007000, 0, 0,        0,
                                       323456000, 200025000, 200025000, 0, 200040000};
    ASSERT_EQ(t.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t[i].Link, want[i]) << t[i].Text;
        if (want[i]) {
            EXPECT_EQ(t[i].Type, 0x1971) << t[i].Text;
        }
    }
    EXPECT_TRUE(t.back().InCell);
    EXPECT_EQ(t[1].Text, "( 25 )");

    // The other elements as they were, and the cell still a whole cell to our reader and another.
    TDgnObj a(in, platform::fmOpenRead, nullptr), b(out, platform::fmOpenRead, nullptr);
    ASSERT_EQ(a.CountRec(), b.CountRec());
    for (int32_t i = 1; i <= a.CountRec(); ++i) {
        ASSERT_TRUE(a.GetElement(i, a.Elem) && b.GetElement(i, b.Elem)) << i;
        EXPECT_EQ(a.Elem.ElKom, b.Elem.ElKom) << i;
        if (a.Elem.ElTyp != 17 && a.Elem.ElTyp != 2) {
            EXPECT_TRUE(std::equal(a.Elem.E.begin(), a.Elem.E.begin() + a.Elem.ElLen, b.Elem.E.begin())) << i;
        }
        if (a.Elem.ElTyp == 2) {
            EXPECT_EQ(b.Elem.E[36] | b.Elem.E[37] << 8, (a.Elem.E[36] | a.Elem.E[37] << 8) + 8)
                << "the cell counts its text's linkage";
        }
    }
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        const std::string o = RunTool("ogrinfo -ro -al " + out);
        std::map<std::string, int> n;
        for (size_t p = o.find("MSLink (Integer) = "); p != std::string::npos;
             p = o.find("MSLink (Integer) = ", p + 1))
            ++n[o.substr(p + 19, o.find('\n', p) - p - 19)];
        EXPECT_EQ(n["200025000"], 3);
        EXPECT_EQ(n["200025003"], 1);
        EXPECT_EQ(n["323456000"], 1);
        EXPECT_NE(o.find("EntityNum (Integer) = 1"), std::string::npos);
    }
}

TEST(EnMsl1, InputsAndTheirMessages) {
    struct Case {
        int32_t funkce;
        bool mdb, out, db, prn;
        int32_t ku;
        bool ok;
        const char* msg;
    };
    const Case cases[] = {
        {EnMslPouze, false, false, true, true, 0, false, "Zadejte jména souborů"},
        {EnMslPouze, false, true, false, false, 0, true, ""},
        {EnMslKontrola1, true, true, true, true, 99999, false, "Zadejte Kód kat.území"},
        {EnMslKontrola1, true, true, false, true, 99999, false,
         "Zadejte jména souborů. Zadejte Kód kat.území"},
        {EnMslKontrola1, true, true, true, true, 100000, true, ""},
        {EnMslKontrola1, false, true, true, true, 0, true, ""},
        {EnMslLvListy, false, false, true, false, 0, false, "Zadejte jména souborů"},
        {EnMslParcList, true, false, false, true, 693936, false, "Zadejte jména souborů. "},
        {EnMslDgx, true, false, false, false, 100000, true, ""},
        {EnMslDgx, false, true, true, true, 99999, false, "Zadejte Kód kat.území"},
    };
    for (const Case& c : cases) {
        std::string msg = "x";
        EXPECT_EQ(EnMslComplete({c.funkce, c.mdb, c.out, c.db, c.prn, c.ku}, msg), c.ok) << c.funkce;
        EXPECT_EQ(msg, c.msg) << c.funkce;
    }
}

TEST(EnMsl1, SettingsDefaultAndStored) {
    TTestDir root;
    const std::string f = root.Path + "/t.ini";
    TEnMslSettings s = ReadEnMslSettings(platform::TMemIniFile(f));
    EXPECT_EQ(s.RGroup1, 1);
    EXPECT_TRUE(s.CBx[2] && !s.CBx[1] && !s.CBx[3]);
    EXPECT_EQ(s.Lvl[1], 19);
    EXPECT_EQ(s.Lvl[2], 18);
    EXPECT_TRUE(s.Dgx1);
    s.Dvo[4] = true;
    s.Dgx1 = false;
    s.Db = "/reg";
    platform::TMemIniFile ini(f);
    WriteEnMslSettings(ini, s);
    ini.UpdateFile();
    const std::string text = TTestDir::Read(f);
    EXPECT_NE(text.find("[EnMsl\\]"), std::string::npos);
    EXPECT_NE(text.find("Dvo45=1"), std::string::npos);
    EXPECT_NE(text.find("Dvo12=0"), std::string::npos);
    EXPECT_NE(text.find("CBx2=1"), std::string::npos);
    EXPECT_NE(text.find("Dgx1=0"), std::string::npos);
    const TEnMslSettings back = ReadEnMslSettings(platform::TMemIniFile(f));
    EXPECT_TRUE(back.Dvo[4]);
    EXPECT_EQ(back.Db, "/reg");
}

TEST(EnMsl1, TheDgxGetsTheParcelTextDescription) {
    TTestDir root;
    const std::string dgn = root.Write("map/in.dgn", "x");
    root.Write("map/in.dgx", "[START]\r\nDATABASE=old.mdb\r\nTRANSF=key.txt\r\n[DgnParcInfo]\r\nStare=1\r\n");
    TSpiTstPar p;
    p.Masky.Rec[1] = {8, 18, 0};
    p.Masky.Rec[0] = {8, 19, 0};
    p.Gra[1] = true;
    p.Entity = "7";
    p.Katuze = 693936;
    EnMslDgxUpdate(dgn, p);
    const std::string py = root.Write("read.py", "import configparser,sys\n"
                                                 "c=configparser.RawConfigParser(strict=False)\n"
                                                 "c.optionxform=str\n"
                                                 "c.read(sys.argv[1],encoding='cp1250')\n"
                                                 "for s in c.sections():\n"
                                                 "  for k,v in c[s].items(): print(s,k,v)\n");
    const std::string keys = RunTool("python3 " + py + " " + root.Path + "/map/in.dgx");
    EXPECT_NE(keys.find("START DATABASE old.mdb\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("START TRANSF key.txt\n"), std::string::npos);
    EXPECT_NE(keys.find("START Db_TYP EN_ADO\n"), std::string::npos);
    EXPECT_NE(keys.find("START DGN_Entity 7\n"), std::string::npos);
    EXPECT_NE(keys.find("START KU_Cis 693936\n"), std::string::npos);
    EXPECT_NE(keys.find("DgnParcInfo KATUZE_KOD 693936\n"), std::string::npos);
    EXPECT_NE(keys.find("DgnParcInfo Masky "), std::string::npos);
    EXPECT_NE(keys.find("DgnParcInfo Masky2 "), std::string::npos);
    EXPECT_EQ(keys.find("Stare"), std::string::npos);
    const std::string text = TTestDir::Read(root.Path + "/map/in.dgx");
    EXPECT_NE(text.find("\r\n;USERFEAT=ZezIrez.dgf\r\n"), std::string::npos);

    // A database in a subfolder, relative; a feature file already named stays.
    root.Write("map/in.dgx", "[START]\r\n;USERFEAT=moje.dgf\r\n");
    p.Register = root.Dir("map/db") + "/kn.sqlite";
    p.CbxDbRel = true;
    EnMslDgxUpdate(dgn, p);
    const std::string again = TTestDir::Read(root.Path + "/map/in.dgx");
    EXPECT_NE(again.find("DATABASE=db\\kn.sqlite"), std::string::npos) << again;
    EXPECT_EQ(again.find("ZezIrez"), std::string::npos);
}

} // namespace
} // namespace tarvo
