/*
 * Checks the base source through small fakes: type weights, creation and freeing, properties,
 * neutral base answers, the element walk and the mouse hooks. Tests that need a broker, views or a
 * main window use the SourceTest fixture, while many others work on a bare source that belongs to
 * no broker. CreateDS with a broker registers the source there, which gives the views already
 * present a parameter for it. Results are read from logs the fakes keep and from messages recorded
 * by the main window. Posted messages reach that window only after processPendingMessages, while
 * sent ones arrive at once, and several tests rely on that difference.
 */
#include "display/DgData.h"

#include "DisplayFakes.h"
#include "TestShell.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData_DbList.h"
#include "display/DgData_Dgx.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Forms.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// A kind of source with operations of its own, to see who meets them.
class TKindSource : public TFakeSource {
public:
    // The default 7 becomes the low byte of the combined weight, so a "Qyd" source is expected at
    // 100 * 256 + 7 = 25607.
    explicit TKindSource(uint8_t weight2 = 7) : TFakeSource("Qyd"), Weight2(weight2) {}
    uint8_t VahaSourceType2() override { return Weight2; }
    void AddGdv(TGDView* v) override { Added.push_back(v); }
    // Calls the base first so that DrawScale() still returns the new value, then logs it to show
    // that the call came through the virtual method.
    void SetDrawScale(double v) override {
        TGDSource::SetDrawScale(v);
        Scales.push_back(v);
    }
    void TypOdchylekChanged() override { ++ToleranceChanges; }
    // Copies the bound view and its canvas at the moment of the call, because RedrawSource binds
    // another view before the next one. The canvas is null when no view is bound.
    void ReDraw(bool canInterrupt) override {
        Redraws.push_back({CurrentView, canInterrupt, CurrentView ? CurrentView->WCan : nullptr});
    }

    struct TRedraw {
        TGDView* View;
        bool CanInterrupt;
        TCanvas* Canvas;
    };
    uint8_t Weight2;
    std::vector<TGDView*> Added;
    std::vector<double> Scales;
    int ToleranceChanges = 0;
    std::vector<TRedraw> Redraws;
};

// An info window that counts how often it is hidden.
class TCountingForm : public TGdsDbForm {
public:
    void Show() override {}
    void Hide() override { ++Hidden; }
    void RemoveFromOwner() override {}
    void Free() override {}
    int Hidden = 0;
};

// A link whose window is its own Form member, so hiding can be counted. The pointer is set in the
// constructor body, when Form has already been built.
class TRecordingLink : public TGdsDbLink {
public:
    TRecordingLink(TGDSource* s, uint16_t t, uint16_t d) : TGdsDbLink(s, t, d) { FDbForm = &Form; }
    // Members go before the base destructor runs, so leaving this call to the base would have it
    // meet a Form that is already destroyed.
    ~TRecordingLink() override { Destroy(); } // while the window is still there
    TCountingForm Form;
};

// Records of later work that the base never reads; the operations take them by reference only.
template <class T> T& Opaque() {
    // A static in a function template exists once for each T, so different types do not share the
    // buffer, and it lasts until the program ends, so the reference does not dangle.
    alignas(16) static unsigned char raw[256] = {};
    return *reinterpret_cast<T*>(raw);
}

// Holds the broker, the main window and any fake views. Sources are left to the test bodies, where
// they are freed before TearDown takes the broker away.
class SourceTest : public ::testing::Test {
protected:
    // The main window takes a reference to the broker, so the broker has to be built first.
    void SetUp() override {
        test::StartBroker();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
    }
    // Views go while the broker they were added to still exists, then the main window that refers
    // to it, then the broker itself. The controls stay until the fixture is destroyed, so no view
    // outlives its control.
    void TearDown() override {
        views.clear();
        main.reset();
        broker.reset();
        ResetProgramState();
    }
    // The returned reference stays valid when more views are added, because the vector holds
    // pointers and only those move when it grows.
    TFakeView& AddView() {
        controls.push_back(std::make_unique<TFakeControl>());
        views.push_back(std::make_unique<TFakeView>(controls.back().get()));
        broker->AddGDV(views.back().get());
        return *views.back();
    }
    // Delivers what is pending before forgetting it. Clearing first would let older posts arrive
    // later and be counted as results of the step under test.
    void Settle() {
        MessageBus().processPendingMessages();
        main->Messages.clear();
    }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::vector<std::unique_ptr<TFakeControl>> controls;
    std::vector<std::unique_ptr<TFakeView>> views;
};

// Type text and weights

