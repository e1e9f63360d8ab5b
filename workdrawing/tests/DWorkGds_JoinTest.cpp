#include "workdrawing/tests/JvfFakes.h"
#include "workdrawing/tests/LineCmdFixture.h"

#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

namespace tarvo::test {
namespace {

using WorkGdsJoinTest = WorkGdsLineCmdTest;

TEST_F(WorkGdsJoinTest, LinesTouchingAtTheirLastVerticesJoinFromTheFirstStartToTheSecondStart) {
    const int32_t a = AddLine(115, {{0, 0}, {5, 0}});
    const int32_t b = AddLine(115, {{10, 5}, {5, 0}});
    Click(68, a, -1, 0, {2, 0});
    ASSERT_EQ(Pom->aC.Stat, 1);
    EXPECT_TRUE(Said("Vyberte 2.linii pro spojení"));
    Click(68, b, -1, 0, {8, 3});
    ASSERT_EQ(Pom->aC.Stat, 2);
    EXPECT_TRUE(Said("Podvrďte/Stornujte spojení"));
    Send(68, GDM_ACCEPT);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Lines(), (std::vector<std::vector<TDPoint>>{{{0, 0}, {5, 0}, {10, 5}}}));
}

TEST_F(WorkGdsJoinTest, ALineIsNotJoinedWithItself) {
    const int32_t a = AddLine(115, {{0, 0}, {5, 0}});
    Click(68, a, -1, 0, {2, 0});
    Click(68, a, -1, 0, {4, 0});
    EXPECT_TRUE(Shown("Nemůže připojit stejný objekt !"));
    EXPECT_EQ(Pom->aC.Stat, 1);
}

TEST_F(WorkGdsJoinTest, AJoinTheStoreCannotHoldLeavesBothLines) {
    std::vector<TDPoint> long1, long2;
    for (int32_t i = 0; i < 40000; ++i) {
        long1.push_back({i * 0.1, 0});
        long2.push_back({i * 0.1, 10});
    }
    const int32_t a = AddLine(115, long1);
    const int32_t b = AddLine(115, long2);
    Click(68, a, -1, 0, {0.05, 0});
    Click(68, b, -1, 0, {0.05, 10});
    EXPECT_ANY_THROW(Send(68, GDM_ACCEPT));
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Points(a).size(), 40000u);
    EXPECT_EQ(Points(b).size(), 40000u);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(WorkGdsJoinTest, SplittingAtAnInnerVertexGivesTwoLinesSharingIt) {
    const int32_t a = AddLine(115, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    Click(69, a, 3, 2, {3, 0});
    ASSERT_EQ(Pom->aC.Stat, 1);
    EXPECT_TRUE(Said("Podvrďte/Stornujte rozdělení v 4 vrcholu"));
    Send(69, GDM_ACCEPT);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Lines(), (std::vector<std::vector<TDPoint>>{{{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                                                          {{3, 0}, {4, 0}, {5, 0}}}));
    EXPECT_TRUE(Said("Vyberte vrchol linie v místě dělení"));
}

TEST_F(WorkGdsJoinTest, AnEndVertexOrAPointOffTheVerticesIsNotASplit) {
    const int32_t a = AddLine(115, {{0, 0}, {1, 0}, {2, 0}});
    Click(69, a, 0, 0, {0, 0});
    EXPECT_TRUE(Shown("V koncových bodech nemohu dělit"));
    Click(69, a, 2, 1, {2, 0});
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
    Click(69, a, -1, 0, {0.5, 0});
    EXPECT_TRUE(Said("Přesněji vyberte vrchol"));
    EXPECT_EQ(Beeps, 1);
    const int32_t two = AddLine(115, {{0, 5}, {1, 5}});
    Click(69, two, 1, 0, {1, 5});
    EXPECT_EQ(Pom->aC.Stat, 0) << "a line of two vertices has nothing to split";
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(WorkGdsJoinTest, InVfkEditModeASplitBoundaryStaysAsTheOldVersionAndItsPartsAreNew) {
    G.reset();
    // The boundary, its old version (w2 bit 0x200) and its new one (w2 bit 0x20).
    OpenNew("W.QYD", {Feature(1, 2, "Hranice", 1, 0x00000001), Feature(2, 2, "Hranice_S", 1, 0x02000001),
                      Feature(3, 2, "Hranice_N", 1, 0x00200001)});
    const int32_t a = AddLine(115, {{0, 0}, {1, 0}, {2, 0}}, {}, 1);
    R().GotoObj_(R().St, a);
    R().St.ActObj->eh().EFlag |= EFlagVfk;
    R().SaveElement(*R().St.ActObj, false);
    R().SetModEditVFK(true);
    Click(69, a, 1, 0, {1, 0});
    Send(69, GDM_ACCEPT);
    std::vector<std::pair<uint16_t, size_t>> lines; // feature and vertex count
    for (int32_t n = 1; n <= R().Count(); ++n)
        if (R().GotoObj_(R().i_St, n) && R().i_St.ActObj->TypEl() == 115) {
            lines.push_back({R().i_St.ActObj->IdfEl(), Points(n).size()});
            if (R().i_St.ActObj->IdfEl() == 3) {
                EXPECT_EQ(R().i_St.ActObj->eh().EFlag & (EFlagVfk | EFlagVfkZrus), 0) << "a new part";
            }
        }
    EXPECT_EQ(lines, (std::vector<std::pair<uint16_t, size_t>>{{2, 3}, {3, 2}, {3, 2}}));
}

TEST_F(WorkGdsJoinTest, TheFollowerOfAJvfLineGetsTheCopiedRow) {
    TJvfRows jvf;
    jvf.Rows = {{5, ' '}};
    WorkGdsPorts().NewJvfDb = [&jvf] { return std::make_unique<TFakeJvfDb>(jvf); };
    const int32_t a = AddLine(115, {{0, 0}, {1, 0}, {2, 0}});
    R().GotoObj_(R().St, a);
    R().St.ActObj->AddElAtrI64(AtrJvfId, 5);
    R().SaveElement(*R().St.ActObj, false);
    Click(69, a, 1, 0, {1, 0});
    Send(69, GDM_ACCEPT);
    ASSERT_EQ(Lines().size(), 2u);
    R().GotoObj_(R().i_St, a);
    EXPECT_EQ(R().i_St.ActObj->GetElAtrI64(AtrJvfId), 5) << "the first part keeps the row";
    R().GotoObj_(R().i_St, R().Count());
    EXPECT_EQ(R().i_St.ActObj->GetElAtrI64(AtrJvfId), 6) << "the follower takes the copy";
    EXPECT_EQ(jvf.Rows[5], 'u');
    EXPECT_EQ(jvf.Rows[6], 'n');
}

} // namespace
} // namespace tarvo::test
