#include "display/DgData_DbList.h"

#include "display/DgData.h"
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Forms.h" // MainFormDestroying
#include "foundation/DSysUtil_Select.h"
#include "foundation/DbfUtil.h" // TestPolozekDataSet
#include "foundation/tests/TestFolders.h"
#include "platform/DataSet.h"
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace tarvo {
namespace {

using platform::TDataSet;
using platform::TFieldType;
using platform::TFieldValue;
using platform::TMessageBus;

using TLog = std::vector<std::string>;

// A data window that writes what is done to it into a log.
class TLogForm : public TGdsDbForm {
public:
    // The log is held by reference, so it has to be declared before the window and outlive it. Two
    // windows can share one log, which is what lets a test check the order of calls between them.
    TLogForm(std::string name, TLog& log) : Name(std::move(name)), Log(log) {}
    void Show() override { Log.push_back(Name + " show"); }
    void Hide() override { Log.push_back(Name + " hide"); }
    void RemoveFromOwner() override { Log.push_back(Name + " unowned"); }
    // Only logs and deletes nothing, so a window on the stack can be given to a link that frees
    // its windows.
    void Free() override { Log.push_back(Name + " free"); }
    std::string Name;
    TLog& Log;
};

// A window that the test frees as Qt frees a child of the main window.
class TOwnedForm final : public TGdsDbForm {
public:
    void Show() override {}
    void Hide() override {}
    void RemoveFromOwner() override {}
    // Sets the flag and leaves the memory to the test, which can then delete the window before or
    // after the link.
    void Free() override { Freed = true; }
    bool Freed = false;
};

// The base link with a family's entity number and access to its protected state.
class TTestLink : public TGdsDbLink {
public:
    // The flag behind freed is set by the destructor, not by Destroy. It tells a test that the
    // object itself is gone, where Destroyed() could no longer be asked.
    TTestLink(TGDSource* owner, uint16_t typ, uint16_t dbt, bool* freed = nullptr)
        : TGdsDbLink(owner, typ, dbt), Freed(freed) {}
    ~TTestLink() override {
        if (Freed)
            *Freed = true;
    }
    // The base version throws EAbstractError. GetMsLink reaches this setter, so without the
    // override it would throw here too.
    void SetEntNum(int32_t Value) override { FEntNum = Value; }
    // Writes the protected pointers directly. Passing the same window twice makes it both the info
    // and the search window, a case that Destroy has to recognise so as not to free it twice.
    void SetWindows(TGdsDbForm* info, TGdsDbForm* search) {
        FDbForm = info;
        FDbSearch = search;
    }
    void SetIndPol(std::vector<uint16_t> v) { FIndPol = std::move(v); }
    bool* Freed;
};

// Links are made as shared pointers because the list keeps a shared reference. ActDb and ActTable
// are what FindDbLink compares; the owner may be null for a link that belongs to no source.
std::shared_ptr<TTestLink> Link(TGDSource* owner, uint16_t typ = 0, uint16_t dbt = 0, std::string db = "",
                                std::string table = "") {
    auto l = std::make_shared<TTestLink>(owner, typ, dbt);
    l->ActDb = std::move(db);
    l->ActTable = std::move(table);
    return l;
}

// The main window: records 1362 and runs OnDbLink for it.
class DbLinkTest : public ::testing::Test {
protected:
    // The bus is reset first so that no receiver of an earlier test hears this one. A receiver
    // must also be named as the main window, since that is where the links send their message.
    void SetUp() override {
        platform::MessageBus().Reset();
        const platform::TReceiverId id = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg != GDM_DBLINK)
                return;
            // any_cast needs the exact stored type: the sender has to put in a TGdsDbLink*, as a
            // pointer to a derived class would throw bad_any_cast.
            TGdsDbLink* l = std::any_cast<TGdsDbLink*>(m.LParam);
            // Recorded before OnDbLink runs, so the entry is there even when the handler throws or
            // destroys the link again.
            Sent.push_back({m.WParam, l});
            if (OnDbLink)
                OnDbLink(l);
        });
        platform::MessageBus().SetMainWindow(id);
    }
    // The shutdown test sets MainFormDestroying and does not put it back itself; it relies on this
    // call to keep the flag out of the tests that follow.
    void TearDown() override { ResetProgramState(); }

    TGDSource src{"Qyd"};
    std::vector<std::pair<int64_t, TGdsDbLink*>> Sent;
    std::function<void(TGdsDbLink*)> OnDbLink;
};

// The list

// A data window and its link go in either order, as the main window's end and the link's freeing meet.
TEST_F(DbLinkTest, AWindowAndItsLinkGoInEitherOrder) {
    {
        auto l = Link(nullptr);
        auto* w = new TOwnedForm;
        l->SetWindows(w, w);
        // Both pointers of the link name this one window, so its end has to clear both. If one
        // were left, the Destroy below would call into freed memory.
        delete w; // freed with the main window first
        EXPECT_EQ(l->DbForm(), nullptr);
        EXPECT_EQ(l->DbSearch(), nullptr);
        l->Destroy();
    }
    auto w = std::make_unique<TOwnedForm>();
    auto search = std::make_unique<TOwnedForm>();
    {
        auto l = Link(nullptr);
        l->SetWindows(w.get(), search.get());
        l->Destroy();
        EXPECT_TRUE(w->Freed && search->Freed) << "the link frees its windows";
        EXPECT_EQ(l->DbForm(), nullptr);
    }
    // The link object is already gone here. A window that still kept its way back to the link
    // would reach into a destroyed object in its own destructor.
    w.reset(); // the windows go later than the link that freed them
    search.reset();
}

