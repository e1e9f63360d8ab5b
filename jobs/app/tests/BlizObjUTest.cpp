/*
 * Drives the candidate chooser and its picker window with made-up hits instead of a real search.
 * Candidates fills Found with objects whose identities are 1, 2 and so on, Run passes them through
 * TBlizObjChooser, and the tests then read slot 0, the current hit, the cursor and the refresh
 * messages. The fake drawing decides which objects count as one and what their vertex records
 * hold, while the scripted port stands in for the user. The last two tests use the real window
 * TTotBodF, fed with the same candidates. State stays in the fixture between runs of one test, so
 * a test resets what it counts.
 */
#include "jobs/app/BlizObjU.h"
#include "jobs/app/TotBodF.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_VIEWCMD
#include "display/DgData.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Near.h" // HledOptMergeIds

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include <map>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

using platform::MessageBus;

// A drawing under edit whose objects are told apart by their identity; objects listed in Same count as
// one, and each object's vertex record carries the point identity and status given for it.
class TFakeDrawing : public TGdsPoly {
public:
    TFakeDrawing() : TGdsPoly("QYD") {}
    // Three-way comparison on the mapped keys. A result of 0 is how two candidates come to count
    // as one object.
    int32_t CompSelObj(const TObjSelect& a, const TObjSelect& b) override {
        const int64_t x = Key(a), y = Key(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    std::string SelObjInfo(const TObjSelect& o) override { return "objekt " + std::to_string(+o.Data.IDO4); }
    // Logs identity and mode as text, so "2/0" is object 2 drawn with mode 0 and a test can
    // compare the whole drawing sequence.
    void DrawSelObj(const TObjSelect& o, uint16_t mode) override {
        Drawn.push_back(std::to_string(+o.Data.IDO4) + "/" + std::to_string(mode));
    }
    void SelObjVertData(const TBlizObj& b, const THledRec&, TSelObjVert_2& v, TGDSource*) override {
        if (auto it = Vert.find(+b.o.Data.IDO4); it != Vert.end()) {
            v.PID = it->second.first;
            v.StatQ = it->second.second;
        } else {
            // An object without an entry in Vert gets status 0, while its PID is left as the
            // caller passed it.
            v.StatQ = 0;
        }
    }
    // Maps an identity to the one it stands for, in a single step: with Same = {{2, 1}} objects 1
    // and 2 both give key 1. An entry is not followed further, so point every duplicate directly
    // at its representative.
    int64_t Key(const TObjSelect& o) const {
        auto it = Same.find(+o.Data.IDO4);
        return it == Same.end() ? +o.Data.IDO4 : it->second;
    }

    std::map<int64_t, int64_t> Same;
    std::map<int64_t, std::pair<int32_t, uint16_t>> Vert; // identity -> PID, StatQ
    std::vector<std::string> Drawn;
};

// Answers with a scripted row and keeps what it was offered.
class TScriptedChoice : public TBlizChoicePort {
public:
    // Offered holds the last call's list, but Asked adds up over calls until the test assigns a
    // fresh Choice.
    int32_t VyberRadek(const TEventRec&, const std::vector<TBlizObj>& offered) override {
        ++Asked;
        Offered.clear();
        for (const TBlizObj& b : offered)
            Offered.push_back(+b.o.Data.IDO4);
        return Row;
    }
    // The index into the offered list that is returned, not an identity; -1 plays a cancelled
    // choice.
    int32_t Row = 0;
    int Asked = 0;
    std::vector<int64_t> Offered;
};

// Shared setting for the chooser tests: a drawing, a scripted answer, a broker and a bus receiver
// that records view refreshes. Run wires them together, and the cursor callback writes to Cursor.
class BlizObjUTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBus().Reset();
        Helper = MessageBus().Register([this](platform::TMessage& m) {
            // any_cast throws when the message carries another type, so the parameter must be
            // posted as an int64_t.
            if (m.Msg == GDM_VIEWCMD)
                Refreshes.push_back(std::any_cast<int64_t>(m.LParam));
        });
        Event.evBroker = &Broker;
        // The event's point is where the cursor is expected after a choice was shown, hence the
        // 120 and 80 in the tests.
        Event.evXY = {120, 80};
    }
    // The registered handler captures this fixture, so it has to leave the bus before the fixture
    // is destroyed.
    void TearDown() override { MessageBus().Reset(); }

