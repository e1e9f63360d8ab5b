/*
 * Tests the picker of work drawings and the general row picker beneath it. Sources are added to
 * the shell's broker, a modal answer ticks rows in the window while the call under test waits, and
 * the returned drawing or the rows' objects are compared. An unticked row is reported by a null
 * object, not by a missing row. The fixture owns the sources, so they have to leave the broker
 * before they are destroyed.
 */
#include "jobs/app/SelStrList.h"

#include "display/tests/DisplayFakes.h"
#include "foundation/DStream.h" // fmCreate
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "pointlists/DGdsSez1.h"
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h" // OpenRO
#include "foundation/qt/tests/QtTestApp.h"
#include "shell/tests/ShellFixture.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <memory>
#include <optional>

namespace tarvo::test {
namespace {

// A work drawing known only by its name, with an empty store unless unloaded.
class TNamedDrawing : public TGdsPoly {
public:
    explicit TNamedDrawing(const std::string& name, bool loaded = true) : TGdsPoly("QYD") {
        FSourceName = name;
        // Without this the drawing has a name but no store, which keeps it off the list of
        // candidates.
        if (loaded)
            FObj = std::make_unique<TAbstractRepos>();
    }
};

// Runs a shell with a broker and keeps two lists: Added for taking sources out of the broker,
// Owned for their lifetime.
class SelStrListTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CreateShell(false);
    }
    // The order matters: sources leave the broker while they are still alive, then they are
    // destroyed, then the temporary directory their index may use goes, and the shell comes last
    // because the broker belongs to it.
    void TearDown() override {
        for (TGDSource* g : Added)
            MainPom().GDB->DelGDS(g, false);
        Owned.clear();
        Temp.reset();
        ShellTest::TearDown();
    }
    template <class T> T& Add(std::unique_ptr<T> g) {
        // The reference is taken before the pointer is moved away; it stays valid because Owned
        // keeps the object itself in place.
        T& r = *g;
        MainPom().GDB->AddGDS(&r);
        Added.push_back(&r);
        Owned.push_back(std::move(g));
        return r;
    }
    TNamedDrawing& Drawing(const std::string& name, bool loaded = true) {
        return Add(std::make_unique<TNamedDrawing>(name, loaded));
    }

    // A point list of its own, as the program opens one beside the drawings.
    std::unique_ptr<TGdsSez0> SeznamBodu() {
        const std::string name = Root.Path + "/body.XYZ2";
        Temp.emplace(); // the list's index works on a temporary file
        std::string lok = "Praha";
        uint8_t orez = 0;
        // The list is first created as a file and then opened read-only by the source, so both
        // calls need the same name.
        CreateSezObj(name, fmCreate, lok, orez, 7, 0, {});
        auto g = std::make_unique<TGdsSez0>(name, OpenRO, lok, orez, 0);
        EXPECT_NE(g->XSezObj(), nullptr);
        return g;
    }

    // Declared ahead of Owned, so it is also destroyed after it.
    std::optional<TTempDirGuard> Temp;
    std::vector<TGDSource*> Added;
    std::vector<std::unique_ptr<TGDSource>> Owned;
};

// Ticks the rows and presses OK.
std::function<void(TFSelStrList&)> Tick(std::vector<int> rows, std::vector<std::string>* seen = nullptr,
                                        std::string* caption = nullptr) {
    // Captures by value, so the rows may be a temporary. The two pointers are copied as pointers,
    // and their targets must live until the window has been answered.
    return [=](TFSelStrList& w) {
        // Texts are collected before the click, while the window is still up.
        if (seen)
            for (int i = 0; i < w.CheckListBox1->count(); ++i)
                seen->push_back(w.CheckListBox1->item(i)->text().toStdString());
        if (caption)
            *caption = w.windowTitle().toStdString();
        for (int r : rows)
            w.CheckListBox1->item(r)->setCheckState(Qt::Checked);
        w.BitBtn1->click();
    };
}

TEST_F(SelStrListTest, OnlyTheGivenDrawingIsChosenWithoutAWindowWhenIncluded) {
    TNamedDrawing& a = Drawing("a.QYD");
    // Expected not to run. If a window did open, it would be rejected instead of blocking the
    // test.
    TModalAnswer<TFSelStrList> none([](TFSelStrList& w) { w.reject(); });
    EXPECT_EQ(VyberGdsPoly(&a, false, "Vyberte druhý výkres"), nullptr);
    EXPECT_EQ(VyberGdsPoly(&a, true, "Vyberte druhý výkres"), &a);
    // Lets pending events run first, so a late window would still be noticed.
    Drain();
    EXPECT_FALSE(none.Seen) << "no window for one candidate or none";
}

