/*
 * Checks the list of candidate objects that TBlizkeGds keeps near a picked position: how it ranks,
 * limits, merges and groups them, and how one of them becomes a point, a text or lines in a
 * window. Fake sources stand behind the candidates and answer the finder's questions about them. A
 * test describes a candidate briefly, the fixture turns it into the pair of records the finder
 * stores, and the insertion returns the index it landed on, or -1. Some tests fill a finder of
 * their own, while others work on the shared one in Disp(), whose settings also steer the results.
 */
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"

#include "DisplayFakes.h"
#include "display/DGBroker.h"
#include "display/DgData.h"
#include "display/GdsHlXY_Finder.h"
#include "display/GdsPm.h"
#include "foundation/DLibType.h"
#include "foundation/DMath.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// A source that records what the finder asks of it and describes vertices with a number.
class TPointSource : public TFakeSource {
public:
    explicit TPointSource(bool readOnly = true) { SetGds_RO(readOnly); }
    void DrawSelObj(const TObjSelect& oi, uint16_t mode) override {
        // The unary plus yields a temporary, so push_back takes a plain value and not a reference
        // to the field.
        Drawn.push_back(+oi.Data.IDO4);
        DrawModes.push_back(mode);
    }
    void SelObjVertData(const TBlizObj& bl, const THledRec&, TSelObjVert_2& Value, TGDSource*) override {
        // The bit is or-ed in, so what the finder has already set survives: 4 becomes 6 with the
        // default NumberBit of 2. A test sets NumberBit to 0 to get a vertex without a number.
        Value.StatQ |= NumberBit;
        Value.PID = 7;
        Value.exN.cbN =
            TCisloBoduKM::Of(MakeCisloBoduK(MakeGseTklc(12, 7, static_cast<uint16_t>(bl.o.Data.IDO4)), -1));
    }
    // An empty NumberText makes the finder format the number by itself.
    std::string GdsCbToStr(const TCisloBoduKM*) override { return NumberText; }
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override {
        ss.push_back("object " + std::to_string(oi.Data.IDO4)); // appends, as every source does
    }

    uint16_t NumberBit = 2;
    std::string NumberText;
    std::vector<int64_t> Drawn;
    std::vector<uint16_t> DrawModes;
};

// Tests fill this by position, so the order of the fields matters: {1, 0, 2, 0.1} means d_o 1,
// InObj 0, kind 2 and dist 0.1. Fields left out keep the defaults below.
struct TCand {
    float d_o = 0;
    uint8_t InObj = 0;
    uint16_t kind = HledPata;
    double dist = 0;
    int8_t iHra = 0;
    bool vertex = false;
};

// GoogleTest builds a new fixture for each test, so the beep count and the calls recorded by both
// sources start empty.
class FinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        ResetRoundState();
        SetBeepHandler([this] { ++Beeps; });
    }
    // The handler captures this, so it has to go before the fixture is destroyed.
    void TearDown() override { SetBeepHandler(nullptr); }

    static std::pair<TBlizObj, THledRec> Make(const TGDSource& s, const TCand& c, int64_t id,
                                              const TDPoint& at = {}) {
        TBlizObj b;
        // The candidate holds the handle of its source, not a pointer, which lets the finder
        // notice a source that no longer exists.
        b.o.Source = s.GdsHandle();
        b.o.Data.IDO4 = id;
        b.o.Data.P[0] = at;
        // The second point is undefined unless a test fills it in.
        b.o.Data.P[1] = UndefDPoint;
        b.d_o = c.d_o;
        THledRec h;
        h.InObj = c.InObj;
        h.aHledPar = c.kind;
        h.dist = c.dist;
        h.iHra = c.iHra;
        h.BlizVrch = c.vertex;
        return {b, h};
    }
    // Returns the index at which the candidate was inserted, or -1 when a full list refuses it.
    int32_t Add(TBlizkeGds& f, const TGDSource& s, const TCand& c, int64_t id, const TDPoint& at = {}) {
        auto [b, h] = Make(s, c, id, at);
        return f.AddBlizObj(b, h);
    }
    static std::vector<int64_t> Ids(const TBlizkeGds& f) {
        std::vector<int64_t> ids;
        for (int32_t i = 0; i < f.nBlizObj; ++i)
            ids.push_back(+f.BlizkeObj[i].o.Data.IDO4);
        return ids;
    }

    int Beeps = 0;
    TPointSource ro{true};
    TPointSource rw{false};
};

} // namespace

