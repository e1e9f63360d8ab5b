// A DGN drawing linked through its link file to the work database of the sample export.
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/DgnGds.h"
#include "shell/app/tests/StartupFixture.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>

namespace tarvo::test {
namespace {

// The first column of the query's first row in the sample's work database.
int64_t Value(const std::string& sql) {
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = db.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

// "EN_ADO" naming the work database beside the drawing makes the cadastral link on it, in the link
// file's territory: an element linked to a land parcel of it shows that parcel in the link's parcel
// information.
TEST_F(StartupTest, ADgnDrawingsLinkFileLinksItToAWorkDatabase) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    const int64_t id = Value("SELECT ID FROM PAR WHERE KATUZE_KOD = 693936 AND DRUH_CISLOVANI_PAR = 2 AND "
                             "PODDELENI_CISLA_PAR IS NOT NULL AND DIL_PARCELY IS NULL AND STAV_DAT = 0 "
                             "ORDER BY ID LIMIT 1");
    const int64_t number = Value("SELECT KMENOVE_CISLO_PAR FROM PAR WHERE ID = " + std::to_string(id));
    const int64_t sub = Value("SELECT PODDELENI_CISLA_PAR FROM PAR WHERE ID = " + std::to_string(id));
    ASSERT_GT(id, 0);
    TDgnFileBytes f;
    const int64_t link = 200000000 + number * 1000 + sub; // land parcel number/sub
    std::vector<uint8_t> linkage = {7, 0x10, 0x71, 0x19, 0x81, 0x0F, 1, 0};
    for (int i = 0; i < 8; ++i)
        linkage.push_back(static_cast<uint8_t>(static_cast<uint64_t>(link) >> (8 * i)));
    f.Add(
        TDgnBytes(3, 1, 16).Point(36, 0, 0).Point(44, 10, 0).Range(0, 0, 10, 0).U16(30, 10).Linkage(linkage));
    const std::vector<uint8_t> bytes = f.Bytes();
    const std::string dgn = Home.Write("data/kn.dgn", std::string(bytes.begin(), bytes.end()));
    std::filesystem::copy_file(db, Home.Dir("data") + "/Export_vse.sqlite");
    Home.Write("data/kn.dgx", "[START]\r\nDATABASE=Export_vse.sqlite\r\nDb_TYP=EN_ADO\r\nDGN_Entity=1\r\n"
                              "KU_Cis=693936\r\n");
    std::string linked, shown;
    int32_t territory = 0;
    bool infoShown = false;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return Layer(dgn) != nullptr; });
            auto* g = dynamic_cast<TGdsDgn*>(Layer(dgn));
            if (auto* ado = g ? dynamic_cast<TAdoEnLink*>(g->DbLink()) : nullptr) {
                linked = ado->GetDbPath();
                territory = ado->PorCis();
                TObjSelect oi;
                oi.Source = g->GdsHandle();
                oi.Data.IDO4 = 2; // the line, after the design file's header
                g->ZobrazDbf(oi);
                auto visible = [&] {
                    auto* w = dynamic_cast<QWidget*>(ado->DbForm());
                    return w && w->isVisible();
                };
                WaitFor(visible, 5000);
                infoShown = visible();
                shown = ado->DM1->PAR_ID;
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {dgn});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::filesystem::path(linked).filename(), "Export_vse.sqlite");
    EXPECT_EQ(territory, 693936);
    EXPECT_TRUE(infoShown) << "the parcel information window";
    EXPECT_EQ(shown, std::to_string(id));
}

} // namespace
} // namespace tarvo::test
