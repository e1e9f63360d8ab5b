/*
 * Drives the paper editor of the print wizard without a window on the screen: the tests place
 * windows and text fields in millimetres, send pointer positions, numbers and texts to
 * TPrnPapEdit, and read the outcome from the wizard object it edits. The two share the choice:
 * seVyrez and seText in the editor go with actLogPg and actTextPg in the wizard, while actPg holds
 * the item under the pointer. A drag is Hover, MouseDown, MouseMove and MouseUp, in that order.
 * Window 0 is the paper itself, and choosing it turns the pointer to the text fields.
 */
#include "printing/PrnFrP_.h"
#include "printing/PrnWiz_.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DContexts.h"
#include "foundation/DMath.h" // RoundToPow10
#include "foundation/FlagScope.h"
#include "foundation/JxDevInf.h"
#include "foundation/DStream.h"
#include "platform/Exception.h"
#include "platform/Print.h"
#include "platform/testsupport/FakePrinter.h"
#include "printing/tests/TestPrinter.h"
#include "printing/tests/CursorRecorder.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::TCursorRecorder;

// One millimetre of paper a panel pixel; a printer of 10 pixels a millimetre with a left margin of 4.2
// and a top margin of 3 mm.
class PrnFrP : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        platform::SetPrinter(&printer);
        BindMainPomPort(&pom);
        broker = std::make_unique<TGDBroker>();
        CreateSpomGlob(*broker);
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->ShowAt({1000, 2000}, 0, 0.001);
        wiz = std::make_unique<TPrnWizObj>(nullptr);
        wiz->spGDVA = view.get();
        test::GiveTestPrinter(*wiz);
        wiz->PanPapScale = 1;
        ed = std::make_unique<TPrnPapEdit>(*wiz);
        // 25.4 pixels an inch is one pixel a millimetre; PanPapScale multiplies that, so with 1
        // the pointer positions and the offsets are the same numbers.
        ed->ScreenPPI = 25.4;
        ed->AddWindow(); // the paper page
    }
    void TearDown() override {
        // Taken down from the user to the used: the editor works on the wizard, the wizard holds a
        // plain pointer to the view, and the view goes while the broker it was added to still
        // lives.
        ed.reset();
        wiz.reset();
        FreeGdv(std::move(view));
        broker.reset();
        // The printer and the port are members of the fixture, so the global bindings must be
        // cleared before they are destroyed.
        platform::SetPrinter(nullptr);
        BindMainPomPort(nullptr);
        ResetProgramState();
    }

    // Writes the members directly, past the position fields, so x and y count from the corner of
    // the printable area and not from the sheet's edge.
    static void Place(TPrnPg_& item, double x, double y, double w, double h) {
        item.XOfset = x;
        item.YOfset = y;
        item.XWidth = w;
        item.YHeight = h;
    }
    // AddWindow chooses the window it adds, so actLogPg is the one to place. The list holds its
    // pages by pointer, so the reference stays good when further windows are added.
    TLogPg& Window(double x, double y, double w, double h) {
        ed->AddWindow();
        Place(*wiz->actLogPg, x, y, w, h);
        return *wiz->actLogPg;
    }
    TTextPg& Text(double x, double y, double w, double h) {
        ed->AddText();
        Place(*wiz->actTextPg, x, y, w, h);
        return *wiz->actTextPg;
    }

    test::TFakePrinter printer{2400, 3285, 300};
    test::TFakeControl control{true, 400, 300};
    TCursorRecorder pom;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TPrnWizObj> wiz;
    std::unique_ptr<TPrnPapEdit> ed;
};