TEST_F(FinderTest, RankingRules) {
    struct Case {
        const char* what;
        TCand e;
        bool eWritable;
        TCand n;
        bool nWritable;
        int32_t expected; // index of the later candidate
    };
    // At distance 1 a candidate 0.004 farther still counts as equally far and the other criteria
    // decide, while one 0.006 farther goes behind even with a better InObj. Being nearer does not
    // help against a better InObj or a writable source: 0.5 still lands behind 1. When nothing
    // decides, the later candidate goes in front.
    const Case cases[] = {
        {"inside first", {1, 3}, false, {1.004f, 0}, false, 1},
        {"inside first, the later one", {1, 0}, false, {1.004f, 3}, false, 0},
        {"nearer but outside", {1, 3}, false, {0.5f, 0}, false, 1},
        {"vertex by dist", {1, 0, 2, 0.1}, false, {1.004f, 0, 2, 0.2}, false, 1},
        {"vertex by dist, nearer", {1, 0, 2, 0.2}, false, {1.004f, 0, 2, 0.1}, false, 0},
        {"dist only for vertices", {1, 0, 1, 0.1}, false, {1.004f, 0, 1, 0.2}, false, 0},
        {"writable first", {1}, true, {1.004f}, false, 1},
        {"writable first, even nearer", {1}, true, {0.5f}, false, 1},
        {"writable later", {1}, false, {1.004f}, true, 0},
        {"|iHra|", {1, 0, 1, 0, 1}, false, {1.004f, 0, 1, 0, -2}, false, 1},
        {"|iHra| smaller", {1, 0, 1, 0, -1}, false, {1.004f, 0, 1, 0, 0}, false, 0},
        {"full tie: the later in front", {1}, false, {1.004f}, false, 0},
        {"farther than the tolerance", {1, 0}, false, {1.006f, 3}, false, 1},
    };
    for (const Case& c : cases) {
        TBlizkeGds f;
        EXPECT_EQ(Add(f, c.eWritable ? rw : ro, c.e, 1), 0);
        EXPECT_EQ(Add(f, c.nWritable ? rw : ro, c.n, 2), c.expected) << c.what;
        EXPECT_EQ(f.nBlizObj, 2);
        // The returned index must be the place where the later candidate really sits.
        EXPECT_EQ(+f.BlizkeObj[c.expected].o.Data.IDO4, 2) << c.what;
    }
}

TEST_F(FinderTest, FullListRefusesTheWorstAndDropsTheLast) {
    TBlizkeGds f;
    // Distances run from 0 to 1.5 in steps of 0.1, wider than the tolerance, so each candidate is
    // appended at its own index.
    for (int32_t i = 0; i < MaxBlizObj; ++i)
        EXPECT_EQ(Add(f, ro, {0.1f * i}, i), i);
    EXPECT_EQ(Add(f, ro, {10}, 99), -1);
    EXPECT_EQ(f.nBlizObj, 16);
    // 0.05 fits between 0 and 0.1, so it takes index 1 and pushes the rest back by one; id 15
    // falls off the end.
    EXPECT_EQ(Add(f, ro, {0.05f}, 50), 1);
    EXPECT_EQ(f.nBlizObj, 16);
    const std::vector<int64_t> ids = Ids(f);
    EXPECT_EQ(ids[1], 50);
    EXPECT_EQ(ids[15], 14) << "the 16th dropped out";

    f.RemoveObj(0);
    // An index beyond the list is ignored, so only the first removal lowers the count from 16 to
    // 15.
    f.RemoveObj(20);
    EXPECT_EQ(f.nBlizObj, 15);
    EXPECT_EQ(+f.BlizkeObj[0].o.Data.IDO4, 50);
    TBlizkeGds copy;
    copy.AssignFrom(f);
    EXPECT_EQ(Ids(copy), Ids(f));
    Add(f, rw, {0.01f}, 77);
    // Removes the 15 candidates of ro and leaves the one from rw; the copy taken earlier keeps its
    // own list.
    f.DelSource(&ro);
    EXPECT_EQ(Ids(f), (std::vector<int64_t>{77}));
    TBlizkeGds merged;
    merged.ZaradBlizke(copy);
    // Merging ranks again and does not just append: 15 and 1 candidates fill the list to 16, and
    // id 77 at 0.01 passes id 50 at 0.05.
    merged.ZaradBlizke(f);
    EXPECT_EQ(merged.nBlizObj, 16);
    EXPECT_EQ(+merged.BlizkeObj[0].o.Data.IDO4, 77);
}