TEST(SourceType, WeightsAndTheEditBit) {
    struct Case {
        const char* type;
        uint8_t weight;
        bool editBit;
    };
    // The weight depends on letter case but the edit bit does not: "Pom" weighs 255 and "pom" only
    // 100, yet both set the bit. In a text of two words the first one decides the weight here, so
    // "Bitmap Edit" weighs 50 although it also sets the bit. Empty text weighs 0.
    const Case cases[] = {
        {"Bitmap", 50, false},     {"Edit", 255, true},     {"Pom", 255, true},
        {"pom", 100, true},        {"edit", 100, true},     {"Qyd", 100, false},
        {"Bitmap Edit", 50, true}, {"Pom Edit", 255, true}, {"", 0, false},
    };
    for (const Case& c : cases) {
        TFakeSource s(c.type);
        EXPECT_EQ(s.VahaTypu1(), c.weight) << c.type;
        EXPECT_EQ(s.VahaTypu2(), 0) << c.type;
        EXPECT_EQ((s.DSFlag & DsfEditPom) != 0, c.editBit) << c.type;
    }
}

TEST(SourceType, TheEditBitIsNeverCleared) {
    TFakeSource s("Edit");
    // The weight follows the new text, from 255 down to 100, while the bit from the old text
    // remains.
    s.SetSourceType("Qyd");
    EXPECT_TRUE(s.DSFlag & DsfEditPom);
    EXPECT_EQ(s.VahaTypu1(), 100);
    // The combined weight is the type weight times 256 plus the kind's weight, here 100 * 256 + 0
    // = 25600.
    EXPECT_EQ(s.GetVaha1(), 100 * 256);
}

TEST_F(SourceTest, ANewTypeTextReachesTheListsTheViewsDrawFrom) {
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    // From here b draws from a's list but still owns a list of its own, so the two can hold
    // different weights for the same source.
    b.SetParView(&a);
    auto s = CreateDS<TKindSource>(broker.get());
    // Both flags are set by hand, so a flag found cleared later shows which view was told to sort
    // again.
    a.GDSSorted = b.GDSSorted = true;

    s->SetSourceType("Qyd");
    EXPECT_TRUE(a.GDSSorted && b.GDSSorted) << "the same text changes nothing";

    s->SetSourceType("Bitmap");
    // The weight falls from 25607 to 50 * 256 + 7 = 12807, which can change the source's place in
    // the list, so a has to sort again.
    EXPECT_EQ(a.Param(s.get())->Vaha_1, 50 * 256 + 7);
    EXPECT_FALSE(a.GDSSorted);
    EXPECT_TRUE(b.GDSSorted) << "b draws from a's list, which a already changed";
    EXPECT_EQ(b.Param(s.get())->Vaha_1, 100 * 256 + 7) << "b's own list is not the one it draws";
}

TEST(SourceName, TheShortNameDefaultsToTheFileName) {
    TFakeSource s;
    // The short name is the file name without folder and extension, and it is filled in only while
    // it is still empty.
    s.SetSourceName("/data/Parcely.qyd");
    EXPECT_EQ(s.SName(), "Parcely");
    s.SetSourceName("/data/Jine.qyd");
    EXPECT_EQ(s.SName(), "Parcely") << "a short name is kept";
    // The comparison covers the whole path and ignores letter case. It follows the current file
    // name, not the short name kept from the first one.
    EXPECT_TRUE(s.TestSourceName("/DATA/jine.QYD"));
    s.SetSourceName("/data/Čáry.dgn");
    EXPECT_TRUE(s.TestSourceName("/data/čÁRY.DGN")) << "Czech letters fold too";
}

// Creation

TEST_F(SourceTest, CreateDSRegistersTheFinishedSource) {
    TFakeView& v = AddView();
    // Drops whatever adding the view has posted, so that the count at the end covers the new
    // source alone.
    Settle();
    // Registration has to follow construction. During a base constructor virtual calls do not yet
    // reach TKindSource, so neither its AddGdv nor its weight 7 would show up.
    auto s = CreateDS<TKindSource>(broker.get());
    EXPECT_EQ(s->BRO(), broker.get());
    EXPECT_EQ(s->Added, (std::vector<TGDView*>{&v})) << "the view meets the kind's own AddGdv";
    EXPECT_EQ(v.Param(s.get())->Vaha_1, 100 * 256 + 7);
    EXPECT_EQ(s->AP, broker->AP);
    // The notice of the new source is posted, so the main window has nothing to show until the bus
    // is run.
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->WParams(GDM_GDSADDED), (std::vector<int64_t>{1}));
}

