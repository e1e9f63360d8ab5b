/*
 * Checks the queries that search a drawing for faulty elements, mark the hits as selected and
 * report their count in the status line. Each test stores elements on both sides of a query's
 * limit, runs the query and compares the numbers marked in the index with those AddLine or AddBon
 * returned. The selection, the status texts and the window log belong to the drawing and the
 * fixture, so they carry over from one query to the next within a test.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "display/SezElem.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Atr.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace tarvo::test {
namespace {

class WorkGdsVyberTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("V.QYD", {Feature(1, 2, "Hranice"), Feature(2, 2, "Hranice BPEJ", 3, 1)});
    }
    // Heights by vertex when given (a plan length of 0 is stored only with a height step).
    int32_t AddLine(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {},
                    const std::vector<int32_t>& z = {}, uint16_t idf = 1,
                    const std::function<void(TElemObj&)>& more = {}) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts, geo);
        // Written separately after MakeLine so that the case {0, 1} surely has geometry 0 on its
        // first vertex.
        if (!geo.empty())
            el.SetGeom(0, geo[0]);
        for (size_t i = 0; i < z.size(); ++i)
            el.SetVeZL(int32_t(i), z[i]);
        el.SetIdfEl(idf);
        // Runs before the limits are computed and the element is stored, so whatever the callback
        // adds goes into the stored record.
        if (more)
            more(el);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // A soil-quality boundary with the areas a on its left and b on its right.
    int32_t AddBon(int32_t a, int32_t b, uint16_t idf = 2, uint16_t eflag = 0) {
        // The areas double as the y coordinates, which makes a reversal visible in the points: (0,
        // 200) gives {0, 0}, {10, 200} and, turned, {10, 200}, {0, 0}.
        return AddLine({{0, double(a)}, {10, double(b)}}, {}, {}, idf, [&](TElemObj& el) {
            TLineCentrID id;
            id.side[0].ElInd = a;
            id.side[1].ElInd = b;
            el.AddElAtrRec(atLineCentr, id);
            el.eh().EFlag |= eflag;
        });
    }
    std::pair<int32_t, int32_t> Sides(int32_t n) {
        EXPECT_TRUE(R().GotoObj_(R().i_St, n));
        const uint8_t* rec = nullptr;
        TLineCentrID id;
        // The attribute starts with a header, so the data are copied from behind it; a negative
        // result or a null pointer leaves id as constructed.
        if (R().i_St.ActObj->GetPElAtr(atLineCentr, rec) >= 0 && rec)
            std::memcpy(&id, rec + sizeof(TElAtr_hdr), sizeof id);
        const int32_t left = id.side[0].ElInd, right = id.side[1].ElInd; // copied out of the packed record
        return {left, right};
    }
    void AddText(const std::string& t) {
        TElemObj text(&R(), Full(17));
        text.LoadFromPel(TextRecordABC());
        text.SetElTxt(t);
        text.ComputeLimits();
        R().AddObj(text);
    }
    // Reads the index records from 1 to NumRec inclusive and keeps those with bit 0x2 of eStat.
    // The result is ascending, so expected lists must be given in the order the elements were
    // added.
    std::vector<int32_t> Selected() {
        std::vector<int32_t> out;
        for (int32_t n = 1; n <= R().AdrF->NumRec(); ++n) {
            TObjIndex e;
            if (R().AdrF->ReadRecNum(&e, n) && (e.eStat & 0x2))
                out.push_back(n);
        }
        return out;
    }
    // The log is not cleared between queries, so this tells something about one query only when no
    // earlier one in the test opened the window.
    bool Opened() const {
        return std::count(Windows.Log.begin(), Windows.Log.end(), "TFUserSel BtnNext") > 0;
    }
};

// The y alternates between 0 and 1, so neighbouring vertices never coincide: n = 3 gives {0, 0},
// {1, 1}, {2, 0}.
std::vector<TDPoint> Zigzag(int32_t n) {
    std::vector<TDPoint> p;
    for (int32_t i = 0; i < n; ++i)
        p.push_back({double(i), double(i % 2)});
    return p;
}

TEST_F(WorkGdsVyberTest, TheFaultQueriesSelectWhatFailsTheirCheck) {
    // With the limit 100, the line of 101 vertices is a hit and the one of exactly 100 is not.
    const int32_t long101 = AddLine(Zigzag(101));
    AddLine(Zigzag(100));
    // Its last vertex has geometry 0, which is what the query looks for; the next two lines have
    // it on the first vertex only and must stay unselected.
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
    // Two queries ran, and back() shows the text of the second only.
    EXPECT_EQ(Pom->Status.back(), "Nalezeno 0 chybných značek");
    EXPECT_EQ(WindowLog().find("TFUserSel"), std::string::npos) << "command 117 is not started";
}

TEST_F(WorkGdsVyberTest, TheTextsAreListedSortedAndOnce) {
    for (const char* t : {"b", " a ", "b", "a"})
        AddText(t);
    // Without trimming, " a " is a text of its own and sorts first because a space precedes
    // letters; with trimming it merges with "a". The repeated "b" is listed once either way.
    EXPECT_EQ(G->VyberTexty(false), (std::vector<std::string>{" a ", "a", "b"}));
    EXPECT_EQ(G->VyberTexty(true), (std::vector<std::string>{"a", "b"}));
}

TEST_F(WorkGdsVyberTest, SoilQualityBoundariesAreTurnedToTheirAreaAndTheSuspiciousListed) {
    // Equal areas are suspicious. (0, 200) has its area only on the right and (50, 20000) a far
    // larger number there, so both are turned.
    const int32_t same = AddBon(5, 5), rightOnly = AddBon(0, 200), bigRight = AddBon(50, 20000);
    // (10, 200) also has the larger number on the right, yet it is listed and left as it was;
    // (300, 0) is neither turned nor listed.
    const int32_t small = AddBon(10, 200), fine = AddBon(300, 0);
    AddBon(7, 7, 2, 0x0800); // left alone
    AddBon(7, 7, 1);         // not a soil-quality boundary
    G->LyxVybBonLine();
    EXPECT_EQ(Pom->Status.back(), "Opraveno 2 bonit. Nalezeno 2 podezřelých bonit");
    EXPECT_EQ(Selected(), (std::vector<int32_t>{same, small}));
    // The shared element list must hold the same numbers as the selection, in the same order.
    EXPECT_EQ(SezElemList().ElInds, (std::vector<int32_t>{same, small}));
    EXPECT_EQ(Sides(rightOnly), std::make_pair(200, 0));
    EXPECT_EQ(Points(rightOnly), (std::vector<TDPoint>{{10, 200}, {0, 0}})) << "reversed";
    EXPECT_EQ(Sides(bigRight), std::make_pair(20000, 50));
    EXPECT_EQ(Sides(fine), std::make_pair(300, 0));
    EXPECT_EQ(Sides(small), std::make_pair(10, 200));

    // A second run finds nothing more to turn.
    G->LyxVybBonLine();
    // The turned lines now read (200, 0) and (20000, 50) and pass, while the listed two were never
    // changed and are reported again.
    EXPECT_EQ(Pom->Status.back(), "Opraveno 0 bonit. Nalezeno 2 podezřelých bonit");
}

} // namespace
} // namespace tarvo::test
