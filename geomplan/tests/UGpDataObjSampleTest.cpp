// The plan data on the drawing of the outside VFK sample, linked to its work database.
#include "geomplan/UGpDataObj.h"

#include "areas/tests/ExportVseDrawing.h"
#include "geomplan/tests/GpFixture.h" // Val
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "platform/AnsiCodec.h"
#include "store/DWorkObj_Areal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tarvo::test {
namespace {

class UGpSampleTest : public ExportVseDrawingTest {
protected:
    void SetUp() override {
        platform::SetAnsiCodec(&Cp1250);
        ExportVseDrawingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FilesCtx().DataDir = Root.Dir("data") + "/";
        for (const char* f : {"GPVYKAZ.bgr", "GPPOPIS.bgr"})
            std::filesystem::copy_file(std::string(TARVO_PROGRAM_DIR) + "/" + f, Root.Dir("app") + "/" + f,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        ExportVseDrawingTest::TearDown();
        platform::SetAnsiCodec(nullptr);
    }
    TAnsiCodePageCodec Cp1250;
};

TEST_F(UGpSampleTest, TheCandidatesAreTheDrawingsAreasAllFoundInTheWorkDatabase) {
    G->SetAKatuze_Kod(693936); // the surveyor's area
    TUGpDataObj o;
    o.SetGds(G.get());
    ASSERT_TRUE(o.MaDbLink());
    const std::vector<TGpKandidat> k = o.MoznePlochy(o.PloKn, 1, 63, false, 0);
    EXPECT_GT(k.size(), 100u);
    EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const TGpKandidat& c) {
                  return c.Text.find("MDB=?") != std::string::npos;
              }),
              0);
    EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const TGpKandidat& c) { return c.Text == "  1444.000"; }), 1);

    // Parcel 1444 chosen: its registered area, land kind and title deed from the work database.
    const auto p1444 = std::find_if(k.begin(), k.end(), [](const TGpKandidat& c) { return c.Text == "  1444.000"; });
    ASSERT_NE(p1444, k.end());
    o.PloKn->Rec(p1444->Obj)->PloStat = 1;
    o.ListKN = {p1444->Obj};
    o.StartDily();
    o.StareKN();
    ASSERT_EQ(o.GplKn->Count(), 1);
    const TGpPloMemRecN& p = o.GplKn->Rec(0);
    EXPECT_EQ(Val(p.ci2.ID_PAR), 3168983306);
    EXPECT_EQ(Val(p.PloUz), 1545) << "the registered area";
    EXPECT_EQ(o.GplKn->SumPlUz, 1545);
    EXPECT_EQ(Val(p.ci2.DRUPOZ), 2);
    EXPECT_EQ(Val(p.kval), 0);
    EXPECT_GT(Val(p.LvN), 0) << "the title deed's number";
}

} // namespace
} // namespace tarvo::test
