#include "workdrawing/tests/QydBuilder.h"

#include "store/DWorkObj.h"

#include <algorithm>

namespace tarvo::test {
namespace {

class WorkGdsVyberTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("V.QYD", {Feature(1, 2, "Hranice")});
    }
    // Heights by vertex when given (a plan length of 0 is stored only with a height step).
    int32_t AddLine(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {},
                    const std::vector<int32_t>& z = {}) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts, geo);
        if (!geo.empty())
            el.SetGeom(0, geo[0]);
        for (size_t i = 0; i < z.size(); ++i)
            el.SetVeZL(int32_t(i), z[i]);
        el.SetIdfEl(1);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    void AddText(const std::string& t) {
        TElemObj text(&R(), Full(17));
        text.LoadFromPel(TextRecordABC());
        text.SetElTxt(t);
        text.ComputeLimits();
        R().AddObj(text);
    }
    std::vector<int32_t> Selected() {
        std::vector<int32_t> out;
        for (int32_t n = 1; n <= R().AdrF->NumRec(); ++n) {
            TObjIndex e;
            if (R().AdrF->ReadRecNum(&e, n) && (e.eStat & 0x2))
                out.push_back(n);
        }
        return out;
    }
    bool Opened() const {
        return std::count(Windows.Log.begin(), Windows.Log.end(), "TFUserSel BtnNext") > 0;
    }
};

std::vector<TDPoint> Zigzag(int32_t n) {
    std::vector<TDPoint> p;
    for (int32_t i = 0; i < n; ++i)
        p.push_back({double(i), double(i % 2)});
    return p;
}

TEST_F(WorkGdsVyberTest, TheFaultQueriesSelectWhatFailsTheirCheck) {
    const int32_t long101 = AddLine(Zigzag(101));
    AddLine(Zigzag(100));
    const int32_t geom0 = AddLine({{0, 0}, {1, 0}, {2, 0}}, {1, 1, 0});
    AddLine({{0, 0}, {1, 0}}, {0, 1});                            // geometry 0 on the first vertex only
    AddLine({{5, 5}}, {0});                                       // one vertex
    const int32_t zero = AddLine({{3, 3}, {3, 3}}, {}, {0, 100}); // a segment of plan length 0
    AddLine({{4, 4}, {4, 4}, {4, 4}}, {}, {0, 100, 200});         // longer, with coinciding vertices

    G->LyxPolyGt100(100);
    EXPECT_EQ(Selected(), std::vector<int32_t>{long101});
    EXPECT_EQ(Pom->Status.back(), "Nalezeno 1 polyline s více než 100 vrcholy");
    EXPECT_TRUE(Opened()) << WindowLog();

    G->LyxVybLineGeom0();
    EXPECT_EQ(Selected(), (std::vector<int32_t>{geom0})) << "the selection is cleared first";
    EXPECT_EQ(Pom->Status.back(), "Nalezeno 1 linií s geomtrií = 0");

    G->LyxVyb0Usecky();
    EXPECT_EQ(Selected(), std::vector<int32_t>{zero});
    EXPECT_EQ(Pom->Status.back(), "Nalezeno 1 úseček nulové délky");
}

TEST_F(WorkGdsVyberTest, WithoutAHitTheCountIsShownAndNoSelectionOpens) {
    AddLine({{0, 0}, {1, 0}});
    G->LyxPolyGt100(100);
    G->LyxVybSymb_0();
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Pom->Status.back(), "Nalezeno 0 chybných značek");
    EXPECT_EQ(WindowLog().find("TFUserSel"), std::string::npos) << "command 117 is not started";
}

TEST_F(WorkGdsVyberTest, TheTextsAreListedSortedAndOnce) {
    for (const char* t : {"b", " a ", "b", "a"})
        AddText(t);
    EXPECT_EQ(G->VyberTexty(false), (std::vector<std::string>{" a ", "a", "b"}));
    EXPECT_EQ(G->VyberTexty(true), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace tarvo::test