TEST_F(SourceTest, ASourceWithoutABrokerIsInNoView) {
    TFakeView& v = AddView();
    // The null broker leaves the source unregistered, and the 9 is passed on to the constructor of
    // the kind.
    auto s = CreateDS<TKindSource>(nullptr, 9);
    EXPECT_EQ(s->BRO(), nullptr);
    EXPECT_EQ(v.Param(s.get()), nullptr);
    EXPECT_TRUE(s->Added.empty());
    EXPECT_EQ(s->VahaTypu2(), 9) << "the weight comes from the kind";
    s->SetSourceType("Bitmap");
    EXPECT_EQ(s->VahaTypu1(), 50);
    const T2DTransf shift = T2DTransfShift(10, 20);
    // Setting the type or the transform must also work with no broker or view to tell. The point
    // (1, 2) shifted by (10, 20) gives (11, 22).
    s->SetTrKlic(shift);
    EXPECT_EQ(s->DPToRef({1, 2}), (TDPoint{11, 22}));
}

TEST(SourceCreation, StartValues) {
    TElemSource s;
    EXPECT_TRUE(s.Gds_RO());
    EXPECT_DOUBLE_EQ(s.GdsScale(), 1000);
    EXPECT_DOUBLE_EQ(s.DrawScale(), 1000);
    EXPECT_TRUE(s.Obloucky && s.CorrectEndLine && s.KontrolujZvrhlosti && s.BodyNaPrimce());
    EXPECT_DOUBLE_EQ(s.DpTestKrSR.RK, -1);
    EXPECT_EQ(s.PolyFillMode, -1);
    EXPECT_EQ(s.RequestedFillMode, ALTERNATE);
    EXPECT_FALSE(s.PrevMouseMoveHandler);
    EXPECT_TRUE(s.DbList && s.SelDef && s.BlObj);
    EXPECT_EQ(s.DbLink(), nullptr);
    // The transform and its inverse both start as the identity, with A11 and A22 at 1 and the rest
    // 0. That agrees with the scale 1 and rotation 0 checked below.
    for (const T2DTransf& t : {s.TrKlic(), s.TrKlicInv})
        EXPECT_EQ(std::make_tuple(t.A10, t.A11, t.A12, t.A20, t.A21, t.A22),
                  std::make_tuple(0.0, 1.0, 0.0, 0.0, 0.0, 1.0));
    EXPECT_DOUBLE_EQ(s.TrKlicQ, 1);
    EXPECT_DOUBLE_EQ(s.TrKlicRot, 0);
    EXPECT_EQ(s.GdsType(), gds_None);
}

// Destruction

TEST_F(SourceTest, FreeingANamedSourceTellsAllFormsBeforeLeavingTheBroker) {
    TFakeView& v = AddView();
    std::vector<std::string> log;
    auto s = CreateDS<TFakeSource>(broker.get());
    // Kept to identify the source after it is freed. From then on it serves only as a key for
    // lookups and is not dereferenced.
    TGDSource* raw = s.get();
    s->SetSourceName("/data/a.qyd");
    TFakeWindow grid, parcels;
    s->SetGridObj(&grid);
    s->FVybParCis = &parcels;
    // Shared with the test, so the link can still be examined after the source and its list are
    // gone.
    auto link = std::make_shared<TRecordingLink>(raw, 1, 2);
    s->SetDbLink(link);
    // Notes whether the source was still in the broker at the moment the message arrived, and adds
    // " other" if the message carried a different source. Forms need the source to be findable
    // while they let go of it.
    MessageBus().Register([&](TMessage& m) {
        if (m.Msg == GDM_GDSCLOSED)
            log.push_back(std::string("closed in broker ") + (broker->IndexOf(raw) >= 0 ? "yes" : "no") +
                          (std::any_cast<TGDSource*>(m.LParam) == raw ? "" : " other"));
    });
    Settle();

    // The bus is not run after this, so a message seen by the main window must have been sent
    // directly.
    s.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"closed in broker yes"}));
    EXPECT_EQ(main->Count(GDM_GDSCLOSED), 1u) << "sent, not posted";
    EXPECT_EQ(std::make_tuple(grid.Closed, parcels.Freed), std::make_tuple(1, 1));
    EXPECT_EQ(link->DbList, nullptr) << "the list is freed";
    EXPECT_EQ(broker->IndexOf(raw), -1);
    EXPECT_EQ(v.Param(raw), nullptr);
}