// AddGdsDbLink returns the index of the link and makes it current whether or not it is new. Adding
// a, b and then a again gives 0, 1, 0 with two entries, so a link is never listed twice. A null
// link is refused with -1.
TEST_F(DbLinkTest, AddingALinkAlreadyThereOnlyMakesItCurrent) {
    TGdsDbList list(&src);
    auto a = Link(&src), b = Link(&src);
    EXPECT_EQ(list.AddGdsDbLink(nullptr), -1);
    EXPECT_EQ(list.AddGdsDbLink(a), 0);
    EXPECT_EQ(list.AddGdsDbLink(b), 1);
    EXPECT_EQ(list.DbLink(), b.get());
    EXPECT_EQ(list.AddGdsDbLink(a), 0);
    EXPECT_EQ(list.DbLink(), a.get());
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(a->DbList, &list);
}

// RemoveGdsDbLink returns the index the link had, or -1 when it is null or not in the list. After
// a successful removal the first remaining link is current, whichever one was current before.
TEST_F(DbLinkTest, RemovingALinkMakesTheFirstCurrent) {
    struct Case {
        int current, removed; // indexes into a, b, c; -1 none
        int32_t result;
        int newCurrent; // index into what was a, b, c
    };
    // In the second row c is current and b is removed: the result is 1, the index of b, yet a
    // becomes current and c loses its place. The last row removes nothing, so b stays current.
    const Case cases[] = {
        {2, 2, 2, 0},   // the current one
        {2, 1, 1, 0},   // another one: the first still becomes current
        {1, 0, 0, 1},   // the first: the next is now first
        {1, -1, -1, 1}, // none
    };
    for (const Case& c : cases) {
        TGdsDbList list(&src);
        std::shared_ptr<TTestLink> l[3] = {Link(&src), Link(&src), Link(&src)};
        for (auto& x : l)
            list.AddGdsDbLink(x);
        // Adding leaves the last link current, so the starting point of the case has to be set by
        // index.
        list.SetDblink(c.current);
        EXPECT_EQ(list.RemoveGdsDbLink(c.removed < 0 ? nullptr : l[c.removed].get()), c.result) << c.removed;
        EXPECT_EQ(list.DbLink(), l[c.newCurrent].get()) << c.removed;
        if (c.removed >= 0) {
            EXPECT_EQ(l[c.removed]->DbList, nullptr);
        }
    }
    // The lists of the loop freed their remaining links when they went out of scope, and each of
    // those sent a message. Without clearing, the final check that removing sends nothing would
    // fail.
    Sent.clear();
    TGdsDbList list(&src);
    auto only = Link(&src);
    list.AddGdsDbLink(only);
    TTestLink stranger(&src, 0, 0);
    EXPECT_EQ(list.RemoveGdsDbLink(&stranger), -1);
    EXPECT_EQ(list.RemoveGdsDbLink(only.get()), 0);
    EXPECT_EQ(list.DbLink(), nullptr);
    EXPECT_TRUE(Sent.empty()) << "removing frees nothing";
}

// Valid indexes run from 0 to Count() - 1, so an empty list refuses even 0. A refused index
// returns false and keeps the current link.
TEST_F(DbLinkTest, SetDblinkTakesOnlyIndexesOfTheList) {
    TGdsDbList list(&src);
    EXPECT_FALSE(list.SetDblink(0));
    EXPECT_EQ(list.DbLink(), nullptr);
    auto a = Link(&src), b = Link(&src);
    list.AddGdsDbLink(a);
    list.AddGdsDbLink(b);
    EXPECT_TRUE(list.SetDblink(0));
    EXPECT_EQ(list.DbLink(), a.get());
    for (int32_t bad : {-1, 2}) {
        EXPECT_FALSE(list.SetDblink(bad));
        EXPECT_EQ(list.DbLink(), a.get()) << "unchanged";
    }
}