    // Candidates at the object distances, identities 1, 2, ...
    void Candidates(const std::vector<float>& d) {
        // Starts from an empty result, so hits and vertex settings of an earlier round in the same
        // test cannot leak in.
        Found.Clear();
        for (size_t i = 0; i < d.size(); ++i) {
            Found.BlizkeObj[i] = {{Drawing.GdsHandle(), {}}, d[i], d[i]};
            // Identity is slot plus one: the candidate in slot 2 is object 3.
            Found.BlizkeObj[i].o.Data.IDO4 = int64_t(i + 1);
            Found.HledBliz[i] = THledRec{};
            Found.HledBliz[i].dist = d[i];
            Found.HledBliz[i].aHledPar = HledVrchol; // the vertex record comes from the source
        }
        Found.nBlizObj = int32_t(d.size());
    }
    void Run(uint16_t flags = 0) {
        TBlizObjChooser(
            {Found, Current, flags, &Choice, [this](const platform::TPoint& p) { Cursor = p; }, Helper})
            .Run(Event, &Drawing);
        // Refreshes arrive through the message queue. Without this step the tests would compare
        // Refreshes before delivery.
        MessageBus().processPendingMessages();
    }
    int64_t First() const { return +Found.BlizkeObj[0].o.Data.IDO4; }

    TFakeDrawing Drawing;
    TScriptedChoice Choice;
    TGDBroker Broker;
    TEventRec Event;
    TBlizkeGds Found;
    THledRec Current;
    // An impossible position, which shows whether the chooser has moved the cursor at all.
    platform::TPoint Cursor{-1, -1};
    platform::TReceiverId Helper = 0;
    std::vector<int64_t> Refreshes;
};

// When the chooser asks, and what it offers: nearly equal distances, a far second one, and two candidates
// that are one object.
TEST_F(BlizObjUTest, AsksOnlyAmongDistinctCandidatesAtNearlyOneDistance) {
    struct TCase {
        std::vector<float> d;
        std::map<int64_t, int64_t> same;
        bool asked;
        std::vector<int64_t> offered;
    };
    // Worked limits: with a first distance of 0.2 the bound is five times that, 1.0, so 1.5 is
    // out; with 1.0 it is 5.0, so 4.5 is in. In the last row object 3 counts as object 1, which
    // leaves two distinct candidates to offer.
    const std::vector<TCase> cases = {
        {{0.3f, 0.35f}, {}, true, {1, 2}},
        {{0.2f, 1.5f}, {}, false, {}},
        {{0, 4.0f}, {}, true, {1, 2}},       // nothing is nearer than on the object
        {{1.0f, 4.5f}, {}, true, {1, 2}},    // within five times the first
        {{0.3f, 0.3f}, {{2, 1}}, false, {}}, // the source calls them one object
        {{0.3f, 0.3f, 0.3f}, {{3, 1}}, true, {1, 2}},
    };
    for (const TCase& c : cases) {
        Candidates(c.d);
        Drawing.Same = c.same;
        // Sets Asked back to 0 and Row to the first line; otherwise the count would grow from case
        // to case.
        Choice = {};
        Run();
        EXPECT_EQ(Choice.Asked, c.asked ? 1 : 0) << c.d[1];
        EXPECT_EQ(Choice.Offered, c.offered) << c.d[1];
        EXPECT_EQ(First(), 1) << "row 0 keeps the nearest";
        EXPECT_EQ(Broker.CanAcceptEvent, 0);
        // Cursor is not reset between the cases. The first case asks and sets it to 120, so keep
        // an asking case at the head of the table.
        EXPECT_EQ(Cursor.X, 120);
    }
}

TEST_F(BlizObjUTest, OneCandidateBecomesTheCurrentHitWithoutAsking) {
    Candidates({0.7f});
    // A recognisable value in the hit record, which must turn up in Current.
    Found.HledBliz[0].sta = 12.5;
    Run();
    EXPECT_EQ(Choice.Asked, 0);
    EXPECT_EQ(Current.sta, 12.5);
    EXPECT_EQ(Cursor.X, -1) << "nothing was shown: the cursor stays";
    EXPECT_TRUE(Refreshes.empty());
}

TEST_F(BlizObjUTest, TheChosenRowBecomesTheFirstCandidateAndTheCurrentHit) {
    Candidates({0.3f, 0.31f, 0.32f});
    // Marks the hit record of slot 2, to prove that the record follows its object and is not left
    // behind when slot 0 is exchanged.
    Found.HledBliz[2].sta = 3;
    Choice.Row = 2;
    Run();
    EXPECT_EQ(First(), 3);
    EXPECT_EQ(+Found.BlizkeObj[2].o.Data.IDO4, 1) << "exchanged with slot 0";
    EXPECT_EQ(Current.sta, 3);
    EXPECT_EQ(Refreshes, (std::vector<int64_t>{7}));
}