TEST_F(FinderTest, DuplicatesAtOnePlaceComeFirst) {
    TBlizkeGds f;
    // An empty finder has no group to report.
    EXPECT_EQ(f.DuplBlizke(), -1);
    // The nearest is 0.06 from three coincident points whose distance is 0.04 more.
    Add(f, ro, {0.00f}, 1, {10, 0.06});
    Add(f, ro, {0.04f}, 2, {10, 0});
    Add(f, ro, {0.04f}, 3, {10, 0});
    Add(f, ro, {0.04f}, 4, {10, 0});
    Add(f, ro, {0.5f}, 5, {10, 0});
    EXPECT_EQ(Ids(f), (std::vector<int64_t>{1, 4, 3, 2, 5}));
    // The group of three moves ahead of the single nearest candidate and is returned by its first
    // index. Id 5 lies on the same point, but its distance of 0.5 keeps it out of the group.
    EXPECT_EQ(f.DuplBlizke(), 0);
    EXPECT_EQ(f.nBlizDupl, 3);
    EXPECT_EQ(Ids(f), (std::vector<int64_t>{4, 3, 2, 1, 5}));

    TBlizkeGds apart;
    Add(apart, ro, {0.00f}, 1, {0, 0});
    Add(apart, ro, {0.01f}, 2, {1, 0});
    EXPECT_EQ(apart.DuplBlizke(), 0);
    // The count includes the candidate itself, so 1 means that it has no duplicate, and the order
    // stays as it was.
    EXPECT_EQ(apart.nBlizDupl, 1);
    EXPECT_EQ(Ids(apart), (std::vector<int64_t>{1, 2}));

    TBlizkeGds all;
    Add(all, ro, {0.00f}, 1, {0, 0});
    // Points 0.03 apart still count as one place, unlike the 0.06 above.
    Add(all, ro, {0.01f}, 2, {0.03, 0});
    EXPECT_EQ(all.DuplBlizke(), 0);
    EXPECT_EQ(all.nBlizDupl, 2);
    EXPECT_EQ(Ids(all), (std::vector<int64_t>{1, 2}));
}

TEST_F(FinderTest, SortForTheTreeAndMeanInView) {
    struct Case {
        float edge, vertex;
        bool vertexFirst;
    };
    // A vertex passes an edge when it is at most twice as far, the limit included: 2 against 1
    // passes, 2.5 does not. An edge at distance 0 would make that limit 0, yet the vertex at 5
    // still goes first.
    const Case cases[] = {{1, 1.5f, true}, {1, 2.5f, false}, {0, 5, true}, {1, 2, true}};
    for (const Case& c : cases) {
        TBlizkeGds f;
        Add(f, ro, {c.edge}, 1);
        Add(f, ro, {c.vertex, 0, HledVrchol, 0, 0, true}, 2);
        f.SortProTree();
        EXPECT_EQ(+f.BlizkeObj[0].o.Data.IDO4, c.vertexFirst ? 2 : 1) << c.edge << " " << c.vertex;
    }
    TBlizkeGds chain;
    Add(chain, ro, {1}, 1);
    Add(chain, ro, {1.1f}, 2);
    Add(chain, ro, {1.2f, 0, HledVrchol, 0, 0, true}, 3);
    chain.SortProTree();
    // The vertex passes both edges, and these keep their order.
    EXPECT_EQ(Ids(chain), (std::vector<int64_t>{3, 1, 2}));

    TBlizkeGds f;
    TDPoint xx{-1, -1};
    // With no candidates the result is 0.
    EXPECT_EQ(f.DulpInView(xx), 0);
    Disp().ShellSettings.PickRadius = 0.5;
    Add(f, ro, {0}, 1, {0, 0});
    Add(f, ro, {0.1f}, 2, {0.3, 0});
    Add(f, ro, {0.2f}, 3, {2, 0});
    Add(f, ro, {0.3f}, 4, {0, 0.5});
    // Points within PickRadius of the first one are averaged. Id 4 is exactly 0.5 away and counts;
    // id 3, 2 away, is skipped without ending the search. The mean of (0, 0), (0.3, 0) and (0,
    // 0.5) is (0.1, 0.5 / 3).
    EXPECT_EQ(f.DulpInView(xx), 3);
    EXPECT_DOUBLE_EQ(xx.X, 0.1);
    EXPECT_DOUBLE_EQ(xx.Y, 0.5 / 3);
}