TEST_F(DbLinkTest, SearchesGoFromTheEnd) {
    TGdsDbList list(&src);
    list.AddGdsDbLink(Link(&src, 1, 4, "C:\\Data\\Kn.mdb", "PAR"));
    list.AddGdsDbLink(Link(&src, 1, 4, "C:\\Data\\Kn.mdb", "BUD"));
    list.AddGdsDbLink(Link(&src, 3, 4, "c:\\data\\kn.mdb", "PAR"));
    list.AddGdsDbLink(Link(&src, 2, 5, "/x/a.dbf", ""));
    struct Case {
        uint16_t typ, dbt;
        const char* path;
        const char* table;
        int32_t found;
    };
    // An empty table in the question fits links of any table. The first row therefore fits entries
    // 0 and 1, and the search from the end returns 1. With "PAR" only entry 0 is left, and "par"
    // finds nothing, because the table name, unlike the path, is compared with regard to case. The
    // row with family 3 asks for "BUD" and still gets entry 2, whose table is "PAR".
    const Case cases[] = {
        {1, 4, "c:\\DATA\\kn.MDB", "", 1},    // path without regard to case, the last one
        {1, 4, "C:\\Data\\Kn.mdb", "PAR", 0}, // families 0 to 2 ask for the table too
        {1, 4, "C:\\Data\\Kn.mdb", "par", -1},
        {3, 4, "C:\\Data\\Kn.mdb", "BUD", 2}, // other families take no table
        {1, 5, "C:\\Data\\Kn.mdb", "", -1},   // another database kind
        {2, 5, "/x/a.dbf", "T", -1},
        {2, 5, "/x/a.dbf", "", 3},
        {0, 4, "C:\\Data\\Kn.mdb", "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.FindDbLink(c.typ, c.dbt, c.path, c.table), c.found) << c.typ << " " << c.table;
    // Entries 0 and 1 are both of family 1; the later one is returned.
    EXPECT_EQ(list.FindDbTyp(1), 1);
    EXPECT_EQ(list.FindDbTyp(2), 3);
    EXPECT_EQ(list.FindDbTyp(7), -1);
}

TEST_F(DbLinkTest, ClearingFreesEveryLinkOnceAndSearchesStopAtTheEntriesTakenOut) {
    auto list = std::make_unique<TGdsDbList>(&src);
    // The test keeps its own references, so the links can still be examined after the list has let
    // go of them.
    auto a = Link(&src, 1, 0, "a"), b = Link(&src, 2, 0, "b"), c = Link(&src, 1, 0, "c");
    for (auto& l : {a, b, c})
        list->AddGdsDbLink(l);
    std::vector<std::tuple<TGdsDbLink*, int32_t, int32_t, TGdsDbLink*>> seen;
    OnDbLink = [&](TGdsDbLink* l) {
        // Looks into the list in the middle of Clear. While a goes, c is still found at 2 and b at
        // 1: places already emptied do not shift the others. Once b is out, family 2 gives -1, and
        // once c is out, family 1 does too. DbLink() is null from the first message on, so a
        // receiver cannot pick up a link that is being freed.
        seen.push_back({l, list->FindDbTyp(1), list->FindDbTyp(2), list->DbLink()});
        // This call comes from inside the first Destroy. The link must already count as destroyed
        // by then, or the message would be sent again without end.
        l->Destroy(); // a receiver that frees it again
    };
    list->Clear();
    using S = std::tuple<TGdsDbLink*, int32_t, int32_t, TGdsDbLink*>;
    EXPECT_EQ(seen, (std::vector<S>{
                        {a.get(), 2, 1, nullptr}, {b.get(), 2, -1, nullptr}, {c.get(), -1, -1, nullptr}}));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->DbLink(), nullptr);
    for (auto& l : {a, b, c}) {
        EXPECT_TRUE(l->Destroyed());
        EXPECT_EQ(l->DbList, nullptr);
    }
    list.reset();
    EXPECT_EQ(Sent.size(), 3u) << "freeing the list after Clear frees nothing more";
}

TEST_F(DbLinkTest, ListOfAnotherSourcesLinksFreesNone) {
    // Set before the list is made, because the list has its own FExtDbLink, which is checked right
    // after construction. Such a list only lets its links go: DbList is cleared, but Destroy is
    // not run on them.
    src.ExtDbLink = true;
    auto list = std::make_unique<TGdsDbList>(&src);
    EXPECT_TRUE(list->FExtDbLink);
    auto a = Link(&src);
    list->AddGdsDbLink(a);
    list.reset();
    EXPECT_FALSE(a->Destroyed());
    EXPECT_EQ(a->DbList, nullptr);
    EXPECT_TRUE(Sent.empty());
}

TEST_F(DbLinkTest, FreeingTheSourceFreesItsLinks) {
    bool freed = false;
    auto a = std::make_shared<TTestLink>(&src, 1, 0, &freed);
    src.SetDbLink(a);
    // Kept only to compare the address in the message; the object no longer exists when the
    // comparison is made.
    TTestLink* raw = a.get();
    // Leaves the list as the only holder, so dropping the list has to destroy the object as well
    // as send its message.
    a.reset();
    src.DbList.reset();
    EXPECT_TRUE(freed) << "the list held the last reference";
    EXPECT_EQ(Sent, (std::vector<std::pair<int64_t, TGdsDbLink*>>{{0, raw}}));
}

// The destroy protocol

TEST_F(DbLinkTest, DestroyFreesTheLinksOwnWindows) {
    struct Case {
        const char* name;
        bool sameWindow, extSearch, extLinks;
        TLog log;
    };
    // The info window is taken from its owner before it is freed. A search window is freed if it
    // belongs to the link and only hidden if ExtDbSearch is set. When both pointers name one
    // window, it is handled once, as the info window, so ExtDbSearch changes nothing there. With
    // links of another source the info window is not touched, and a shared window gets no call at
    // all.
    const Case cases[] = {
        {"separate", false, false, false, {"info unowned", "info free", "search free"}},
        {"one window", true, false, false, {"info unowned", "info free"}},
        {"search of someone else", false, true, false, {"info unowned", "info free", "search hide"}},
        {"one window of someone else", true, true, false, {"info unowned", "info free"}},
        {"links of another source", false, false, true, {"search free"}},
        {"links of another source, one window", true, false, true, {}},
        {"links of another source, search of someone else", false, true, true, {"search hide"}},
    };
    for (const Case& c : cases) {
        TGDSource owner("Qyd");
        owner.ExtDbLink = c.extLinks;
        TLog log;
        TLogForm info("info", log), search("search", log);
        TTestLink l(&owner, 0, 0);
        l.SetWindows(&info, c.sameWindow ? &info : &search);
        l.ExtDbSearch = c.extSearch;
        l.Destroy();
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_EQ(l.DbSearch(), nullptr) << c.name;
        // The search pointer is dropped in each case, but the info pointer stays when the links
        // belong to another source, since that window was not freed.
        EXPECT_EQ(l.DbForm(), c.extLinks ? &info : nullptr) << c.name;
    }
}

TEST_F(DbLinkTest, FreeingTwiceDoesNothingTheSecondTime) {
    TLog log;
    TLogForm info("info", log);
    auto l = Link(&src);
    l->SetWindows(&info, nullptr);
    // The hidden column and the mapped meaning are there so that the test can see Destroy empty
    // both.
    l->HideColN = {"A"};
    l->MapTb.pset.set(mp_TX);
    src.SetDbLink(l);
    l->Destroy();
    EXPECT_EQ(Sent, (std::vector<std::pair<int64_t, TGdsDbLink*>>{{0, l.get()}}));
    EXPECT_EQ(src.DbList->Count(), 0) << "it left its list";
    EXPECT_EQ(l->DbList, nullptr);
    EXPECT_TRUE(l->HideColN.empty() && l->MapTb.pset.none());
    l->Destroy();
    // Drops the last reference, so the destructor runs too. It must not repeat the message or the
    // freeing of the window, hence the counts checked after it.
    l.reset();
    EXPECT_EQ(Sent.size(), 1u);
    EXPECT_EQ(log, (TLog{"info unowned", "info free"}));
}

TEST_F(DbLinkTest, ALinkFreedWhileItsListHoldsTheLastReferenceGoesSafely) {
    bool freed = false;
    // No local variable keeps this link. Destroy takes it out of the list, which drops the last
    // reference while the method is still running, so the link has to stay alive until Destroy is
    // done with its own members.
    src.SetDbLink(std::make_shared<TTestLink>(&src, 1, 0, &freed));
    src.SetDbLink(Link(&src, 2));
    // The second link became current when it was added; this makes the one without another holder
    // current again.
    src.DbList->SetDblink(0);
    src.DbLink()->Destroy();
    EXPECT_TRUE(freed);
    EXPECT_EQ(src.DbList->Count(), 1);
    EXPECT_EQ(src.DbLink()->DbTyp(), 2) << "the first link is current";
}

TEST_F(DbLinkTest, ShuttingDownSendsNothingAndLeavesTheList) {
    auto l = Link(&src);
    src.SetDbLink(l);
    // Must be set before Destroy, which then sends no message and leaves the link in its list,
    // with DbList still pointing there.
    FormsCtx().MainFormDestroying = true;
    l->Destroy();
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(l->DbList, src.DbList.get());
}

TEST_F(DbLinkTest, AReceiverThatFailsDoesNotStopTheFreeing) {
    auto l = Link(&src);
    src.SetDbLink(l);
    // The exception must not leave Destroy, and the steps after the message still have to run: the
    // link is out of the list at the end.
    OnDbLink = [](TGdsDbLink*) { throw platform::Exception("busy"); };
    l->Destroy();
    EXPECT_EQ(src.DbList->Count(), 0);
}

// Windows and base answers

TEST_F(DbLinkTest, WindowsAreShownAndHiddenWhenThere) {
    TLog log;
    TLogForm info("info", log), search("search", log);
    struct TNoFind : TTestLink {
        using TTestLink::TTestLink;
        bool FindEnabled() override { return false; }
    };
    TTestLink l(&src, 0, 0);
    // With no windows set, these four calls do nothing, which the empty log shows.
    l.DbInfoShow();
    l.DbSearchShow();
    l.DbInfoHide();
    l.DbSearchHide();
    EXPECT_TRUE(log.empty());
    l.SetWindows(&info, &search);
    l.DbInfoShow();
    l.DbSearchShow();
    l.DbInfoHide();
    l.DbSearchHide();
    TNoFind n(&src, 0, 0);
    n.SetWindows(nullptr, &search);
    // FindEnabled() is false for this link, so the search window is not shown, but it can still be
    // hidden. That is why the expected log ends with two hides and has only one show of the search
    // window.
    n.DbSearchShow();
    n.DbSearchHide();
    EXPECT_EQ(log, (TLog{"info show", "search show", "info hide", "search hide", "search hide"}));
    // Takes the windows away so that the end of the two links has none left to free.
    l.SetWindows(nullptr, nullptr);
    n.SetWindows(nullptr, nullptr);
}

// The base class answers the optional questions with a neutral value: false, -1 or an empty
// string. A family of links overrides only what it supports, so callers depend on these values to
// mean that nothing was found.
TEST_F(DbLinkTest, BaseAnswers) {
    TGdsDbLink l(&src, 3, 7);
    TDbLinkRec rec;
    TDbSelRec1 sel;
    alignas(16) static unsigned char raw[128] = {};             // the record comes with the cadastral data
    TMemParQydRec* par = reinterpret_cast<TMemParQydRec*>(raw); // the base never reads it
    EXPECT_EQ(std::make_tuple(l.DbTyp(), l.IDbt(), l.GDS(), l.Mul_xy), std::make_tuple(3, 7, &src, 1.0));
    EXPECT_EQ(l.ColCount(), -1);
    EXPECT_EQ(l.GetHidPol(), "");
    // The base drops the value, so the getter still returns an empty string.
    l.SetHidPol("A;B");
    EXPECT_EQ(l.GetHidPol(), "");
    EXPECT_TRUE(l.FindEnabled());
    EXPECT_FALSE(l.GotoMslink(5));
    EXPECT_FALSE(l.GotoMapID(5));
    EXPECT_FALSE(l.GotoDbLink(1, rec, sel));
    EXPECT_FALSE(l.JeDvojiCis(1, 1, true));
    EXPECT_FALSE(l.GotoDgnMsl(rec, 1, 0));
    EXPECT_FALSE(l.GotoCentrCislo(TCentrCisloX(), 1, 0, true));
    EXPECT_FALSE(l.GotoCentrCislo(TNParCisRec(), true));
    EXPECT_EQ(l.GetVymera(), -1);
    EXPECT_FALSE(l.SelWorkPar(true));
    EXPECT_FALSE(l.GetSelQParT(*par));
    EXPECT_FALSE(l.GetSelWorkPar(*par));
    EXPECT_FALSE(l.NextWorkPar());
    // These two return nothing; the test only asks that the base accepts them without throwing.
    l.SetKU_KOD(600001);
    l.OcislujDilky(1);

    // These have no neutral answer, so the base throws EAbstractError. GetMsLink is among them
    // because it hands the entity number of the record to SetEntNum, which the base does not
    // implement.
    const std::vector<std::function<void()>> abstract = {
        [&] { l.SetDbPath("x"); },  [&] { l.GetDbPath(); },
        [&] { l.SetEntNum(1); },    [&] { l.SetRead_Only(true); },
        [&] { l.SetIsHide(true); }, [&] { l.GetColName(0); },
        [&] { l.GetMapField(0); },  [&] { l.SetEntityToTable({"T"}); },
        [&] { l.TestEntNum(1); },   [&] { l.GetMsLink(rec); },
    };
    for (size_t i = 0; i < abstract.size(); ++i)
        EXPECT_THROW(abstract[i](), platform::EAbstractError) << i;
}

TEST_F(DbLinkTest, ColumnOrderAndLinkValue) {
    TTestLink l(&src, 0, 0);
    EXPECT_EQ(l.GetFIndPol(4), 4) << "no own order";
    // Entry i holds the column to use for position i, so position 0 gives column 2. Positions
    // outside the order, here 3 and -1, come back unchanged, as they do when there is no order at
    // all.
    l.SetIndPol({2, 0, 1});
    const std::pair<int32_t, int32_t> cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 3}, {-1, -1}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(l.GetFIndPol(in), out) << in;
    TDbLinkRec rec;
    rec.Entity = 17;
    // Needs more than 32 bits, so a link value cut to an int32_t on the way would be noticed.
    rec.DbLink4 = 0x123456789LL;
    EXPECT_EQ(l.GetMsLink(rec), 0x123456789LL);
    // Reading the link value also sets the entity number of the link, a side effect that callers
    // see.
    EXPECT_EQ(l.EntNum(), 17);
}