// Esc or a right click: nothing is picked, and the views and the cursor are as before the choice.
TEST_F(BlizObjUTest, ACancelledChoiceLeavesNothingPicked) {
    Candidates({0.3f, 0.35f});
    // A value other than 0 tells a restored broker state from one that was merely zeroed.
    Broker.CanAcceptEvent = 2;
    Choice.Row = -1;
    Run();
    // Cancelling empties the candidate count, so a caller reading Found sees no hit rather than
    // the nearest one.
    EXPECT_EQ(Found.nBlizObj, 0);
    EXPECT_EQ(Broker.CanAcceptEvent, 2);
    EXPECT_EQ(Cursor.X, 120);
    EXPECT_EQ(Cursor.Y, 80);
    EXPECT_EQ(Refreshes, (std::vector<int64_t>{7}));
}

// The port throws from inside the choice. The exception must reach the caller, yet the broker
// state, the cursor and the current hit have to be settled as after a normal end.
TEST_F(BlizObjUTest, TheClosingStepRunsWhenTheChoiceFails) {
    class TFailing : public TBlizChoicePort {
        int32_t VyberRadek(const TEventRec&, const std::vector<TBlizObj>&) override {
            throw std::runtime_error("okno");
        }
    } failing;
    Candidates({0.3f, 0.35f});
    Found.HledBliz[0].sta = 9;
    // Built by hand because Run always passes the scripted port; no helper receiver is given here.
    EXPECT_THROW(
        TBlizObjChooser({Found, Current, 0, &failing, [this](const platform::TPoint& p) { Cursor = p; }})
            .Run(Event, &Drawing),
        std::runtime_error);
    EXPECT_EQ(Broker.CanAcceptEvent, 0);
    // Nothing was chosen, so the current hit is that of the untouched slot 0.
    EXPECT_EQ(Current.sta, 9);
    EXPECT_EQ(Cursor.X, 120);
}

// With flag 16 the vertex data decide first: one preferred candidate is taken, several are the only ones
// offered, and the row chosen among them names exactly its candidate.
TEST_F(BlizObjUTest, TheVertexFlagNarrowsTheChoice) {
    Candidates({0.3f, 0.3f, 0.3f, 0.3f, 0.3f});
    // One object has status 2 and the other four fall back to 0, so object 3 wins although all
    // five distances are equal.
    Drawing.Vert = {{3, {0, 2}}};
    Run(HledOptMergeIds);
    EXPECT_EQ(Choice.Asked, 0);
    EXPECT_EQ(First(), 3);

    Candidates({0.3f, 0.3f, 0.3f, 0.3f, 0.3f});
    // Status 6 counts as preferred just as 2 does, so the test for it cannot be plain equality
    // with 2.
    Drawing.Vert = {{2, {0, 2}}, {4, {0, 2}}, {5, {0, 6}}};
    Choice.Row = 2;
    Run(HledOptMergeIds);
    EXPECT_EQ(Choice.Offered, (std::vector<int64_t>{2, 4, 5}));
    // Row 2 of the narrowed list is object 5, which sits in slot 4 of Found. Using the row
    // directly as a slot would have picked object 3.
    EXPECT_EQ(First(), 5);

    Candidates({0.3f, 0.3f, 0.3f});
    // Object 3 has no entry and gets status 0 as well, so no candidate stands out.
    Drawing.Vert = {{1, {0, 0}}, {2, {0, 0}}};
    Choice = {};
    Run(HledOptMergeIds);
    EXPECT_EQ(Choice.Asked, 0) << "none preferred: the nearest stays";
    EXPECT_EQ(First(), 1);

    Candidates({0.3f, 0.3f, 0.3f});
    // Both have the preferred status, and the nonzero identity 41 breaks the tie without a
    // question.
    Drawing.Vert = {{2, {0, 2}}, {3, {41, 2}}};
    Run(HledOptMergeIds);
    EXPECT_EQ(Choice.Asked, 0) << "the one numbered point is taken";
    EXPECT_EQ(First(), 3);
}