TEST_F(FinderTest, SnapKindTexts) {
    // The texts are padded to 14 characters, not bytes; the Czech letters with diacritics take two
    // bytes in UTF-8.
    for (uint16_t k = 0; k <= 9; ++k)
        EXPECT_EQ(Utf8Length(SnapKindText(k)), 14u) << k;
    EXPECT_EQ(SnapKindText(1), "Pata kolmice  ");
    EXPECT_EQ(SnapKindText(3), "Střed usečky  ");
    Disp().ShellSettings.English = true;
    EXPECT_EQ(SnapKindText(1), "Foot of a perp");
    EXPECT_EQ(SnapKindText(2), "Vertex        ");
    // Kind 3 keeps its Czech text even with English on.
    EXPECT_EQ(SnapKindText(3), "Střed usečky  ");
    EXPECT_THROW(SnapKindText(10), Exception);
}

TEST_F(FinderTest, PointOfACandidate) {
    TGDBroker broker;
    TBlizkeGds f;
    auto [b, h] = Make(ro, {0.1f}, 3, {5, 6});
    b.o.Data.P[1] = {7, 8};
    f.AddBlizObj(b, h);
    TSelObjVert_2 v;
    f.SelObjVert(0, v, nullptr);
    EXPECT_EQ(v.XY, (TDPoint{5, 6}));
    EXPECT_EQ(v.XYpol, (TDPoint{7, 8}));
    // For a kind other than a vertex the finder sets 4 by itself and leaves the number undefined,
    // without asking the source for one.
    EXPECT_EQ(v.StatQ, 4);
    EXPECT_EQ(v.aHledPar, HledPata);
    EXPECT_EQ(v.StatV, 0x8000);
    EXPECT_EQ(v.exN.KK.K_O, 8);
    EXPECT_EQ(v.exN.KK.K_P, -3);
    EXPECT_EQ(v.exN.cbN, UndefCisloBoduKM);
    EXPECT_EQ(v.Zpol, UndefCoord);

    // A vertex is described by its source; digitising keeps the position quality 0.
    auto [bv, hv] = Make(ro, {0.2f, 0, HledVrchol}, 9, {1, 1});
    bv.o.Data.P[1] = {2, 2};
    f.AddBlizObj(bv, hv);
    f.SelObjVert(1, v, nullptr);
    EXPECT_EQ(v.PID, 7);
    // 4 from the finder and 2 from the source.
    EXPECT_EQ(v.StatQ, 6);
    EXPECT_EQ(v.exN.KK.K_P, -3);
    broker.AddGDS(&ro);
    broker.Digitalizace = true;
    f.SelObjVert(1, v, nullptr);
    EXPECT_EQ(v.exN.KK.K_P, 0);

    // Two candidates are stored, so index 2 is the first one past the end. StatQ drops from 6 to
    // 0, so a reused record does not keep the old result.
    f.SelObjVert(2, v, nullptr);
    EXPECT_EQ(v.StatQ, 0) << "no such candidate";
    {
        // The source lives only in this block. Its candidate stays in the list afterwards, but the
        // handle no longer leads to an object.
        TPointSource gone;
        auto [bg, hg] = Make(gone, {0}, 1);
        f.Clear();
        f.AddBlizObj(bg, hg);
    }
    f.SelObjVert(0, v, nullptr);
    EXPECT_EQ(v.StatQ, 0) << "the source was freed";
    EXPECT_EQ(GdsFromHandle(0), nullptr);
    EXPECT_EQ(GdsFromHandle(ro.GdsHandle()), &ro);
    EXPECT_NE(ro.GdsHandle(), rw.GdsHandle());
}