TEST_F(PrnFrP, ThePointerPicksTheSmallestItemAndTiesByTheListOrder) {
    struct Box {
        double x, y, w, h;
    };
    struct Case {
        const char* what;
        bool texts;
        std::vector<Box> items;
        platform::TPoint at;
        int32_t picked; // the index in its list; the list's length for none
    };
    // Windows count from the paper page at index 0, text fields from the first field: the first
    // item placed is 1 as a window and 0 as a text. With one item, no hit is therefore 2 or 1. A
    // window at 10 that is 50 wide covers the pixels 10 to 59, so 60 misses it.
    const Case cases[] = {
        {"equal windows: the later", false, {{10, 10, 50, 40}, {20, 20, 50, 40}}, {30, 30}, 2},
        {"a small window in a large one", false, {{10, 10, 100, 100}, {20, 20, 10, 10}}, {25, 25}, 2},
        {"a large window over a small one", false, {{20, 20, 10, 10}, {10, 10, 100, 100}}, {25, 25}, 1},
        {"the right edge is outside", false, {{10, 10, 50, 40}}, {60, 30}, 2},
        {"the left and top edges are inside", false, {{10, 10, 50, 40}}, {10, 10}, 1},
        {"empty paper", false, {{10, 10, 50, 40}}, {150, 200}, 2},
        {"equal text fields: the earlier", true, {{10, 10, 50, 40}, {20, 20, 50, 40}}, {30, 30}, 0},
        {"a small text field in a large one", true, {{20, 20, 10, 10}, {10, 10, 100, 100}}, {25, 25}, 0},
        {"a large text field over a small one", true, {{10, 10, 100, 100}, {20, 20, 10, 10}}, {25, 25}, 1},
        {"no text field under the pointer", true, {{10, 10, 50, 40}}, {5, 5}, 1},
    };
    for (const Case& c : cases) {
        ed->ClearAllPage();
        // The two helpers return different types; the casts to void make the conditional valid.
        for (const Box& b : c.items)
            c.texts ? (void)Text(b.x, b.y, b.w, b.h) : (void)Window(b.x, b.y, b.w, b.h);
        // The chosen window decides which list the pointer searches: the text fields for number 0,
        // the windows for a higher one.
        if (c.texts)
            ed->ChooseWindow(0);
        const bool move = ed->Hover(c.at);
        EXPECT_EQ(wiz->actPg, c.picked) << c.what;
        const auto count = int32_t(c.texts ? wiz->TextsList.size() : wiz->PagesList.size());
        EXPECT_EQ(move, c.picked < count) << c.what;
        EXPECT_EQ(ed->MouseDown(c.at), c.picked < count) << c.what << ": a drag only on an item";
        // Ends the drag that a hit has begun, so the next case starts without one.
        ed->MouseUp();
    }
}

TEST_F(PrnFrP, EmptyPaperOfTheTextLayerChoosesNoField) {
    Text(10, 10, 50, 40);
    ed->ChooseWindow(0);
    EXPECT_FALSE(ed->Hover({100, 100}));
    EXPECT_FALSE(ed->MouseDown({100, 100}));
    // actPg counts from 0 and seText from 1. The two ones here differ in meaning: one past the
    // only field, so no hit, and the first field, still chosen.
    EXPECT_EQ(wiz->actPg, 1);
    EXPECT_EQ(ed->seText, 1) << "the field chosen before stays";
}

TEST_F(PrnFrP, DraggingMovesByWholeMillimetresAndMarksAMovedWindowOnly) {
    struct Case {
        platform::TPoint to;
        bool staysFilled;
    };
    for (const Case& c : {Case{{30, 30}, true}, Case{{31, 30}, false}, Case{{30, 32}, false}}) {
        // The windows of earlier passes stay on the paper, but of equal windows the pointer takes
        // the later, so the press gets the one just added.
        TLogPg& w = Window(10, 10, 50, 40);
        w.SetMFIsFill(true);
        ASSERT_TRUE(ed->Hover({30, 30}));
        ASSERT_TRUE(ed->MouseDown({30, 30}));
        EXPECT_EQ(wiz->actLogPg, &w);
        const auto step = ed->MouseMove(c.to);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->Before, (platform::TRect{10, 10, 60, 50})) << "the start is marked";
        // The point taken hold of keeps its distance from the corner: pressed at 30 on a window at
        // 10, a move to 31 puts the left edge at 11.
        EXPECT_EQ(step->After.Left, 10 + c.to.X - 30);
        EXPECT_FALSE(step->TextField);
        EXPECT_TRUE(ed->MouseUp());
        EXPECT_EQ(w.MFIsFill(), c.staysFilled) << c.to.X << " " << c.to.Y;
        EXPECT_FALSE(ed->MouseMove({0, 0})) << "no drag after the release";
    }

    // A step removes the outline of the step before.
    ed->ClearAllPage();
    TLogPg& w = Window(10, 10, 50, 40);
    w.SetIsFrame(true);
    ed->Hover({20, 20});
    ed->MouseDown({20, 20});
    ed->MouseMove({25, 20});
    const auto second = ed->MouseMove({25, 27});
    EXPECT_EQ(second->Before, (platform::TRect{15, 10, 65, 50}));
    EXPECT_EQ(second->After, (platform::TRect{15, 17, 65, 57}));
    EXPECT_TRUE(second->Solid);
    ed->MouseUp();
    EXPECT_DOUBLE_EQ(w.XOfset, 15);
    EXPECT_DOUBLE_EQ(w.YOfset, 17);

    // Half a pixel a millimetre: fractions of a millimetre are kept.
    wiz->PanPapScale = 2;
    // At scale 2 the window at 15, 17 begins at pixel 30, 34, so the pointer at 31, 35 is inside
    // it. A move of one pixel is then half a millimetre, and 15 becomes 15.5.
    ed->Hover({31, 35});
    ed->MouseDown({31, 35});
    ed->MouseMove({32, 35});
    ed->MouseUp();
    EXPECT_DOUBLE_EQ(w.XOfset, 15.5);
}