TEST_F(DbLinkTest, DataWindowBase) {
    struct TForm : TLogForm {
        using TLogForm::TLogForm;
    };
    TLog log;
    TForm f("f", log);
    TCentrIndex2 ci;
    TParTelInfo info;
    // Filled with other values first, to show that GetParTel clears the record even though it
    // returns false.
    info.ID = 5;
    info.LV = 3;
    EXPECT_EQ(f.GetDbArea(&ci), 0);
    EXPECT_FALSE(f.GetParTel(&ci, info));
    EXPECT_EQ(std::make_tuple(info.ID, info.LV, info.Vymera), std::make_tuple(0, 0, 0)) << "cleared";
}

// The name has to begin with "URL" in any mix of case. A shorter name or one with the letters
// further in, such as "XURL", does not count.
TEST(DbLinkHelpers, JeToUrl) {
    const std::pair<const char*, bool> cases[] = {
        {"URL", true}, {"url:x", true}, {"Url_ADRESA", true}, {"UR", false}, {"", false}, {"XURL", false},
    };
    for (const auto& [jm, yes] : cases)
        EXPECT_EQ(TGdsDbLink::JeToUrl(jm), yes) << jm;
}

TEST(DbLinkHelpers, CompareObjSelectParCisByTheFirstTwoWordsSigned) {
    // The three arguments go into the first three words of the number in order. The third is there
    // only to show that the comparison ignores it.
    auto sel = [](int32_t w0, int32_t w1, int32_t w2) {
        TObjSelect o;
        TNParCisRec r;
        r.Cflag4 = w0;
        r.ParPodDil = w1;
        r.KuZdpSk = w2;
        o.Data.SetCcN(r);
        return o;
    };
    struct Case {
        TObjSelect a, b;
        int expected;
    };
    // The first word decides and the second matters only on a tie: 18, 1 is greater than 16, 9. An
    // unsigned comparison would put -1 after 16 and turn the fourth row round.
    const Case cases[] = {
        {sel(16, 5, 0), sel(16, 5, 9), 0}, // the rest is not compared
        {sel(16, 5, 0), sel(16, 6, 0), -1},  {sel(18, 1, 0), sel(16, 9, 0), 1},
        {sel(-1, 9, 0), sel(16, 1, 0), -1}, // signed
        {sel(16, -5, 0), sel(16, 5, 0), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareObjSelectParCis(&c.a, &c.b), c.expected);
        // Swapping the sides must turn the sign round; a sort that uses this comparison would
        // otherwise have no consistent order.
        EXPECT_EQ(CompareObjSelectParCis(&c.b, &c.a), -c.expected);
    }
}