TEST_F(SourceTest, FreeingDuringShutdownSkipsTheFarewellAndTheWindows) {
    struct Case {
        const char* name;
        bool shutdown;
        size_t closedMessages;
        int windowCalls;
    };
    // An empty name suppresses only the closing message, and the windows are still dealt with.
    // Shutdown suppresses both, even for a named source.
    const Case cases[] = {
        {"named", false, 1, 1},
        {"", false, 0, 1},
        {"named", true, 0, 0},
    };
    for (const Case& c : cases) {
        auto s = CreateDS<TFakeSource>(broker.get());
        TGDSource* raw = s.get();
        s->SetSourceName(c.name);
        TFakeWindow grid, parcels;
        s->SetGridObj(&grid);
        s->FVybParCis = &parcels;
        // Empties the record in every round, so that the count belongs to the current case alone.
        Settle();
        FormsCtx().MainFormDestroying = c.shutdown;
        s.reset();
        // The flag belongs to the program, not to the source, so it is cleared at once and cannot
        // carry over into the next case.
        FormsCtx().MainFormDestroying = false;
        EXPECT_EQ(main->Count(GDM_GDSCLOSED), c.closedMessages) << c.name << c.shutdown;
        // There are two windows with one call each, so a case with windowCalls 1 expects a sum of
        // 2.
        EXPECT_EQ(grid.Closed + parcels.Freed, 2 * c.windowCalls) << c.name << c.shutdown;
        EXPECT_EQ(broker->IndexOf(raw), -1) << "it leaves the broker in every case";
    }
}

TEST_F(SourceTest, AFailingFormDoesNotStopTheFreeing) {
    auto s = CreateDS<TFakeSource>(broker.get());
    TGDSource* raw = s.get();
    s->SetSourceName("a");
    // The exception is thrown while the source is being destroyed. Destructors are noexcept by
    // default, so if it escaped from there the program would end. It must be caught on the way,
    // and the source must still leave the broker.
    MessageBus().Register([](TMessage& m) {
        if (m.Msg == GDM_GDSCLOSED)
            throw std::runtime_error("form failed");
    });
    s.reset();
    EXPECT_EQ(broker->IndexOf(raw), -1);
}

// Properties

TEST_F(SourceTest, CadastralAreaCodeIsPostedToTheMainWindow) {
    // The source has no broker, so the message reaches the main window through the message bus
    // alone.
    TFakeSource s;
    s.SetAKatuze_Kod(600016);
    EXPECT_EQ(s.AKatuze_Kod(), 600016);
    EXPECT_EQ(main->Count(GDM_KATUZE), 0u) << "posted";
    MessageBus().processPendingMessages();
    const auto& m = main->Last(GDM_KATUZE);
    EXPECT_EQ(m.WParam, 0);
    // any_cast throws unless the stored type is exactly int32_t, so this checks the type of the
    // payload as well as its value.
    EXPECT_EQ(std::any_cast<int32_t>(m.LParam), 600016);
}

TEST(SourceProperties, GridWindowIsClosedWhenReplaced) {
    struct Case {
        const char* name;
        bool oldHandle;
        bool replaceBySame;
        int closed;
    };
    // The old window is closed only if it has a handle and really is being replaced. Setting the
    // same window again must leave it open.
    const Case cases[] = {
        {"with a window", true, false, 1},
        {"without a window", false, false, 0},
        {"the same window", true, true, 0},
    };
    for (const Case& c : cases) {
        TFakeSource s;
        TFakeWindow old(c.oldHandle), other;
        s.SetGridObj(&old);
        s.SetGridObj(c.replaceBySame ? &old : &other);
        EXPECT_EQ(old.Closed, c.closed) << c.name;
        EXPECT_EQ(s.GridObj(), c.replaceBySame ? &old : &other) << c.name;
        // The two windows are declared after s and are destroyed before it. Without this line the
        // source would be freed while still pointing to a dead window.
        s.SetGridObj(nullptr);
    }
}

TEST_F(SourceTest, ScaleToleranceAndSwitches) {
    auto s = CreateDS<TKindSource>(nullptr);
    // One call sets both scales, and the draw scale goes through the virtual setter, so a kind
    // that overrides it learns of the change.
    s->SetGdsScale(500);
    EXPECT_DOUBLE_EQ(s->GdsScale(), 500);
    EXPECT_DOUBLE_EQ(s->DrawScale(), 500);
    EXPECT_EQ(s->Scales, (std::vector<double>{500})) << "through the kind's SetDrawScale";
    s->SetTypOdchylek(3);
    EXPECT_EQ(s->TypOdchylek(), 3);
    EXPECT_EQ(s->ToleranceChanges, 1);
    s->SetDsfNoSnap(true);
    // Looks at the flag word itself, so the property and the bits in DSFlag are shown to agree.
    EXPECT_EQ(s->DSFlag & DsfNoSnap, DsfNoSnap);
    EXPECT_TRUE(s->DsfNoSnap());
    s->SetDsfNoSnap(false);
    EXPECT_FALSE(s->DsfNoSnap());
    s->SetGds_RO(false);
    s->SetMapID(12);
    EXPECT_FALSE(s->Gds_RO());
    EXPECT_EQ(s->MapID(), 12);
}