TEST_F(BlizObjUTest, AChoiceIsNeededForNearlyEqualHitsInTheDrawingUnderEdit) {
    TFakeDrawing other;
    struct TCase {
        float d1;
        int8_t iHra0, iHra1;
        double dist1;
        bool inOther, needed;
    };
    // From a nearest hit at 0.3, a second at 0.35 still needs a choice and one at 0.36 does not.
    // The iHra pair is not symmetric: 0 then 1 settles the matter, 1 then 0 does not. The fifth
    // case keeps equal object distances and separates the hit records alone.
    for (const TCase& c : {TCase{0.35f, 0, 0, 0.35, false, true}, TCase{0.36f, 0, 0, 0.36, false, false},
                           TCase{0.3f, 0, 1, 0.3, false, false}, TCase{0.3f, 1, 0, 0.3, false, true},
                           TCase{0.3f, 0, 0, 0.61, false, false}, TCase{0.3f, 0, 0, 0.3, true, false}}) {
        Candidates({0.3f, c.d1});
        Found.HledBliz[0].iHra = c.iHra0;
        Found.HledBliz[1].iHra = c.iHra1;
        // Overrides the distance Candidates has set, so object distance and hit distance can
        // differ.
        Found.HledBliz[1].dist = c.dist1;
        if (c.inOther)
            Found.BlizkeObj[0].o.Source = other.GdsHandle();
        EXPECT_EQ(NutnoUpresnit(Found, &Drawing), c.needed) << c.d1 << " " << c.dist1;
    }
    Candidates({0.3f});
    EXPECT_FALSE(NutnoUpresnit(Found, &Drawing));
    Candidates({0.3f, 0.3f});
    // Every ordered comparison with NaN is false, so a condition written the other way round could
    // turn this into true.
    Found.HledBliz[0].dist = Found.HledBliz[1].dist = std::nan("");
    EXPECT_FALSE(NutnoUpresnit(Found, &Drawing)) << "undefined distances";
}

// The window: rows of the source's descriptions, its size by the rows, the highlight and the keys.
TEST_F(BlizObjUTest, TheWindowListsTheCandidatesAndHighlightsTheRowInTheMap) {
    TTotBodF w;
    w.Event = Event;
    EXPECT_EQ(w.windowTitle().toStdString(), "Upřesněte");
    Candidates({0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f});
    // Loads the first rows and lays the window out again, so each call measures a fresh size.
    auto sized = [&](int32_t rows) {
        w.pBl.assign(Found.BlizkeObj.begin(), Found.BlizkeObj.begin() + rows);
        w.FormShow();
        return w.size();
    };
    // The two-row size is taken last on purpose: the checks below expect the list to hold two
    // rows.
    const QSize six = sized(6), seven = sized(7), two = sized(2);
    EXPECT_EQ(seven.width() - six.width(), 16);
    EXPECT_EQ(seven.height(), six.height());
    // Compares heights without knowing the row height, taking a fixed 2 pixels off. With rows of
    // 20 pixels, two rows give 42 and five give 102, and 100 * 2 equals 40 * 5.
    EXPECT_EQ((six.height() - 2) * 2, (two.height() - 2) * 5) << "at most five rows high";
    ASSERT_EQ(w.Lbx->count(), 2);
    EXPECT_EQ(w.Lbx->item(0)->text().toStdString(), "1  objekt 1");
    EXPECT_EQ(w.Lbx->item(1)->text().toStdString(), "2  objekt 2");
    EXPECT_EQ(w.pos(), QPoint(120, 80));

    // Cleared before the queue is run, so the log begins with the highlight of the first row.
    Drawing.Drawn.clear();
    MessageBus().processPendingMessages(); // the first row's highlight
    w.Hilite(1);
    // Repeating the current row must draw nothing, or the expected log would be longer than three
    // entries.
    w.Hilite(1);
    EXPECT_EQ(Drawing.Drawn, (std::vector<std::string>{"1/2", "1/0", "2/2"}));
}

// One window serves three choices in a row, so this also covers reopening after a cancel: the last
// block starts from the first row again.
TEST_F(BlizObjUTest, EscAndARightClickCancelEnterAcceptsTheRowBelow) {
    TTotBodF w;
    Candidates({0.3f, 0.3f, 0.3f});
    const std::vector<TBlizObj> offered(Found.BlizkeObj.begin(), Found.BlizkeObj.begin() + 3);
    // sendEvent delivers at once, so the key is handled before the helper returns.
    auto key = [](QWidget* to, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    };
    {
        TModalAnswer<TTotBodF> esc([&](TTotBodF& f) { key(f.Lbx, Qt::Key_Escape); });
        EXPECT_EQ(w.VyberRadek(Event, offered), -1);
        EXPECT_TRUE(esc.Seen);
    }
    {
        TModalAnswer<TTotBodF> right([&](TTotBodF& f) {
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
            // An item view receives mouse events through its viewport, so the click goes there and
            // not to the list itself.
            QApplication::sendEvent(f.Lbx->viewport(), &e);
        });
        EXPECT_EQ(w.VyberRadek(Event, offered), -1);
        EXPECT_TRUE(right.Seen);
    }
    {
        TModalAnswer<TTotBodF> down([&](TTotBodF& f) {
            key(f.Lbx, Qt::Key_Down);
            key(f.Lbx, Qt::Key_Return);
        });
        // One step down from row 0 gives row 1, returned as a zero-based index.
        EXPECT_EQ(w.VyberRadek(Event, offered), 1);
    }
}

} // namespace
} // namespace tarvo::test