// Column names and mapping

TEST_F(DbLinkTest, ColumnNamesAreMappedInTheTableMap) {
    struct Case {
        void (TGdsDbLink::*set)(const std::string&);
        TMapJmDbPar typ;
        const char* name;
        int32_t iMap; // the catalogue index, -1 for an own name
    };
    // A setter marks its meaning in MapTb and stores -999 as the column, since so far only a name
    // is known and no table has been seen. The catalogue index is kept only if the name belongs to
    // that very meaning: "X" is in the catalogue for mp_XY_X, so as mp_DEFX it counts as an own
    // name and gets -1.
    const Case cases[] = {
        {&TGdsDbLink::SetFileX, mp_DEFX, "DEFX", 8},
        {&TGdsDbLink::SetFileY, mp_DEFY, "DEFY", 9},
        {&TGdsDbLink::SetMsLinkName, mp_Mslink, "MSLINK", 36},
        {&TGdsDbLink::SetTextName, mp_TX, "NAZEV", 38},
        {&TGdsDbLink::SetFileX, mp_DEFX, "SOUR_X", -1},
        {&TGdsDbLink::SetTextName, mp_TX, "popis", -1},
        {&TGdsDbLink::SetFileX, mp_DEFX, "X", -1}, // a catalogue name of another meaning
    };
    for (const Case& c : cases) {
        // A new link for each row, since marks left by an earlier setter would spoil the count of
        // one below.
        TGdsDbLink l(&src, 0, 0);
        (l.*c.set)(c.name);
        EXPECT_TRUE(l.MapTb.pset[c.typ]) << c.name;
        EXPECT_EQ(l.MapTb.pset.count(), 1u) << c.name;
        EXPECT_EQ(std::make_tuple(l.MapTb.iPol[c.typ], l.MapTb.iMap[c.typ]), std::make_tuple(-999, c.iMap))
            << c.name;
    }
    TGdsDbLink l(&src, 0, 0);
    l.SetFileX("");
    EXPECT_TRUE(l.MapTb.pset.none()) << "an empty name names no column";
    l.SetFileX("SX");
    l.SetFileY("SY");
    l.SetTextName("T");
    l.SetMsLinkName("ML");
    EXPECT_EQ(std::make_tuple(l.FileX(), l.FileY(), l.TextName(), l.MsLinkName()),
              std::make_tuple("SX", "SY", "T", "ML"));
}

