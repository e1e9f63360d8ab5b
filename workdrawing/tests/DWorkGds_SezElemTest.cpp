#include "workdrawing/tests/ExportFixture.h"

#include "display/SezElem.h"

namespace tarvo::test {
namespace {

class WorkGdsSezElemTest : public WorkGdsExportTest {
protected:
    void TearDown() override {
        SezElemList().Clear();
        WorkGdsExportTest::TearDown();
    }
};

TEST_F(WorkGdsSezElemTest, TheListHoldsExactlyTheMarkedElementsAndFindsWhereTheyLie) {
    OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Plot", 8)});
    const int32_t a = AddLine({{10, 20}, {30, 60}}, 1, 1);
    AddLine({{0, 0}, {5, 5}}, 2, 1);
    const int32_t c = AddLine({{100, 100}, {110, 100}}, 2, 2);
    Select(a);
    Select(c);
    EXPECT_EQ(ZobrazSezElem(*G), 0u) << "no window headless";
    EXPECT_EQ(SezElemList().Lines,
              (std::vector<std::string>{"Hranice " + std::to_string(a), "Plot " + std::to_string(c)}));
    EXPECT_EQ(SezElemList().ElInds, (std::vector<int32_t>{a, c}));
    TSezElemPos p;
    ASSERT_TRUE(G->PositionElem(a, p));
    EXPECT_FALSE(p.Deleted);
    EXPECT_EQ(p.Kind, 's');
    EXPECT_EQ(p.First, (TDPoint{10, 20}));
    EXPECT_NEAR(p.Box.X2 - p.Box.X1, 20, 1e-6);
    EXPECT_NEAR(p.Box.Y2 - p.Box.Y1, 40, 1e-6);
    EXPECT_FALSE(G->PositionElem(9999, p));
    G.reset();
    EXPECT_TRUE(SezElemList().Lines.empty()) << "a closed drawing leaves the list";
}

} // namespace
} // namespace tarvo::test