TEST_F(PrnFrP, AMapSheetWindowIsChosenButNotDragged) {
    Window(10, 10, 50, 40).SetIsMapl(true);
    // Added last and so chosen, which lets the press below be seen to change the choice from 2 to
    // 1 even though it starts no drag.
    Window(100, 100, 20, 20);
    ASSERT_TRUE(ed->Hover({30, 30}));
    EXPECT_FALSE(ed->MouseDown({30, 30}));
    EXPECT_EQ(ed->seVyrez, 1);
    EXPECT_EQ(wiz->ActPgNum(), 1);
    EXPECT_FALSE(ed->MouseMove({40, 40}));
    EXPECT_DOUBLE_EQ(wiz->actLogPg->XOfset, 10);
}

TEST_F(PrnFrP, ATextFieldDragsBlueAndIsChosen) {
    Text(10, 10, 50, 40);
    TTextPg& second = Text(100, 100, 20, 20);
    ed->ChooseWindow(0);
    ed->Hover({105, 105});
    ASSERT_TRUE(ed->MouseDown({105, 105}));
    EXPECT_EQ(ed->seText, 2);
    EXPECT_EQ(wiz->actTextPg, &second);
    const auto step = ed->MouseMove({106, 105});
    EXPECT_TRUE(step->TextField);
    EXPECT_FALSE(step->Solid) << "dotted without a frame";
    ed->MouseUp();
    EXPECT_DOUBLE_EQ(second.XOfset, 101);
}

TEST_F(PrnFrP, ChoosingAndDeletingWindows) {
    ed->ChooseWindow(5);
    EXPECT_EQ(ed->seVyrez, 0) << "only window 0";
    // The caption names the layer the button leads to, not the one shown: graphics while the paper
    // is chosen, texts while a window is.
    EXPECT_EQ(ed->TxGrCaption, "&Grafika >");
    EXPECT_FALSE(ed->DelWindowEnabled);
    EXPECT_FALSE(wiz->NastavOkno);
    for (int i = 0; i < 4; ++i)
        Window(10 * i, 0, 10, 10);
    EXPECT_EQ(ed->seVyrez, 4);
    EXPECT_EQ(ed->seVyrezMax, 4);
    EXPECT_EQ(ed->EditorPage, 1);
    EXPECT_TRUE(wiz->NastavOkno);
    EXPECT_EQ(ed->TxGrCaption, "&Texty >");

    // Index 3 is window number 3, since the paper is at 0. Deleting number 2 moves this window
    // down to 2, where the choice stays; deleting the last one, by then number 3, steps the choice
    // back to 2 and so to this window again.
    TLogPg* third = wiz->PagesList[3].get();
    ed->ChooseWindow(2);
    ed->DeleteWindow();
    EXPECT_EQ(ed->seVyrez, 2) << "a middle one: the next at its number";
    EXPECT_EQ(wiz->actLogPg, third);
    ed->ChooseWindow(3);
    ed->DeleteWindow();
    EXPECT_EQ(ed->seVyrez, 2) << "the last one: the one before";
    EXPECT_EQ(ed->seVyrezMax, 2);
    EXPECT_EQ(wiz->actLogPg, third);

    // Emptied so that the list holds just what the toggle sends: the cursor kept in OldCur has to
    // reach the port once.
    pom.Cursors.clear();
    wiz->OldCur = 17;
    ed->ToggleTextGraphics();
    EXPECT_EQ(wiz->ActPgNum(), 0);
    EXPECT_EQ(ed->EditorPage, 0);
    EXPECT_EQ(pom.Cursors, std::vector<platform::TCursor>{17}) << "the map's cursor back";
    ed->DeleteWindow();
    EXPECT_EQ(wiz->PagesList.size(), 3u) << "the paper page stays";
    // From the paper the toggle goes to window 1, not back to window 2, which was chosen before.
    ed->ToggleTextGraphics();
    EXPECT_EQ(wiz->ActPgNum(), 1);

    Text(0, 0, 5, 5);
    ed->ClearAllPage();
    EXPECT_EQ(wiz->PagesList.size(), 1u);
    EXPECT_TRUE(wiz->TextsList.empty());
    EXPECT_EQ(ed->seText, 0);
    EXPECT_EQ(ed->seVyrezMax, 0);
    // The active page must move to the paper, since the window it pointed to is gone from the
    // list.
    EXPECT_EQ(wiz->actLogPg, wiz->PagesList[0].get());
}