// SetIdName also fills an empty link name. If the id name equals the link name, the mapping is not
// touched; otherwise the link meaning is mapped anew and its column goes back to -999.
TEST_F(DbLinkTest, IdNameMapsTheLinkColumnUnlessItIsTheLinkName) {
    TGdsDbLink l(&src, 0, 0);
    l.SetIdName("KLIC");
    EXPECT_EQ(std::make_tuple(l.IdName(), l.MsLinkName()), std::make_tuple("KLIC", "KLIC"));
    EXPECT_TRUE(l.MapTb.pset[mp_Mslink]);

    TGdsDbLink m(&src, 0, 0);
    m.SetMsLinkName("MSLINK");
    // Gives the mapping something to lose: a needless new mapping would turn this 4 into -999.
    m.MapTb.iPol[mp_Mslink] = 4; // bound to the table's column meanwhile
    m.SetIdName("MSLINK");
    EXPECT_EQ(m.MapTb.iPol[mp_Mslink], 4) << "left alone";
    m.SetIdName("ID"); // a catalogue name of the link meaning maps again
    EXPECT_EQ(std::make_tuple(m.IdName(), m.MapTb.iPol[mp_Mslink], m.MapTb.iMap[mp_Mslink]),
              std::make_tuple("ID", -999, 18));
    EXPECT_EQ(m.MsLinkName(), "MSLINK") << "a set name is not replaced by a catalogue name";
}

TEST(DbLinkMapping, ToMapJmDbPolTakesCatalogueNamesOfTheMeaning) {
    struct Case {
        TMapJmDbPar typ;
        const char* jm;
        bool mapped;
        int32_t iMap;
    };
    // The name must match exactly, case included, and within the asked meaning. "DEFX" is accepted
    // for mp_DEFX but not for mp_XY_X, and "defx" for neither. A refusal leaves the entry as it
    // was, with -1 in both indexes, while a match known only by name has -999 as its column.
    const Case cases[] = {
        {mp_DEFX, "DEFX", true, 8},
        {mp_XY_X, "X", true, 66},
        {mp_XY_X, "DEFX", false, -1},
        {mp_DEFX, "defx", false, -1},
        {mp_PARCIS, "KMENOVE_CISLO_PAR", true, 27},
        {mp_TX, "TEXT", true, 59},
        {mp_TX, "", false, -1},
    };
    for (const Case& c : cases) {
        TMapJmDbPolObj map;
        EXPECT_EQ(TGdsDbLink::ToMapJmDbPol(map, c.typ, c.jm), c.mapped) << c.jm;
        EXPECT_EQ(map.pset[c.typ], c.mapped) << c.jm;
        EXPECT_EQ(map.iMap[c.typ], c.iMap) << c.jm;
        EXPECT_EQ(map.iPol[c.typ], c.mapped ? -999 : -1) << c.jm;
    }
}

// Own names and catalogue names work in opposite ways. An own name replaces the name in the link
// but takes a column only while the meaning is unmapped; a catalogue name takes the column each
// time but fills the link name only when it is empty. The calls below build on one another, so
// their order matters.
TEST(DbLinkMapping, ToMapJmDbPolExSetsTheColumnAndTheLinksName) {
    TGDSource src("Qyd");
    TGdsDbLink l(&src, 0, 0);
    TMapJmDbPolObj map;
    EXPECT_TRUE(l.ToMapJmDbPolEx(map, mp_DEFX, 3, "SOUR_X"));
    EXPECT_EQ(std::make_tuple(map.iPol[mp_DEFX], map.iMap[mp_DEFX], l.FileX()),
              std::make_tuple(3, -1, "SOUR_X"));
    EXPECT_TRUE(l.ToMapJmDbPolEx(map, mp_DEFX, 5, "JINE_X"));
    EXPECT_EQ(std::make_tuple(map.iPol[mp_DEFX], l.FileX()), std::make_tuple(3, "JINE_X"))
        << "an own name does not move a mapped column";
    EXPECT_TRUE(l.ToMapJmDbPolEx(map, mp_DEFX, 6, "DEFX"));
    EXPECT_EQ(std::make_tuple(map.iPol[mp_DEFX], map.iMap[mp_DEFX], l.FileX()),
              std::make_tuple(6, 8, "JINE_X"))
        << "the catalogue name maps but keeps the set name";

    TGdsDbLink e(&src, 0, 0);
    TMapJmDbPolObj m2;
    EXPECT_TRUE(e.ToMapJmDbPolEx(m2, mp_TX, 2, "NAZEV"));
    EXPECT_EQ(e.TextName(), "NAZEV") << "an empty name takes the catalogue name";
    EXPECT_TRUE(e.ToMapJmDbPolEx(m2, mp_PARCIS, 1, "CISLO_P"));
    EXPECT_EQ(m2.iPol[mp_PARCIS], 1) << "meanings without a link name map too";
}

// Builds a small table in memory. The field definitions have to be complete before CreateDataSet,
// and the values of the row go to the fields by position. An empty row gives a table with no
// record, enough for tests that look only at the names.
TDataSet Table(const std::vector<std::pair<std::string, TFieldType>>& fields,
               const std::vector<TFieldValue>& row = {}) {
    TDataSet t;
    for (const auto& [name, type] : fields)
        t.FieldDefs.push_back({name, type, 10});
    t.CreateDataSet();
    if (!row.empty()) {
        const int32_t r = t.Append();
        for (size_t i = 0; i < row.size(); ++i)
            t.SetValue(r, static_cast<int32_t>(i), row[i]);
    }
    return t;
}

TEST_F(DbLinkTest, DoplnMapBindsAnUnmappedMeaningToTheNamedField) {
    TDataSet tab =
        Table({{"ID", TFieldType::ftInteger}, {"sour_x", TFieldType::ftFloat}, {"T", TFieldType::ftString}});
    TGdsDbLink l(&src, 0, 0);
    l.SetFileX("SOUR_X");
    l.SetTextName("POPIS");
    TMapJmDbPolObj map;
    // The own name "SOUR_X" finds the field "sour_x" at position 1, so case does not matter here,
    // unlike with catalogue names. The two calls after it find nothing and leave the map alone,
    // hence the count of one.
    l.DoplnMap(tab, map, mp_DEFX);
    l.DoplnMap(tab, map, mp_TX);     // no such field
    l.DoplnMap(tab, map, mp_PARCIS); // no link name
    EXPECT_EQ(std::make_tuple(map.iPol[mp_DEFX], map.pset.count()), std::make_tuple(1, 1u));
    // A column that differs from the true position 1, so that a second search would show.
    map.iPol[mp_DEFX] = 7;
    l.DoplnMap(tab, map, mp_DEFX);
    EXPECT_EQ(map.iPol[mp_DEFX], 7) << "a mapped meaning stays";
}