TEST_F(SourceTest, FeatureCallbackReinitialisesEveryViewsParameter) {
    TFakeView& a = AddView();
    AddView();
    auto s = CreateDS<TFakeSource>(broker.get());
    std::vector<std::string> calls;
    // Builds a callback that logs its name, the type number it was given and the view concerned.
    // The source was just added, so its parameter is the last entry of a's list, and any other
    // parameter is taken to be b's.
    auto tell = [&](const char* who) {
        return [&calls, who, &a](TGdsVParam* p, int32_t typ) {
            calls.push_back(who + std::to_string(typ) + (p == a.GDSV.back().get() ? "a" : "b"));
        };
    };
    s->SetFeatProc(nullptr);
    EXPECT_TRUE(calls.empty()) << "nothing to tell";
    s->SetFeatProc(tell("one"));
    EXPECT_EQ(calls, (std::vector<std::string>{"one0a", "one0b"}));
    calls.clear();
    // Replacing a callback handles one view at a time: the old callback is called with 2, then the
    // new one with 0, before the next view follows. Setting the first callback gives only the 0
    // calls, and setting null gives only the 2 calls.
    s->SetFeatProc(tell("two"));
    EXPECT_EQ(calls, (std::vector<std::string>{"one2a", "two0a", "one2b", "two0b"}));
    calls.clear();
    s->SetFeatProc(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"two2a", "two2b"}));
}

TEST(SourceProperties, ParameterCallback) {
    TFakeSource s;
    // With no callback set the answer is false. Otherwise the source and both numbers are handed
    // on and the callback's own answer comes back.
    EXPECT_FALSE(s.SetGdsParam(1, 2));
    std::vector<std::tuple<TGDSource*, int32_t, int32_t>> got;
    s.SetGdsPar = [&](TGDSource* g, int32_t p1, int32_t p2) {
        got.push_back({g, p1, p2});
        return true;
    };
    EXPECT_TRUE(s.SetGdsParam(3, 4));
    EXPECT_EQ(got, (std::vector<std::tuple<TGDSource*, int32_t, int32_t>>{{&s, 3, 4}}));
}

TEST(SourceProperties, DatabaseLinks) {
    TFakeSource s;
    s.HideInfoDbf(); // no link: nothing
    auto a = std::make_shared<TRecordingLink>(&s, 1, 5);
    auto b = std::make_shared<TRecordingLink>(&s, 2, 6);
    s.SetDbLink(a);
    s.SetDbLink(b);
    EXPECT_EQ(s.DbLink(), b.get());
    // Setting a link that is already in the list moves only the current position, so three calls
    // leave two links in the list.
    s.SetDbLink(a);
    EXPECT_EQ(s.DbLink(), a.get()) << "a link already there only becomes current";
    EXPECT_EQ(s.DbList->Count(), 2);
    EXPECT_EQ(a->DbList, s.DbList.get());
    s.HideInfoDbf();
    // Only the window of the current link is hidden, so b, which is in the list but not current,
    // keeps its count at 0.
    EXPECT_EQ(std::make_tuple(a->Form.Hidden, b->Form.Hidden), std::make_tuple(1, 0));
    // The current link is reached through the list, so without a list DbLink must answer null and
    // HideInfoDbf must do nothing.
    s.DbList.reset();
    EXPECT_EQ(s.DbLink(), nullptr);
    s.HideInfoDbf();
}

TEST(SourceProperties, ParameterFileIsMadeOnFirstUse) {
    TFakeSource s;
    // The first call answers null and the second returns the object, so a caller has to be ready
    // for null. Having the object does not mean a file was loaded, which DgxLoaded reports
    // separately.
    EXPECT_EQ(s.DgxObj(), nullptr);
    EXPECT_FALSE(s.DgxLoaded()) << "no file has been read";
    TDgxObject* first = s.DgxObj();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner(), &s);
    EXPECT_FALSE(s.DgxLoaded());
    EXPECT_EQ(s.DgxObj(), first) << "kept while it tries again";
    s.ReloadDgx();
    EXPECT_NE(s.DgxObj(), nullptr);
    s.SetBodyNaPrimce(false);
    EXPECT_FALSE(s.BodyNaPrimce());
}