TEST_F(PrnFrP, TheTextSpinnerRestsOnAField) {
    ed->ChooseText(1);
    EXPECT_EQ(ed->seText, 0) << "no field";
    EXPECT_FALSE(ed->TextEnabled);
    TTextPg& first = Text(0, 0, 5, 5);
    // Field numbers begin at 1, so 0 is lifted to 1 as long as there is a field; 0 is left to mean
    // that there is none.
    ed->ChooseText(0);
    EXPECT_EQ(ed->seText, 1);
    EXPECT_EQ(wiz->actTextPg, &first);
    EXPECT_TRUE(ed->TextEnabled);

    Text(0, 0, 5, 5);
    TTextPg& third = Text(0, 0, 5, 5);
    ed->ChooseText(2);
    ed->DeleteText();
    EXPECT_EQ(ed->seText, 2) << "the next one at its number";
    EXPECT_EQ(wiz->actTextPg, &third);
    ed->DeleteText();
    EXPECT_EQ(ed->seText, 1) << "the last one: the one before";
    ed->DeleteText();
    EXPECT_EQ(ed->seText, 0);
    // The window list keeps its paper page, but the text list can run empty, so code that uses
    // actTextPg has to reckon with null.
    EXPECT_EQ(wiz->actTextPg, nullptr);
    EXPECT_FALSE(ed->TextEnabled);
}

TEST_F(PrnFrP, PositionFieldsStoreAboveTheMarginAndIgnoreNoNumbers) {
    TLogPg& w = Window(10, 10, 50, 40);
    struct Case {
        TWindowField field;
        const char* text;
        std::optional<double> shown;
        double TPrnPg_::*member;
        double stored;
    };
    // Typed positions count from the sheet's edge, stored ones from the printable area: 14,2 less
    // the margin of 4.2 stores 10. A 2 lies within the margin, so it is shown as 4.2 and stored as
    // 0. Comma and point both work as the decimal sign. Sizes have no margin in them, so 75.5 is
    // stored as typed.
    const Case cases[] = {
        {TWindowField::OdsazL, "2", 4.2, &TPrnPg_::XOfset, 0},
        {TWindowField::OdsazL, "14,2", 14.2, &TPrnPg_::XOfset, 10},
        {TWindowField::OdsazL, "abc", std::nullopt, &TPrnPg_::XOfset, 10},
        {TWindowField::OdsazL, "", std::nullopt, &TPrnPg_::XOfset, 10},
        {TWindowField::OdsazH, "1", 3.0, &TPrnPg_::YOfset, 0},
        {TWindowField::Sirka, "75.5", 75.5, &TPrnPg_::XWidth, 75.5},
        {TWindowField::Vyska, "x", std::nullopt, &TPrnPg_::YHeight, 40},
    };
    for (const Case& c : cases) {
        // The rows share one window, so the unreadable texts must find the 10 stored by the row
        // before them. The mark is set anew in each row to show that a number clears it and other
        // text does not.
        w.SetMFIsFill(true);
        const auto shown = ed->WindowFieldLeft(c.field, c.text);
        // -1 stands for no value on either side; it cannot be mistaken for a result, as the
        // expected numbers are all positive.
        EXPECT_NEAR(shown.value_or(-1), c.shown.value_or(-1), 1e-9) << c.text;
        EXPECT_NEAR(w.*c.member, c.stored, 1e-9) << c.text;
        EXPECT_EQ(w.MFIsFill(), !c.shown) << c.text;
    }

    TTextPg& t = Text(20, 20, 10, 10);
    // The flag picks the axis: false is the left offset with its margin of 4.2, true the top with
    // 3, so 13 is stored as 10.
    EXPECT_NEAR(*ed->TextFieldLeft(false, "2.0"), 4.2, 1e-9);
    EXPECT_DOUBLE_EQ(t.XOfset, 0);
    EXPECT_NEAR(*ed->TextFieldLeft(true, "13"), 13, 1e-9);
    EXPECT_NEAR(t.YOfset, 10, 1e-9);
    const TTextEditors e = ed->TextEditors();
    EXPECT_NEAR(e.Left, 4.2, 1e-9);
    EXPECT_NEAR(e.Top, 13, 1e-9);
}