TEST_F(DbLinkTest, GetJmPolReconcilesNamesAndMap) {
    TDataSet tab = Table({{"DEFX", TFieldType::ftFloat},
                          {"Y", TFieldType::ftFloat},
                          {"KLIC", TFieldType::ftInteger},
                          {"NAZEV", TFieldType::ftString}});
    TMapJmDbPolObj map;
    // Has to run first: GetJmPol works on a map that already holds what the catalogue recognised.
    // It then passes names from the map to the link and columns from the link's names to the map.
    TestPolozekDataSet(tab, map); // DEFX, Y and NAZEV by the catalogue
    TGdsDbLink l(&src, 0, 0);
    l.MapTb.Clear();
    l.SetMsLinkName("KLIC");
    // Setting the name also marked MapTb. Clearing it again leaves the link with the bare name,
    // which GetJmPol has to look up in the table.
    l.MapTb.Clear();
    l.GetJmPol(tab, map);
    EXPECT_EQ(map.ftab, &tab);
    EXPECT_EQ(std::make_tuple(l.FileX(), l.FileY(), l.TextName(), l.MsLinkName()),
              std::make_tuple("DEFX", "Y", "NAZEV", "KLIC"))
        << "mapped meanings give empty names their catalogue names";
    EXPECT_EQ(map.iPol[mp_Mslink], 2) << "an own name found among the fields";

    TGdsDbLink c(&src, 0, 0);
    c.SetMsLinkName("MSLINK"); // a catalogue name is found by the catalogue, not here
    TMapJmDbPolObj m2;
    TestPolozekDataSet(tab, m2);
    c.GetJmPol(tab, m2);
    EXPECT_FALSE(m2.pset[mp_Mslink]);
}

TEST_F(DbLinkTest, TabToXYPrefersTheDefinitionColumns) {
    TDataSet tab = Table({{"DEFX", TFieldType::ftFloat},
                          {"DEFY", TFieldType::ftFloat},
                          {"X", TFieldType::ftFloat},
                          {"Y", TFieldType::ftString}},
                         {1100.5, 600.25, 1.0, std::string("2,5")});
    struct Case {
        std::vector<TMapJmDbPar> unmapped;
        bool dgn;
        bool ok;
        TDPoint xy;
    };
    // The two definition columns count only as a pair. Without mp_DEFX the result is 1.0, 2.5 and
    // not a mix with 600.25, although DEFY is still mapped. The text "2,5" is read with a decimal
    // comma. IsDgnXY swaps the axes and turns both signs, so 1100.5, 600.25 becomes -600.25,
    // -1100.5. If neither pair is complete, the answer is false and the point keeps its 7, 7.
    const Case cases[] = {
        {{}, false, true, {1100.5, 600.25}},   {{}, true, true, {-600.25, -1100.5}},
        {{mp_DEFX}, false, true, {1.0, 2.5}}, // only the XY columns
        {{mp_DEFX}, true, true, {-2.5, -1.0}}, {{mp_DEFX, mp_XY_X}, false, false, {7, 7}},
    };
    for (const Case& c : cases) {
        TMapJmDbPolObj map;
        TestPolozekDataSet(tab, map);
        for (TMapJmDbPar p : c.unmapped)
            map.pset.reset(p);
        TGdsDbLink l(&src, 0, 0);
        l.IsDgnXY = c.dgn;
        TDPoint xy{7, 7};
        EXPECT_EQ(l.TabToXY(tab, map, xy), c.ok);
        const double x = xy.X, y = xy.Y, ex = c.xy.X, ey = c.xy.Y; // by value: the record is packed
        EXPECT_EQ(std::make_tuple(x, y), std::make_tuple(ex, ey)) << c.unmapped.size() << c.dgn;
    }
    TMapJmDbPolObj map;
    map.pset.set(mp_XY_X);
    map.iPol[mp_XY_X] = 2;
    map.pset.set(mp_XY_Y);
    // The meaning counts as mapped, but there is no column to read. TabToXY raises an error here
    // and does not return false or a zero coordinate.
    map.iPol[mp_XY_Y] = -999; // known by name only
    TGdsDbLink l(&src, 0, 0);
    TDPoint xy;
    EXPECT_THROW(l.TabToXY(tab, map, xy), platform::EDataSetError);
}