TEST_F(FinderTest, PointForAnEvent) {
    TEventRec ev;
    ev.evP = {100, 200};
    // A reference to the shared finder, so what is added through f is what GetCisloBodu works
    // with.
    TBlizkeGds& f = *Disp().BlizkeGlob;
    TSelObjVert_2 v;

    struct Case {
        uint16_t HledPar;
        bool ctrl;
        std::string text;
        int beeps;
    };
    // With HledPar 0, or with Ctrl held, the event's own position becomes a free point. With
    // snapping on and no candidate in the list, the result is an empty text and one beep.
    const Case cases[] = {{0, false, "Volný bod    ", 0}, {1, true, "Volný bod    ", 0}, {1, false, "", 1}};
    for (const Case& c : cases) {
        Beeps = 0;
        Disp().HledGlob.HledPar = c.HledPar;
        ev.evShift = c.ctrl ? TShiftState{ssCtrl} : TShiftState{};
        const std::string text = f.GetCisloBodu(&ev, v, nullptr);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(Beeps, c.beeps);
        if (c.beeps == 0) {
            EXPECT_EQ(Utf8Length(text), 13u);
            EXPECT_EQ(v.XY, ev.evP);
            EXPECT_EQ(v.aHledPar, 0);
            EXPECT_EQ(v.StatQ, 4);
            EXPECT_TRUE(IsUndefDPoint(v.XYpol));
            EXPECT_EQ(v.exN.cbN, UndefCisloBoduKM);
        } else {
            EXPECT_EQ(v.aHledPar, 1);
            EXPECT_EQ(v.StatQ, 0);
        }
    }

    // The auxiliary source's point marker is hidden when there is one.
    TGDSpom spom("Pom Edit");
    Disp().SpomGlob = &spom;
    spom.Bod0El = spom.AddPunkt({1, 2}, 5, 12, 0, 7, 1, 0, 0);
    Disp().HledGlob.HledPar = HledStred;
    Add(f, ro, {0.1f, 0, HledStred}, 4, {1, 2});
    EXPECT_EQ(f.GetCisloBodu(&ev, v, nullptr), "Střed usečky  ");
    EXPECT_TRUE(spom.Bod0El->Ehide);
    // The finder has the candidate's own source draw it, once and with mode 0.
    EXPECT_EQ(ro.Drawn, (std::vector<int64_t>{4}));
    EXPECT_EQ(ro.DrawModes, (std::vector<uint16_t>{0}));
    EXPECT_EQ(v.XY, (TDPoint{1, 2}));

    // A vertex with a number: the source's text, else the foundation's form.
    f.Clear();
    Add(f, ro, {0.1f, 0, HledVrchol}, 45, {1, 2});
    ro.NumberText = "12-7-45";
    EXPECT_EQ(f.GetCisloBodu(&ev, v, &ro), "12-7-45");
    EXPECT_EQ(v.PID, 7);
    // The text still comes from the candidate's source, but PID is kept only when the destination
    // is that same source.
    EXPECT_EQ(f.GetCisloBodu(&ev, v, &rw), "12-7-45");
    EXPECT_EQ(v.PID, 0) << "another destination";
    ro.NumberText.clear();
    // The number 12, 7, 45 is written with the last two parts padded to four digits: 12, 0007,
    // 0045.
    EXPECT_EQ(f.GetCisloBodu(&ev, v, nullptr), "1200070045");
    ro.NumberBit = 0;
    EXPECT_EQ(f.GetCisloBodu(&ev, v, nullptr), "Vrchol        ");
    // The fake source filled in a number here too, but without its bit in StatQ the finder resets
    // it.
    EXPECT_EQ(v.exN.cbN, TCisloBoduKM{});

    f.Clear();
    Add(f, ro, {0.1f, 0, 12}, 1);
    try {
        f.GetCisloBodu(&ev, v, nullptr);
        FAIL() << "an unknown kind raises";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Neznamy typ uchytu !!!");
    }
}