TEST_F(PrnFrP, TheRotationStepsAroundAFullTurn) {
    struct Case {
        double value;
        int32_t key;
        bool modifier;
        std::optional<double> result;
    };
    // Key 38 adds and 40 subtracts, by 1 or with the modifier by 10; 37 gives no result. A full
    // turn is 400, and a step that reaches or passes it in either direction ends at 0 without
    // carrying the rest over: 395 and 10 give 0, not 5.
    const Case cases[] = {
        {399, 38, false, 0},   {-399, 40, false, 0}, {398, 38, false, 399}, {395, 38, true, 0},
        {12.5, 40, true, 2.5}, {10, 37, false, {}},  {-390, 40, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TPrnPapEdit::RotationKey(c.value, c.key, c.modifier), c.result) << c.value << " " << c.key;

    TLogPg& w = Window(10, 10, 50, 40);
    ed->SetRotation(100);
    EXPECT_NEAR(w.VRotation, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(ed->WindowEditors().Rota, 100, 1e-9);
}

TEST_F(PrnFrP, AScaleThatIsNoIntegerIsRefusedAndKept) {
    TLogPg& w = Window(10, 10, 50, 40);
    ed->SetScaleText("2500");
    EXPECT_EQ(ed->WindowEditors().Meritko, 2500);
    try {
        ed->SetScaleText("25x");
        ADD_FAILURE() << "no conversion error";
    } catch (const platform::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'25x' is not a valid integer value");
    }
    // The conversion fails before anything is stored, so both copies of the scale keep their
    // value: the window's as a ratio, the wizard's as the number below it.
    EXPECT_DOUBLE_EQ(w.VScale, 1.0 / 2500);
    EXPECT_EQ(wiz->FVScale, 2500);
}

TEST_F(PrnFrP, AlignmentPlacesTheFieldInTheAvailableArea) {
    TTextPg& t = Text(20, 20, 40, 30);
    struct Case {
        platform::TPoint cell;
        double x, y;
    };
    const double W = wiz->AvailWidth, H = wiz->AvailHeight;
    // On each axis cell 0 is the start, 1 the middle and 2 the end. The offset is a share of the
    // free space, the area less the field: none, half or all of it. Cell {2, 1} puts the 40 by 30
    // field at W - 40 and (H - 30) / 2.
    for (const Case& c :
         {Case{{2, 1}, W - 40, (H - 30) / 2}, Case{{0, 2}, 0, H - 30}, Case{{1, 0}, (W - 40) / 2, 0}}) {
        ed->ZarovnejText(c.cell);
        EXPECT_DOUBLE_EQ(t.XOfset, c.x) << c.cell.X << " " << c.cell.Y;
        EXPECT_DOUBLE_EQ(t.YOfset, c.y) << c.cell.X << " " << c.cell.Y;
        EXPECT_EQ(t.Align, c.cell);
    }
    // With true this call both marks the field as aligned and places it at once.
    ed->SetTextAlign(true, {2, 2});
    EXPECT_TRUE(t.IsAlign());
    EXPECT_DOUBLE_EQ(t.XOfset, W - 40);
    EXPECT_EQ(ed->TextEditors().Cell, (platform::TPoint{2, 2}));
}

TEST_F(PrnFrP, FillingTheControlsWritesNothingBack) {
    TLogPg& w = Window(10, 10, 50, 40);
    TTextPg& t = Text(20, 20, 40, 30);
    w.SetMFIsFill(true);
    // Comparing the whole saved composition catches a write to whatever is saved, without a list
    // of members to keep up to date.
    const std::string before = test::SavedComposition(*wiz);
    {
        // Setting a control from code can fire its change handler. While Update is set, the calls
        // below must therefore store nothing, or loading the controls would count as an edit.
        const TFlagScope filling(ed->Update);
        ed->Prizpusobit(true);
        ed->SetHeadFoot(false, true);
        ed->SetWindowFrame(true, true);
        ed->SetWindowTransp(false);
        EXPECT_FALSE(ed->WindowFieldLeft(TWindowField::OdsazL, "20"));
        ed->SetRotation(50);
        ed->SetScaleText("500");
        ed->SetTextAlign(true, {1, 1});
        ed->SetTextFrame(true);
        EXPECT_FALSE(ed->TextFieldLeft(false, "30"));
    }
    EXPECT_TRUE(w.MFIsFill());
    EXPECT_FALSE(t.IsAlign());
    EXPECT_EQ(test::SavedComposition(*wiz), before);
}

TEST_F(PrnFrP, FittingAWindowAndItsEditors) {
    TLogPg& w = Window(10, 10, 50, 40);
    std::vector<int32_t> rendered;
    ed->RenderHeadFoot = [&](int32_t kam) { rendered.push_back(kam); };
    w.SetIsFooting(true);
    ed->Prizpusobit(true);
    EXPECT_TRUE(w.IsAllPage());
    // The width runs from the window's own offset to the right end of the available area.
    EXPECT_DOUBLE_EQ(w.XWidth, wiz->AvailWidth - w.XOfset);
    EXPECT_EQ(rendered, std::vector<int32_t>{2});
    const TWindowEditors e = ed->WindowEditors();
    EXPECT_TRUE(e.Prizpusobit);
    EXPECT_TRUE(e.Zapati);
    EXPECT_DOUBLE_EQ(e.OdsazL, w.XOfset + wiz->MinPgLeft);
    EXPECT_EQ(e.Meritko, 1000);
    // A fitted window has a computed place, so the position fields are locked while the other
    // editors stay open.
    EXPECT_FALSE(ed->PovolEditoryOkna(!e.Prizpusobit).Position);
    EXPECT_TRUE(ed->PovolEditoryOkna(!e.Prizpusobit).Others);

    // The flag is already on here, so a call that acted just on a change of the flag would leave
    // the 30.
    w.XWidth = 30;
    ed->Prizpusobit(true);
    EXPECT_DOUBLE_EQ(w.XWidth, wiz->AvailWidth - w.XOfset) << "a checked box fits anew";
    ed->Prizpusobit(false);
    EXPECT_FALSE(w.IsAllPage());
    w.SetIsMapl(true);
    ed->Prizpusobit(true);
    EXPECT_FALSE(w.IsAllPage()) << "a map-sheet window is never fitted";
    // A map-sheet window of fixed size still takes a typed position, though it cannot be dragged;
    // its size and the other editors are locked.
    w.SetIsFixSize(true);
    const TWindowEnables en = ed->PovolEditoryOkna(true);
    EXPECT_TRUE(en.Position);
    EXPECT_FALSE(en.Size);
    EXPECT_FALSE(en.Others);
}

TEST_F(PrnFrP, TheFrameOfAWindowShowsOnTheMapAndNotForThePaper) {
    TLogPg& w = Window(10, 10, 50, 40);
    w.VFlags = 0x0030;
    // Filling the editors also passes the window on: its flags go to the view and its SubView to
    // the page transformation.
    ed->NastavEditory();
    EXPECT_EQ(view->VFlag, 0x0030);
    EXPECT_EQ(wiz->PrnWin->PageTransf().A11, w.SubView.A11);
    ed->ChooseWindow(0);
    EXPECT_EQ(view->VFlag, 0x0030) << "the paper page leaves the view";
}

TEST_F(PrnFrP, AMapSheetFrameBecomesTwoWindowsOnlyWhenConfirmed) {
    Window(10, 10, 50, 40);
    TMapFrameChoice c;
    // The extents lie crosswise to the paper: the span from -180 to 0 gives the width of 180
    // expected below, the span from 0 to 250 the height.
    c.Extents = {0, -180, 250, 0};
    c.Scale = 2000;
    c.CentrMapy = {-740000, -1050000};
    c.FLT = {30.04, 25.0};
    c.FSirka = 150.04;
    c.FVyska = 100.0;
    const std::string before = test::SavedComposition(*wiz);
    EXPECT_FALSE(ed->VlozMapl(c)) << "Storno";
    EXPECT_EQ(test::SavedComposition(*wiz), before);

    // Stav carries the dialog's answer; as constructed it means not confirmed, and the call above
    // returned false and changed nothing.
    c.Stav = 1;
    ASSERT_TRUE(ed->VlozMapl(c));
    // The paper and the new pair, three and not four: the window placed at the start does not
    // remain beside them.
    ASSERT_EQ(wiz->PagesList.size(), 3u);
    const TLogPg& map = *wiz->PagesList[1];
    const TLogPg& frame = *wiz->PagesList[2];
    EXPECT_TRUE(map.IsMapl());
    EXPECT_TRUE(map.IsFixSize());
    EXPECT_TRUE(map.IsLoc());
    EXPECT_FALSE(map.MFIsFill());
    EXPECT_DOUBLE_EQ(map.XWidth, 150.0) << "one decimal";
    // The margin is taken off twice and added once, with the rounding in between: 30.04 less 8.4
    // is 21.64, rounded 21.6, and with 4.2 it is 25.8.
    EXPECT_NEAR(map.XOfset, RoundToPow10(-1, 30.04 - 2 * 4.2) + 4.2, 1e-9);
    EXPECT_DOUBLE_EQ(map.VScale, 1.0 / 2000);
    EXPECT_NEAR(wiz->PrnFWidth, 180 + 4.2, 1e-9) << "the frame's width on paper and the left margin";
    EXPECT_NEAR(wiz->PrnFHeight, 250 + 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(map.YHeight, 100.0);
    EXPECT_NEAR(map.YOfset, RoundToPow10(-1, 25.0 - 2 * 3.0) + 3.0, 1e-9);
    EXPECT_TRUE(frame.IsRam());
    EXPECT_TRUE(frame.IsFixSize());
    EXPECT_TRUE(frame.IsLoc());
    EXPECT_EQ(wiz->actLogPg, &frame);
    for (double TPrnPg_::*f : {&TPrnPg_::XOfset, &TPrnPg_::YOfset, &TPrnPg_::XWidth, &TPrnPg_::YHeight})
        EXPECT_DOUBLE_EQ(frame.*f, map.*f);
    EXPECT_DOUBLE_EQ(frame.VScale, map.VScale);
    // Compared byte for byte, because the frame has to carry the same transformation as its map
    // and not one merely close to it.
    EXPECT_EQ(std::memcmp(&frame.SubView, &map.SubView, sizeof map.SubView), 0);
    EXPECT_DOUBLE_EQ(map.SubView.A10, -740000) << "about the sheet's centre";
    EXPECT_DOUBLE_EQ(map.SubView.A20, -1050000);
    EXPECT_DOUBLE_EQ(wiz->oxy.X, -740000);
    EXPECT_EQ(wiz->FVScale, 2000);
}

TEST_F(PrnFrP, AMapSheetScaleOutsideTheScaleBoxLeavesTheScale) {
    for (int32_t scale : {3000, 0}) {
        ed->ClearAllPage();
        TLogPg& w = Window(10, 10, 50, 40);
        // Noted as a value, because after the insertion index 1 holds the map and the window w no
        // longer stands beside it.
        const double before = w.VScale;
        const int32_t inForce = wiz->FVScale;
        TMapFrameChoice c;
        c.Stav = 1;
        c.Extents = {0, -180, 250, 0};
        c.Scale = scale;
        c.FSirka = 150;
        c.FVyska = 100;
        ASSERT_TRUE(ed->VlozMapl(c)) << scale;
        EXPECT_DOUBLE_EQ(wiz->PagesList[1]->VScale, before) << scale << ": no item of the box";
        EXPECT_EQ(wiz->FVScale, inForce) << scale;
        // 1 / 0 is not finite, so a scale of 0 that had been accepted and passed on would show in
        // the next window.
        ed->AddWindow();
        EXPECT_TRUE(std::isfinite(wiz->actLogPg->VScale) && wiz->actLogPg->VScale > 0)
            << scale << ": a new window";
    }
}

TEST(PrnFrPLayout, TheSheetIsCentredAndTheAreaSitsAtItsMargins) {
    TDeviceParam1 pa{};
    pa.XPixelsPerInchNom = pa.YPixelsPerInchNom = 254;
    pa.FWIDTH = 2100;
    pa.FHEIGHT = 2970;
    pa.PageWidth = 2000;
    pa.PageHeight = 2800;
    pa.OLeft = 40;
    pa.OTop = 60;
    const TPaperLayout l = PaperLayout(pa, 300, 302);
    EXPECT_NEAR(l.Sheet.Height(), 300, 1) << "the height limits: 302 pixels less 2";
    EXPECT_NEAR(l.Sheet.Width(), 300 * 2100 / 2970.0, 1);
    // Equal gaps on both sides make Left + Right the panel's width; the one pixel allows for an
    // odd remainder.
    EXPECT_LE(std::abs(l.Sheet.Left + l.Sheet.Right - 300), 1) << "centred";
    EXPECT_LE(std::abs(l.Sheet.Top + l.Sheet.Bottom - 302), 1);
    EXPECT_NEAR(l.K, 299.0 / (2970 / 254.0), 1e-9) << "3 pixels less";
    // K is panel pixels for an inch of paper, here 299 / 11.69 or about 25.57. Printer pixels go
    // through inches to the panel and are cut, not rounded: 40 give 4.03 and so 4, 60 give 6.04
    // and so 6, and the height of 2800 gives 281.9 and so 281.
    EXPECT_EQ(l.Area.Left, l.Sheet.Left + int32_t(l.K * 40 / 254));
    EXPECT_EQ(l.Area.Top, l.Sheet.Top + int32_t(l.K * 60 / 254));
    EXPECT_EQ(l.Area.Height(), int32_t(2800 * l.K / 254));

    // The resolution is a divisor, so a zero must be caught first; one axis without it is enough
    // to give up the layout.
    pa.XPixelsPerInchNom = 0;
    EXPECT_EQ(PaperLayout(pa, 300, 302).K, 0) << "no resolution: nothing laid out";
    EXPECT_EQ(PaperLayout(pa, 300, 302).Area, platform::TRect{});
}

TEST_F(PrnFrP, DraggingAMapSheetFrameCarriesItsMapAlong) {
    Window(10, 10, 50, 40);
    TMapFrameChoice c;
    c.Stav = 1;
    c.Extents = {0, -180, 250, 0};
    c.Scale = 2000;
    c.FLT = {30, 25};
    c.FSirka = 60;
    c.FVyska = 40;
    ASSERT_TRUE(ed->VlozMapl(c));
    TLogPg& map = *wiz->PagesList[1];
    const TLogPg& frame = *wiz->PagesList[2];
    // Insertion leaves the map unfilled, so the mark is set by hand to let the drag be seen to
    // clear it.
    map.SetMFIsFill(true);
    // The frame begins at 25.8 from the left, so 5 more, cut to whole pixels, is 30 and well
    // within its width of 60.
    const platform::TPoint at{int32_t(frame.XOfset + 5), int32_t(frame.YOfset + 5)};
    ASSERT_TRUE(ed->Hover(at));
    ASSERT_EQ(wiz->actPg, 2) << "the frame lies over its map: the later window";
    ASSERT_TRUE(ed->MouseDown(at));
    ed->MouseMove({at.X + 7, at.Y + 3});
    ed->MouseUp();
    // Map and frame must go on covering each other, and the map cannot be dragged itself, so it
    // has to follow its frame.
    EXPECT_DOUBLE_EQ(map.XOfset, frame.XOfset);
    EXPECT_DOUBLE_EQ(map.YOfset, frame.YOfset);
    EXPECT_FALSE(map.MFIsFill());
}

TEST_F(PrnFrP, TheHeadingOfThePaperTakesItsHeightFromTheMap) {
    TLogPg& paper = *wiz->PagesList[0];
    paper.HeadingHeight = 15;
    paper.FootingHeight = 10;
    ed->ChooseWindow(0);
    // The first flag picks the heading (false) or the footing (true), the second turns it on or
    // off. Each takes its own height from the 280, so removing the heading gives back its 15 and
    // leaves the footing's 10 taken.
    ed->SetHeadFoot(false, true);
    EXPECT_DOUBLE_EQ(wiz->AvailHeight, 280 - 15);
    ed->SetHeadFoot(true, true);
    EXPECT_DOUBLE_EQ(wiz->AvailHeight, 280 - 15 - 10);
    ed->SetHeadFoot(false, false);
    EXPECT_DOUBLE_EQ(wiz->AvailHeight, 280 - 10);
}

TEST_F(PrnFrP, ALayerChangeForgetsTheItemUnderThePointer) {
    Window(100, 100, 20, 20);
    Text(10, 10, 50, 40);
    ed->ChooseWindow(0);
    ASSERT_TRUE(ed->Hover({30, 30})) << "over the text field";
    ed->ToggleTextGraphics(); // to window 1 by the keyboard, the pointer still
    EXPECT_FALSE(ed->MoveCursor);
    // The hover left 0, the index of the field, but among the windows 0 is the paper page. The
    // index must not outlive the change of list, so it becomes 2, the length of the window list.
    EXPECT_EQ(wiz->actPg, 2) << "no window under the pointer";
    EXPECT_FALSE(ed->MouseDown({30, 30})) << "a press on empty paper starts no drag";
    EXPECT_EQ(wiz->ActPgNum(), 1);
    EXPECT_FALSE(ed->MouseMove({40, 40}));
    EXPECT_DOUBLE_EQ(wiz->TextsList[0]->XOfset, 10);
}

} // namespace
} // namespace tarvo