TEST_F(DbLinkTest, TabToCisVFKAReadsAParcelNumber) {
    using V = std::vector<std::pair<std::string, TFieldValue>>;
    struct Case {
        const char* name;
        V row;
        bool keep213;
        bool ok;
        TParCisVFKA ciV;
        int32_t druhPoz, vymera;
    };
    // Takes the fields in the order of the record, so that an expected number fits on one line of
    // the table.
    auto vfk = [](int32_t flags, int32_t KU, uint8_t ZDP, uint8_t SK12, int32_t PC, uint16_t POD, uint8_t DIL,
                  int32_t KU_P) { return TParCisVFKA{flags, KU, ZDP, SK12, PC, POD, DIL, KU_P}; };
    // In the first row code 5 in PARSKUP gives ZDP 4 and SK12 2, and the missing KATUZE is
    // replaced by 600001 from the source. In the second row KATUZE is there and wins, and the
    // absent DRUHPOZ and VYMERA come out as 0. Kind 2 with land use 13 becomes 1 unless POZEM_2_13
    // is set. ZDP without SK12 is refused even though PARSKUP holds a usable code.
    const Case cases[] = {
        {"type code",
         {{"PARSKUP", 5}, {"PARCIS", 120}, {"PARPOD", 3}, {"DRUHPOZ", 2}, {"VYMERA", 455}},
         false,
         true,
         vfk(16 | 2, 600001, 4, 2, 120, 3, 0, 0),
         2,
         455},
        {"evidence and numbering columns",
         {{"KATUZE", 700002},
          {"ZDP", 3},
          {"SK12", 2},
          {"PARCIS", 7},
          {"PARPOD", 0},
          {"PARDIL", 2},
          {"KATUZE_PUV", 600001}},
         false,
         true,
         vfk(16 | 0x800, 700002, 3, 2, 7, 0, 2, 600001),
         0,
         0},
        {"kind 2 with land use 13",
         {{"SK12", 2}, {"PARSKUP", 2}, {"PARCIS", 9}, {"PARPOD", 0}, {"DRUHPOZ", 13}},
         false,
         true,
         vfk(16, 600001, 0, 1, 9, 0, 0, 0),
         13,
         0},
        {"kind 2 with land use 13 kept",
         {{"PARSKUP", 2}, {"PARCIS", 9}, {"PARPOD", 0}, {"DRUHPOZ", 13}},
         true,
         true,
         vfk(16, 600001, 0, 2, 9, 0, 0, 0),
         13,
         0},
        {"no type", {{"PARSKUP", 0}, {"SK12", 0}, {"PARCIS", 9}, {"PARPOD", 0}}, false, false, {}, -5, -5},
        // The flags and the numbering kind read before the refusal stay.
        {"evidence without numbering",
         {{"ZDP", 3}, {"PARSKUP", 5}, {"PARCIS", 9}, {"PARPOD", 0}},
         false,
         false,
         vfk(16, 0, 0, 0, 0, 0, 0, 0),
         -5,
         -5},
        {"numbering without a type",
         {{"SK12", 2}, {"PARCIS", 9}, {"PARPOD", 0}},
         false,
         false,
         vfk(16, 0, 0, 2, 0, 0, 0, 0),
         -5,
         -5},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, TFieldType>> fields;
        std::vector<TFieldValue> row;
        for (const auto& [n, v] : c.row) {
            fields.push_back({n, TFieldType::ftInteger});
            row.push_back(v);
        }
        TDataSet tab = Table(fields, row);
        TMapJmDbPolObj map;
        TestPolozekDataSet(tab, map);
        TGDSource owner("Qyd");
        // The fallback for rows without a KATUZE column.
        owner.SetAKatuze_Kod(600001);
        owner.POZEM_2_13 = c.keep213;
        TGdsDbLink l(&owner, 0, 0);
        // Starts with ones everywhere, so a field that the method failed to clear would show up,
        // also in the refused rows.
        TParCisVFKA ciV = vfk(1, 1, 1, 1, 1, 1, 1, 1);
        int32_t druhPoz = -5, vymera = -5;
        EXPECT_EQ(l.TabToCisVFKA(tab, map, ciV, druhPoz, vymera), c.ok) << c.name;
        EXPECT_EQ(ciV, c.ciV) << c.name;
        // The two plain outputs are compared only after a successful read; their start value of -5
        // shows that an absent column really writes 0.
        if (c.ok) {
            EXPECT_EQ(std::make_tuple(druhPoz, vymera), std::make_tuple(c.druhPoz, c.vymera)) << c.name;
        }

        TCentrIndex2 pp;
        // A refusal must leave the index at 77. This differs from TabToCisVFKA, which clears its
        // result before it reads. On success the index is the one made from the same parcel
        // number.
        pp.ind = 77;
        EXPECT_EQ(l.TabToCentrIndex2(tab, map, pp), c.ok) << c.name;
        EXPECT_EQ(pp, c.ok ? VfkAToCentrIndex(c.ciV) : [] {
            TCentrIndex2 u;
            u.ind = 77;
            return u;
        }()) << c.name;
    }
}

TEST_F(DbLinkTest, SetHideColHidesTheNamedColumnsOfAnOpenDataset) {
    TDataSet q = Table(
        {{"ID", TFieldType::ftInteger}, {"Nazev", TFieldType::ftString}, {"POZN", TFieldType::ftString}});
    // Column 0 is hidden by hand as a marker. A SetHideCol that does any work shows the columns
    // that are not named, so as long as this one stays hidden the call has left the dataset alone.
    q.SetFieldVisible(0, false);
    TGdsDbLink l(&src, 0, 0);
    l.SetHideCol(q);
    EXPECT_FALSE(q.FieldVisible(0)) << "nothing to hide: left alone";
    l.HideColN = {"NAZEV", "pozn"};
    q.Close();
    l.SetHideCol(q);
    q.Open();
    EXPECT_FALSE(q.FieldVisible(0)) << "closed: left alone";
    // Now both conditions hold, names to hide and an open dataset. "NAZEV" and "pozn" match
    // "Nazev" and "POZN" without regard to case, and the marker column becomes visible.
    l.SetHideCol(q);
    EXPECT_EQ(std::make_tuple(q.FieldVisible(0), q.FieldVisible(1), q.FieldVisible(2)),
              std::make_tuple(true, false, false));
    // The call must not leave the controls disabled, or views bound to the dataset would stop
    // following it.
    EXPECT_FALSE(q.ControlsDisabled());
}

TEST_F(DbLinkTest, TestPolozekDBFMapsTheTablesColumns) {
    test::TTestDir dir;
    const std::string file = dir.Path + "/par.dbf";
    // No record is written, since the mapping needs only the field names in the header. The
    // columns count from 0, so PARCIS is 2.
    platform::TDbfWriter w(
        {{"KATUZE", 'N', 6, 0}, {"PARSKUP", 'N', 2, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}}, 0);
    w.SaveToFile(file);
    TGdsDbLink l(&src, 0, 0);
    TMapJmDbPolObj map;
    EXPECT_TRUE(l.TestPolozekDBF(map, file));
    EXPECT_EQ(std::make_tuple(map.iPol[mp_KATUZE], map.iPol[mp_PARCIS]), std::make_tuple(0, 2));
    // A file that cannot be opened raises EDbfError; callers cannot expect a plain false for it.
    EXPECT_THROW(l.TestPolozekDBF(map, dir.Path + "/none.dbf"), platform::EDbfError);
}

} // namespace
} // namespace tarvo