TEST_F(FinderTest, ObjectInformationWindowListsTheGlobalFinder) {
    // Copies the count and the lines during the call, so the checks see what the window was given
    // at that moment.
    struct TRecordingWindow : TInfObjWindow {
        bool FShowing() const override { return Showing; }
        void PisBlizke(const TBlizkeGds& Bl, const std::vector<std::string>& L) override {
            Finder = &Bl;
            Dupl = Bl.nBlizDupl;
            Lines = L;
            ++Calls;
        }
        bool Showing = false;
        const TBlizkeGds* Finder = nullptr;
        int32_t Dupl = -1;
        std::vector<std::string> Lines;
        int Calls = 0;
    } window;
    ro.SetSourceName("/data/a.qyd");
    rw.SetSourceName("/data/b.qyd");
    Add(*Disp().BlizkeGlob, ro, {0.0f}, 1, {0, 0});
    Add(*Disp().BlizkeGlob, rw, {0.01f}, 2, {0.01, 0});
    Add(*Disp().BlizkeGlob, ro, {1.0f}, 3, {5, 0});

    // With no window set the call does nothing.
    PisBlizke();
    Disp().InfObjWindow = &window;
    PisBlizke();
    EXPECT_EQ(window.Calls, 0) << "only while it shows";
    window.Showing = true;
    PisBlizke();
    ASSERT_EQ(window.Calls, 1);
    EXPECT_EQ(window.Finder, Disp().BlizkeGlob.get());
    EXPECT_EQ(window.Dupl, 2);
    // Only the group of duplicates is listed, so id 3 is absent. Each object gets a heading with
    // its position and source name, and the source appends its own lines after it.
    EXPECT_EQ(window.Lines,
              (std::vector<std::string>{"1 - /data/a.qyd", "object 1", "2 - /data/b.qyd", "object 2"}));
}

TEST_F(FinderTest, XYIndexCandidatesThroughTheFinder) {
    struct THSource : TGdsHledSource {
        TDPoint DPToRef(const TDPoint& xy) const override { return xy; }
        TGdsHledFinder* HledFinder() override { return Finder; }
        TGdsHledFinder* Finder = nullptr;
    } hs, other;
    TBlizkeGds f;
    // The hook joins one index source, hs, to the finder and enters its candidates under the
    // handle of ro.
    TGdsHledBlizke hook(f, ro, hs);
    TBlizObj bl;
    bl.d_o = 0.2f;
    bl.o.Data.IDO4 = 5;
    TGdsHledHlRec hl;
    hl.Pata = {1, 2};
    hl.dist = 0.2;
    hl.aHledPar = HledVrchol;
    hl.InObj = 128;
    // Candidates reported by any other index source are refused.
    EXPECT_EQ(hook.AddBlizObj(&other, bl, hl), -1);
    EXPECT_EQ(hook.AddBlizObj(&hs, bl, hl), 0);
    EXPECT_EQ(hook.nBlizObj(), 1);
    EXPECT_EQ(+f.BlizkeObj[0].o.Source, ro.GdsHandle());
    EXPECT_EQ(f.HledBliz[0].Prus, (TDPoint{1, 2}));
    EXPECT_EQ(f.HledBliz[0].InObj, 128);
    EXPECT_EQ(hook.Source(0), &hs);
    EXPECT_EQ(hook.Source(1), nullptr);
    // InObj equals that of the stored candidate, so it does not decide; this one is nearer and
    // writable, takes index 0 and moves the hook's candidate to 1.
    Add(f, rw, {0.1f, 128}, 6);
    EXPECT_EQ(hook.Source(0), nullptr) << "a candidate of another source";
    EXPECT_EQ(hook.Source(1), &hs);
    EXPECT_EQ(hook.DuplBlizke(), 0);
    // Clearing through the hook empties the finder itself, including the candidate that came from
    // rw.
    hook.Clear();
    EXPECT_EQ(f.nBlizObj, 0);
}