// Base answers

TEST(SourceBase, AbstractOperationsRaise) {
    TFakeSource s;
    const TObjSelect oi{};
    EXPECT_THROW(s.GetFirstElemPrim(), EAbstractError);
    EXPECT_THROW(s.GetNextElemPrim(), EAbstractError);
    EXPECT_THROW(s.GetSelObj(oi), EAbstractError);
    EXPECT_THROW(s.CompSelObj(oi, oi), EAbstractError);
    EXPECT_THROW(s.RedrawElemMode_ID(1, 0, false), EAbstractError);
    EXPECT_THROW(s.GetFirstElem(), EAbstractError);
}

TEST(SourceBase, ASourceWithoutASearchFindsNothing) {
    TFakeSource s;
    // The qualified name calls the base version directly, without virtual dispatch, so an override
    // in the fake cannot affect the result.
    EXPECT_EQ(s.TGDSource::FindNearest({0, 0}, 0, 1, {}), 0);
    TBlizObj bl;
    TBlizkeGds found;
    s.TGDSource::InPolyl_ID(1, Opaque<THledRec>(), bl, &found, {});
    EXPECT_EQ(found.nBlizObj, 0);
}

TEST(SourceBase, TextAnswersNameTheFile) {
    TFakeSource s;
    s.SetSourceName("/data/Mapa.qyd");
    const TObjSelect oi{};
    // The outputs start with values other than the expected ones, so the zeros below prove that
    // the call wrote them.
    double a = 5, b = 6;
    TXYpolType t = IsGpu;
    EXPECT_EQ(s.SelObjInfo(oi), "Mapa.qyd");
    EXPECT_EQ(s.HledObjInfo(oi), "/data/Mapa.qyd");
    // Length and area answers begin with the full path, and the Czech text after it says that the
    // measure is not implemented. SelObjInfo gives only the file name.
    EXPECT_EQ(s.LengthObj(oi, a, b, t), "/data/Mapa.qyd Délka = není implementováno");
    EXPECT_EQ(std::make_tuple(a, b, t), std::make_tuple(0.0, 0.0, noXYpol));
    struct Case {
        int32_t typ;
        const char* text;
    };
    // Type 0 returns empty text, but the outputs must be reset all the same, so they are filled
    // again before each case.
    for (const Case& c : {Case{1, "/data/Mapa.qyd Plocha = není implementováno"}, Case{0, ""}}) {
        a = b = 5;
        t = IsGpu;
        EXPECT_EQ(s.AreaObj(oi, c.typ, a, b, t), c.text);
        EXPECT_EQ(std::make_tuple(a, b, t), std::make_tuple(0.0, 0.0, noXYpol)) << c.typ;
    }
    EXPECT_EQ(s.TextSelObj(oi), "");
    EXPECT_EQ(s.GdsCbToStr(nullptr), "");
    EXPECT_EQ(s.GdsCbToStrK(nullptr), "");
    EXPECT_EQ(s.FObjGetElemText(nullptr), "");
}

TEST(SourceBase, NeutralAnswers) {
    TFakeSource s;
    const TObjSelect oi{};
    TDbSelRec1A& sel = Opaque<TDbSelRec1A>();
    EXPECT_EQ(s.VarDrawTyp(nullptr, 2), 2);
    EXPECT_EQ(s.ZobrazKnCuzak(oi), -9999);
    EXPECT_EQ(s.GetUserVzor(), 0);
    EXPECT_EQ(s.UserFind(nullptr, nullptr, "x"), 0);
    EXPECT_EQ(s.CountEnt(), 0);
    EXPECT_EQ(s.VahaCatID(), 0);
    EXPECT_EQ(s.GotoElInd(3), nullptr);
    EXPECT_TRUE(s.TestDrawing());
    void* elem = nullptr;
    TDPoint p;
    double sm = 0;
    // Collects the refusals so that one loop can check them. The null with a cast selects which
    // GetMsLink overload is called.
    const bool falses[] = {
        s.SetDhdr(nullptr, true),
        s.TestIsPossible(1),
        s.StartEditElem(oi),
        s.SmerBlizkyBod(oi, p, sm),
        s.ClearSelection(),
        s.FirstSelectCentr(elem),
        s.NextSelectCentr(elem),
        s.SetSelection(nullptr, elSelect),
        s.SelectObject(oi, elSwapSelect),
        s.FenceSelectObject(nullptr, elSelect),
        s.SetVisible(nullptr, true),
        s.GetMsLink(static_cast<const TDbLinkMRec*>(nullptr), sel),
        s.GetMsLink(Opaque<TDbLinkRec>(), 1, 2, sel, 3),
        s.GetMsLink(TCentrIndex2{}, sel),
        s.StartDbEntity(nullptr, 1, 2),
        s.LoadLvlFromSvg(Opaque<TViewSaveGdsRec>(), Opaque<TGdsVParam>(), nullptr),
        s.SaveLvlToSvg(Opaque<TViewSaveGdsRec>(), Opaque<TGdsVParam>(), nullptr),
    };
    // The index printed on failure counts from 0 in the order of the list above, so 3 stands for
    // SmerBlizkyBod.
    for (size_t i = 0; i < std::size(falses); ++i)
        EXPECT_FALSE(falses[i]) << i;

    // The count and the list are filled beforehand to show that the call clears both. The list may
    // also be null, as the second call shows.
    int32_t n = 5;
    std::vector<std::string> kinds{"a"};
    EXPECT_EQ(s.VybParCisSumDbArea(n, &kinds), 0);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(kinds.empty());
    n = 5;
    EXPECT_EQ(s.VybParCisSumDbArea(n, nullptr), 0);
    TDPoint p0, p1, p2;
    n = 5;
    EXPECT_FALSE(s.GetSnapEdi(1, n, p0, p1, p2));
    EXPECT_EQ(n, 0);
}

