// A DGN drawing linked through its link file to the work database of the sample export.
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/DgnGds.h"
#include "shell/app/tests/StartupFixture.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

// "EN_ADO" naming the work database beside the drawing makes the cadastral link on it.
TEST_F(StartupTest, ADgnDrawingsLinkFileLinksItToAWorkDatabase) {
    const std::string db = ExportVseDb();
    if (db.empty())
        GTEST_SKIP() << "no outside test data";
    TDgnFileBytes f;
    f.Add(TDgnBytes(3, 1, 16)
              .Point(36, 0, 0)
              .Point(44, 10, 0)
              .Range(0, 0, 10, 0)
              .U16(30, 10)
              .Linkage({7, 0x10, 0x71, 0x19, 0x81, 0x0F, 1, 0, 0x88, 0x13, 0, 0, 0, 0, 0, 0}));
    const std::vector<uint8_t> bytes = f.Bytes();
    const std::string dgn = Home.Write("data/kn.dgn", std::string(bytes.begin(), bytes.end()));
    std::filesystem::copy_file(db, Home.Dir("data") + "/Export_vse.sqlite");
    Home.Write("data/kn.dgx", "[START]\r\nDATABASE=Export_vse.sqlite\r\nDb_TYP=EN_ADO\r\nDGN_Entity=1\r\n"
                              "KU_Cis=693936\r\n");
    std::string linked;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return Layer(dgn) != nullptr; });
            auto* g = dynamic_cast<TGdsDgn*>(Layer(dgn));
            if (auto* ado = g ? dynamic_cast<TAdoEnLink*>(g->DbLink()) : nullptr)
                linked = ado->GetDbPath();
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {dgn});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::filesystem::path(linked).filename(), "Export_vse.sqlite");
}

} // namespace
} // namespace tarvo::test