// Only work drawings with a loaded store are offered, in the broker's order (no picture, DGN or point
// list); of two ticked the first is taken.
TEST_F(SelStrListTest, TheFirstTickedWorkDrawingInTheBrokersOrderIsChosen) {
    TNamedDrawing& a = Drawing("a.QYD");
    Add(std::make_unique<TFakeSource>("Bitmap"));
    Add(SeznamBodu());
    Drawing("prazdny.QYD", false);
    TNamedDrawing& b = Drawing("b.QYD");
    Add(std::make_unique<TFakeSource>("DGN"));
    Drawing("c.QYD");
    std::vector<std::string> rows;
    std::string caption;
    // Rows 1 and 2 are b and c in the filtered list. Counted in the broker they stand at other
    // places, since the bitmap, the point list and the storeless drawing lie between.
    TModalAnswer<TFSelStrList> answer(Tick({1, 2}, &rows, &caption));
    EXPECT_EQ(VyberGdsPoly(&a, true, "Vyberte výkres s bonitami"), &b);
    EXPECT_EQ(rows, (std::vector<std::string>{"a.QYD", "b.QYD", "c.QYD"}));
    EXPECT_EQ(caption, "Vyberte výkres s bonitami");
}

TEST_F(SelStrListTest, AStorelessDrawingIsNoCandidate) {
    TNamedDrawing& a = Drawing("a.QYD");
    Drawing("prazdny.QYD", false);
    TModalAnswer<TFSelStrList> none([](TFSelStrList& w) { w.reject(); });
    EXPECT_EQ(VyberGdsPoly(&a, false, "Vyberte druhý výkres"), nullptr);
    Drain();
    EXPECT_FALSE(none.Seen) << "no window for no candidate";
}

// A drawing closed while the picker is up is chosen no more, though its row was ticked.
TEST_F(SelStrListTest, ADrawingClosedDuringTheChoiceIsNotChosen) {
    TNamedDrawing& a = Drawing("a.QYD");
    TNamedDrawing& b = Drawing("b.QYD");
    TNamedDrawing& c = Drawing("c.QYD");
    TModalAnswer<TFSelStrList> answer([&](TFSelStrList& w) {
        // Takes b out of the broker only; the object lives on in Owned, so comparing addresses
        // stays valid.
        MainPom().GDB->DelGDS(&b, false);
        Tick({0, 1})(w);
    });
    // The given drawing is left out, so row 0 is b and row 1 is c. The closed one keeps its place
    // as null, and c does not move up.
    EXPECT_EQ(VyberGdsPolyList(&a, false, "", nullptr), (std::vector<TGdsPoly*>{nullptr, &c}));
    EXPECT_TRUE(answer.Seen);
}

TEST_F(SelStrListTest, ClosingWithoutTicksLeavesEveryObjectNil) {
    TNamedDrawing& a = Drawing("a.QYD");
    Drawing("b.QYD");
    Drawing("c.QYD");
    // The caller's own row starts with an object, to show that it is cleared like the appended
    // ones.
    TStrObjList list{{"vlastní", &a}};
    TModalAnswer<TFSelStrList> closed([](TFSelStrList& w) { w.close(); });
    VyberGdsPolyList(&a, false, "", list);
    ASSERT_EQ(list.size(), 3u) << "appended to the caller's row";
    for (const TStrObjRow& r : list)
        EXPECT_EQ(r.Obj, nullptr) << r.Text;
    EXPECT_TRUE(closed.Seen);
}

TEST_F(SelStrListTest, TheCaptionDefaultsAndALongRowWidensOnlyToHalfTheScreen) {
    TFSelStrList w;
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    w.SetStrList({{"a", nullptr}});
    EXPECT_LT(w.width(), half);
    EXPECT_EQ(w.CheckListBox1->currentRow(), 0);
    w.SetStrList({{std::string(400, 'W'), nullptr}});
    // A text of 400 wide letters needs more than the limit, so the width must stop exactly there.
    EXPECT_EQ(w.width(), half);

    std::string caption;
    // Its address serves as a non-null mark to compare with.
    int dummy = 0;
    TStrObjList rows{{"první", &dummy}, {"druhý", &dummy}};
    TModalAnswer<TFSelStrList> answer(Tick({1}, nullptr, &caption));
    // An empty caption selects the default one; only the ticked row keeps its object.
    VyberRadky("", rows);
    EXPECT_EQ(caption, "Vyberte řádky");
    EXPECT_EQ(rows[0].Obj, nullptr);
    EXPECT_EQ(rows[1].Obj, &dummy);
    EXPECT_EQ(rows[0].Text, "první") << "rows keep their texts";
}

} // namespace
} // namespace tarvo::test