TEST(SourceBase, VertexDataOfTheBaseIsAnEmptyPoint) {
    TFakeSource s;
    // The fields start with values that differ from the empty ones, which tells a field that was
    // cleared from one that was left alone.
    TSelObjVert_2 v;
    v.PID = 9;
    v.Z = 3;
    v.StatQ = 4;
    v.exN.cbN = TCisloBoduKM::Of(TCisloBoduK{5, {1, 2, 3}, 4});
    s.SelObjVertData(TBlizObj{}, Opaque<THledRec>(), v, nullptr);
    EXPECT_EQ(v.PID, 0);
    EXPECT_EQ(v.Z, 0);
    // An empty point number has -1 as its number and zeros elsewhere, so 0 alone does not mark it
    // as empty.
    EXPECT_EQ(v.exN.cbN.c12(), (TCisloBoduK{-1, {0, 0, 0}, 0}));
    EXPECT_EQ(v.StatQ, 4) << "the rest stays";
}

// Element walk

TEST(SourceWalk, ConditionSkipsDotsAndBoxedElementsOutsideTheWorkRectUnlessTheViewFitsAll) {
    TElemSource s;
    s.Add(20, {5, 5, 5, 5});     // 0: a dot inside
    s.Add(20, {500, 5, 500, 5}); // 1: a dot outside
    s.Add(16, {500, 5, 600, 9}); // 2: a polyline outside
    s.Add(20, {-3, 5, -3, 5});   // 3: a dot outside
    s.Add(1, {-50, 5, 50, 6});   // 4: a line across
    s.Add(21, {30, 5, 30, 5});   // 5: a text whose letters may reach into the view
    s.Add(16, {9, 9, 8, 8});     // 6: a polyline without a valid box
    s.Add(30, {30, 30, 40, 40}); // 7: a complex element, boxed by its parts
    s.Add(1, {13, 0, 20, 4});    // 8: a line outside
    struct Case {
        const char* name;
        bool view, fitAll;
        std::vector<int> walked;
    };
    TFakeControl ctl;
    TFakeView v(&ctl);
    // The clip rectangle grows by 2 on each side, to -2 .. 12. The dot at -3 and the line starting
    // at 13 therefore fall out, while the line from -50 to 50 crosses the rectangle and stays. The
    // text at 30, the polyline with the reversed box and the complex element are walked although
    // they do not touch the rectangle, because their boxes do not prove them invisible.
    v.SetClipRect({0, 0, 10, 10});
    const Case cases[] = {
        {"fits all", true, true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"does not fit", true, false, {0, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // The transform and the fit flag are set before SetView, so that anything derived when the
        // view is bound uses the values of this case.
        v.WorldToCan = T2DTransf();
        v.FFitAll = c.fitAll;
        s.SetView(&v);
        std::vector<int> walked;
        for (TEntita* e = s.GetFirstElem(); e; e = s.GetNextElem())
            walked.push_back(s.Index(e));
        EXPECT_EQ(walked, c.walked) << c.name;
        // A finished walk leaves no current element, and Condition must then answer false instead
        // of examining one.
        EXPECT_EQ(s.CurrentElem, nullptr);
        EXPECT_FALSE(s.Condition()) << "no element";
    }
}

TEST(SourceWalk, DotsOnTheBorderOfTheWorkRectCount) {
    TElemSource s;
    TFakeControl ctl;
    TFakeView v(&ctl);
    v.SetClipRect({0, 0, 10, 10}); // grown by 2: -2 .. 12
    v.WorldToCan = T2DTransf();
    s.SetView(&v);
    // The border itself counts, with a small tolerance: 1e-9 beyond 12 is still inside, while 1e-7
    // beyond is not.
    for (double x : {-2.0, 12.0 + 1e-9, 12.0 + 1e-7})
        s.Add(20, {x, 0, x, 0});
    std::vector<int> walked;
    for (TEntita* e = s.GetFirstElem(); e; e = s.GetNextElem())
        walked.push_back(s.Index(e));
    EXPECT_EQ(walked, (std::vector<int>{0, 1}));
}

TEST(SourceWalk, ExtentsOfTheValidBoxesThroughTrKlic) {
    TElemSource s;
    TDRect r = s.TGDSource::GetExtents();
    // With no elements the box is reversed, its left side greater than its right, so a caller can
    // tell it from a real one.
    EXPECT_GT(r.X1, r.X2) << "empty";
    s.Add(16, {1, 2, 3, 4});
    s.Add(16, {9, 9, 8, 8}); // not valid
    s.Add(20, {-5, 7, -5, 7});
    // The two valid boxes join to (-5, 2) .. (3, 7), and the shift by (100, 200) gives (95, 202)
    // .. (103, 207). The reversed box would have stretched the right and upper sides to 9 had it
    // been counted.
    s.SetTrKlic(T2DTransfShift(100, 200));
    r = s.TGDSource::GetExtents();
    EXPECT_EQ(std::make_tuple(r.X1, r.Y1, r.X2, r.Y2), std::make_tuple(95.0, 202.0, 103.0, 207.0));
}

TEST_F(SourceTest, RedrawSourceBindsEveryViewAndDrawsOnItsCanvas) {
    TRecordingCanvas ca, cb;
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    a.Can = &ca;
    b.Can = &cb;
    auto s = CreateDS<TKindSource>(broker.get());
    // Each view is bound in turn with its own canvas as the working one, and the log kept by the
    // source shows the pair that was active during each call.
    s->RedrawSource();
    ASSERT_EQ(s->Redraws.size(), 2u);
    EXPECT_EQ(std::make_tuple(s->Redraws[0].View, s->Redraws[0].Canvas, s->Redraws[0].CanInterrupt),
              std::make_tuple(static_cast<TGDView*>(&a), static_cast<TCanvas*>(&ca), true));
    EXPECT_EQ(std::make_tuple(s->Redraws[1].View, s->Redraws[1].Canvas),
              std::make_tuple(static_cast<TGDView*>(&b), static_cast<TCanvas*>(&cb)));

    auto loose = CreateDS<TKindSource>(nullptr);
    loose->RedrawSource();
    EXPECT_TRUE(loose->Redraws.empty());
    // The source leaves the broker but still belongs to s, so it can be asked to redraw afterwards
    // and must find no view.
    broker->DelGDS(s.get(), false);
    s->Redraws.clear();
    s->RedrawSource();
    EXPECT_TRUE(s->Redraws.empty()) << "a source that left the broker is not drawn";
}

// Pointer-move hooks

TEST_F(SourceTest, MouseMoveHooksChain) {
    std::vector<std::string> log;
    broker->WatchMessage = [&](TEventRec& e) { log.push_back("shell" + std::to_string(e.ev)); };
    auto s = CreateDS<TFakeSource>(broker.get());
    TGDSource* raw = s.get();
    // Setting the handler takes over the broker's hook and saves the one found there.
    // DefaultMouseMoveHandler passes the event on to the saved hook, so the source logs first and
    // the shell second. Without that call the shell would not hear of the move.
    s->SetMouseMoveHandler([&log, raw](TEventRec& e) {
        log.push_back("source" + std::to_string(e.ev));
        raw->DefaultMouseMoveHandler(e);
    });
    broker->RegisterMessage(GDM_MOUSEMOVE, 1, 2, {}, mbLeft, {1, 2}, nullptr, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"source1124", "shell1124"}));

    TFakeSource loose;
    TEventRec e;
    loose.DefaultMouseMoveHandler(e); // nothing saved: nothing called
    loose.SetMouseMoveHandler([&](TEventRec&) { log.push_back("loose"); });
    EXPECT_FALSE(loose.PrevMouseMoveHandler) << "without a broker there is no hook to take";
}

} // namespace
