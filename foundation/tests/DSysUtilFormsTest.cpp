/*
 * Checks the form, text and device helpers without opening a window. A fake form, a fixed screen,
 * a fixed text measurer and a table of device capabilities stand in for the real ones, so expected
 * results can be worked out by hand. Placement data travels from the fake form into an in-memory
 * settings file and back, and the form's fields show which calls were made. The fixture installs
 * the screen before each test and resets the program state afterwards; tests that bind a measurer
 * or register on the message bus undo that themselves.
 */
#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Forms.h"
#include "foundation/JxDevInf.h"
#include "platform/DeviceCaps.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tarvo;
using platform::TPosition;
using platform::TRect;
using platform::TWindowPlacement;
using platform::TWindowState;

namespace {

// A form without widgets: every call is recorded in plain fields.
class TFakeForm : public TPlacementTarget {
public:
    // Holds what the last SetPlacement passed in, or what a test preset for writing.
    TWindowPlacement Placement;
    bool PlacementSet = false;
    // 300 wide and 200 high at (10, 20); the size-only and location-only expectations are built on
    // these numbers.
    TRect Bounds{10, 20, 310, 220};
    TWindowState State = TWindowState::wsNormal;
    // Keeps the apply flag of the last SetWindowState, to tell a state that was merely noted from
    // one put into effect.
    bool StateApplied = false;
    bool IsVisible = true, MainForm = false, AnyMainForm = true, MDIChild = false, MDIFrame = false;
    bool AppMinimized = false, MinimizeAsked = false, FDesigning = false;
    bool DesigningDuringPositionChange = false;
    TPosition Pos = TPosition::poDesigned;
    int Repaints = 0;
    platform::TWindowText LastText;

    // The normal position is taken from Bounds, so a test that moves the form need not keep
    // Placement in step.
    TWindowPlacement GetPlacement() const override {
        TWindowPlacement p = Placement;
        p.rcNormalPosition = Bounds;
        return p;
    }
    void SetPlacement(const TWindowPlacement& p) override {
        Placement = p;
        Bounds = p.rcNormalPosition;
        PlacementSet = true;
    }
    TRect BoundsRect() const override { return Bounds; }
    void SetBounds(const TRect& r) override { Bounds = r; }
    TWindowState WindowState() const override { return State; }
    void SetWindowState(TWindowState s, bool apply) override { State = s, StateApplied = apply; }
    bool Visible() const override { return IsVisible; }
    TPosition Position() const override { return Pos; }
    // Notes whether the form was in designing mode at the moment of the change; FDesigning itself
    // is back to its old value by the time a test can look.
    void SetPosition(TPosition p) override { Pos = p, DesigningDuringPositionChange = FDesigning; }
    bool Designing() const override { return FDesigning; }
    void SetDesigning(bool d) override { FDesigning = d; }
    bool IsMainForm() const override { return MainForm; }
    bool HasMainForm() const override { return AnyMainForm; }
    bool IsMDIChild() const override { return MDIChild; }
    bool IsMDIFrame() const override { return MDIFrame; }
    bool ApplicationMinimized() const override { return AppMinimized; }
    void MinimizeApplication() override { MinimizeAsked = true; }
    void Repaint() override { ++Repaints; }
    void DrawWindowText(const platform::TWindowText& t) override { LastText = t; }
};

class FormsTest : public ::testing::Test {
protected:
    // Registered by address and read through it, so a test may change its size, resolution,
    // monitors or forms at any time.
    platform::TFixedScreen screen;
    // No file name: the settings live in memory only.
    platform::TMemIniFile ini{""};

    void SetUp() override { platform::SetScreen(&screen); }
    void TearDown() override { ResetProgramState(); }
};

} // namespace

TEST_F(FormsTest, PlacementIsWrittenUnderSuffixedAndPlainKeys) {
    TFakeForm f;
    // A minimised MDI child is the case for which Flags 1 is expected, while ShowCmd keeps the
    // value from the placement.
    f.MDIChild = true;
    f.State = TWindowState::wsMinimized;
    f.Placement.ptMaxPosition = {-8, -8};
    f.Placement.showCmd = 1;
    WriteFormPlacement(f, ini, "Mapa");
    // Each position is stored twice, once under a key with the desktop size and once under the
    // plain key. MinMaxPos holds the minimised point followed by the maximised one.
    const std::map<std::string, std::string> want{
        {"Flags", "1"},
        {"ShowCmd", "1"},
        {"PixelsPerInch", "96"},
        {"MinMaxPos(1920x1080)", "0,0,-8,-8"},
        {"MinMaxPos", "0,0,-8,-8"},
        {"NormPos(1920x1080)", "10,20,310,220"},
        {"NormPos", "10,20,310,220"},
    };
    // The default "?" makes a missing key differ from an empty value.
    for (const auto& [key, value] : want)
        EXPECT_EQ(ini.ReadString("Mapa", key, "?"), value) << key;

    TFakeForm main;
    main.MainForm = true;
    // For the main form a minimised application decides: ShowCmd becomes 2, though the form's own
    // window state is normal.
    main.AppMinimized = true;
    WriteFormPlacement(main, ini, "Hlavni");
    EXPECT_EQ(ini.ReadInteger("Hlavni", "ShowCmd", 0), 2);
}

TEST_F(FormsTest, PlacementAtAnotherResolutionIsIgnoredButTheStateIsRestored) {
    // The screen has 96 pixels per inch, so a position stored at 120 would have the wrong scale
    // and is dropped. The show command does not depend on scale and still counts.
    ini.WriteInteger("F", "PixelsPerInch", 120);
    ini.WriteInteger("F", "ShowCmd", 3);
    ini.WriteString("F", "NormPos", "100,100,500,400");
    TFakeForm f;
    ReadFormPlacement(f, ini, "F", {fpState, fpSize, fpLocation});
    EXPECT_FALSE(f.PlacementSet);
    EXPECT_EQ(f.Bounds, (TRect{10, 20, 310, 220}));
    EXPECT_EQ(f.State, TWindowState::wsMaximized);
    EXPECT_TRUE(f.StateApplied);
    EXPECT_EQ(f.Repaints, 1);
}

TEST_F(FormsTest, MissingSuffixedKeyFallsBackToThePlainKey) {
    // Written on a 3840 x 1080 desktop, read on a single 1920 x 1080 screen.
    ini.WriteString("F", "NormPos(3840x1080)", "2000,50,2400,350");
    // Blanks separate the four numbers here, where the writer uses commas; both must be readable.
    ini.WriteString("F", "NormPos", "200 50 600 350");
    ini.WriteInteger("F", "PixelsPerInch", 96);
    TFakeForm f;
    f.Pos = TPosition::poScreenCenter;
    ReadFormPlacement(f, ini, "F", {fpSize, fpLocation});
    EXPECT_TRUE(f.PlacementSet);
    EXPECT_EQ(f.Bounds, (TRect{200, 50, 600, 350}));
    // A centred form would lose the restored place, so Position has to become poDesigned.
    EXPECT_EQ(f.Pos, TPosition::poDesigned);
    // Position must be changed while the form is in designing mode, and the mode switched back
    // afterwards.
    EXPECT_TRUE(f.DesigningDuringPositionChange);
    EXPECT_FALSE(f.FDesigning) << "designing state restored";

    ini.WriteString("F", "NormPos(1920x1080)", "300,60,700,360");
    ReadFormPlacement(f, ini, "F", {fpSize, fpLocation});
    EXPECT_EQ(f.Bounds, (TRect{300, 60, 700, 360})) << "the suffixed key first";
}

TEST_F(FormsTest, SizeOnlyAndLocationOnlyAndActiveControlOnly) {
    // 400 wide and 300 high at (100, 100). No PixelsPerInch is stored, and its absence does not
    // block the position.
    ini.WriteString("F", "NormPos", "100,100,500,400");
    TFakeForm f;
    f.Pos = TPosition::poDefault;
    ReadFormPlacement(f, ini, "F", {fpSize});
    // 10 + 400 = 410 and 20 + 300 = 320.
    EXPECT_EQ(f.Bounds, (TRect{10, 20, 410, 320})) << "the stored size at the form's place";
    // The size is now fixed but the place is still left to the system, hence the "position only"
    // default; the location-only case below is the mirror image.
    EXPECT_EQ(f.Pos, TPosition::poDefaultPosOnly);

    TFakeForm g;
    g.Pos = TPosition::poDefault;
    ReadFormPlacement(g, ini, "F", {fpLocation});
    EXPECT_EQ(g.Bounds, (TRect{100, 100, 400, 300})) << "the stored place with the form's size";
    EXPECT_EQ(g.Pos, TPosition::poDefaultSizeOnly);

    TFakeForm h;
    // Asking for the active control alone must touch neither placement nor state, so there is no
    // repaint either.
    ReadFormPlacement(h, ini, "F", {fpActiveControl});
    EXPECT_FALSE(h.PlacementSet);
    EXPECT_EQ(h.Repaints, 0);

    TFakeForm none;
    ReadFormPlacement(none, ini, "Missing", {fpSize, fpLocation});
    EXPECT_FALSE(none.PlacementSet) << "no data found";
}

TEST_F(FormsTest, ShowCommandsMapToStates) {
    struct Case {
        int32_t showCmd;
        bool mainForm, mdiChild;
        TWindowState state;
        bool applied, minimizeAsked;
    };
    // 2 on a main form minimises the whole application and leaves the form itself normal. 3 on an
    // MDI child sets the state without applying it. 0 counts as normal.
    const Case cases[] = {
        {1, false, false, TWindowState::wsNormal, true, false},
        {9, false, false, TWindowState::wsNormal, true, false},
        {7, false, false, TWindowState::wsMinimized, true, false},
        {3, false, true, TWindowState::wsMaximized, false, false},
        {2, true, false, TWindowState::wsNormal, true, true},
        {0, false, false, TWindowState::wsNormal, true, false},
    };
    for (const auto& c : cases) {
        // A fresh settings object for each case, so no show command carries over.
        platform::TMemIniFile cmd("");
        cmd.WriteInteger("F", "ShowCmd", c.showCmd);
        TFakeForm f;
        f.MainForm = c.mainForm;
        f.MDIChild = c.mdiChild;
        // Starting from maximised, a normal or minimised result must really have been set.
        f.State = TWindowState::wsMaximized;
        ReadFormPlacement(f, cmd, "F", {fpState});
        EXPECT_EQ(f.State, c.state) << c.showCmd;
        EXPECT_EQ(f.StateApplied, c.applied) << c.showCmd;
        EXPECT_EQ(f.MinimizeAsked, c.minimizeAsked) << c.showCmd;
        // One repaint follows a restored state, but none when the application is being minimised.
        EXPECT_EQ(f.Repaints, c.minimizeAsked ? 0 : 1) << c.showCmd;
    }
    // Nothing is stored under "None", so the maximised state comes from the default for a main MDI
    // frame.
    TFakeForm frame;
    frame.MainForm = frame.MDIFrame = true;
    ReadFormPlacement(frame, ini, "None", {fpState});
    EXPECT_EQ(frame.State, TWindowState::wsMaximized) << "an MDI main frame opens maximised";
}

TEST_F(FormsTest, ArrangeMovesFormsAndStoredPositionsBackOnScreen) {
    TFakeForm right, left, fine;
    // On the 1920 pixel wide screen this form lies wholly to the right: 2000 - 1920 = 80 gives its
    // new left edge, and the size stays.
    right.Bounds = {2000, 100, 2400, 400};
    // Wholly to the left, so it goes to the edge at 0 with its width of 800 kept.
    left.Bounds = {-900, 100, -100, 400};
    // Partly visible forms are left alone, even where they stick out at the left and at the
    // bottom.
    fine.Bounds = {-50, 1000, 750, 1300};
    screen.FForms = {&right, &left, &fine};
    // Off screen both ways: 2000 - 1920 = 80 and 1200 - 1080 = 120. The corrected rectangle goes
    // under both the suffixed and the plain key.
    ini.WriteString("A", "NormPos(1920x1080)", "2000,1200,2400,1500");
    ini.WriteString("B", "NormPos", "100,100,200,200");
    // An unreadable suffixed value is passed over for the plain one; 1950 becomes 30, and the
    // result replaces the bad text.
    ini.WriteString("C", "NormPos(1920x1080)", "bad");
    ini.WriteString("C", "NormPos", "1950,10,2000,60");
    ArrangeFormsOnScreen(ini);
    EXPECT_EQ(right.Bounds, (TRect{80, 100, 480, 400}));
    EXPECT_EQ(left.Bounds, (TRect{0, 100, 800, 400}));
    EXPECT_EQ(fine.Bounds, (TRect{-50, 1000, 750, 1300}));
    EXPECT_EQ(ini.ReadString("A", "NormPos(1920x1080)", ""), "80,120,480,420");
    EXPECT_EQ(ini.ReadString("A", "NormPos", ""), "80,120,480,420");
    // A position that is already on screen is not rewritten, so no suffixed key appears.
    EXPECT_EQ(ini.ReadString("B", "NormPos(1920x1080)", "untouched"), "untouched");
    EXPECT_EQ(ini.ReadString("C", "NormPos(1920x1080)", ""), "30,10,80,60");
}

TEST_F(FormsTest, PlaceFormOnMonitorKeepsTheFormInTheNearestWorkArea) {
    // Each entry is the full monitor followed by its work area. The first loses 40 pixels at the
    // bottom, and the second starts at x = 1920 and is less high.
    screen.FMonitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
                        {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}}};
    struct Case {
        platform::TPoint p;
        TRect result;
    };
    // The form keeps 2 pixels from the edges of the work area: at x = 1800 it would end at 2200,
    // so it moves to 1920 - 2 - 400 = 1518. The point (2000, 5000) is about 3920 below and 80
    // beside the first monitor but about 3976 below the second, so the first is nearer.
    const Case cases[] = {
        {{1800, 100}, {1518, 100, 1918, 400}},   {{100, 900}, {100, 738, 500, 1038}},
        {{-300, 10}, {2, 10, 402, 310}},         {{3000, 10}, {2798, 10, 3198, 310}},
        {{3000, 1100}, {2798, 722, 3198, 1022}}, {{2000, 5000}, {1518, 738, 1918, 1038}},
    };
    for (const auto& c : cases) {
        TFakeForm f;
        f.Bounds = {0, 0, 400, 300};
        PlaceFormOnMonitor(f, c.p);
        EXPECT_EQ(f.Bounds, c.result) << c.p.X << "," << c.p.Y;
    }
}

TEST_F(FormsTest, FitSizeInRect) {
    struct Case {
        int32_t w, h;
        bool stretch, proportional, center;
        TRect r;
    };
    // 100 x 50 stretched in proportion grows four times to 400 x 200, and centring puts its top at
    // (400 - 200) / 2 = 100. Without stretch a picture is never enlarged, but in proportion it may
    // shrink: 800 x 100 becomes 400 x 50. Stretch alone fills the whole square.
    const Case cases[] = {
        {100, 50, false, true, false, {0, 0, 100, 50}},      {100, 50, true, true, false, {0, 0, 400, 200}},
        {100, 50, true, true, true, {0, 100, 400, 300}},     {50, 100, true, true, true, {100, 0, 300, 400}},
        {800, 100, false, true, false, {0, 0, 400, 50}},     {100, 50, true, false, false, {0, 0, 400, 400}},
        {100, 50, false, false, true, {150, 175, 250, 225}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitSizeInRect(c.w, c.h, 400, 400, c.stretch, c.proportional, c.center), c.r)
            << c.w << "x" << c.h << " " << c.stretch << c.proportional << c.center;
    // Sizes are counted at 96 pixels per inch, so 192 doubles them to 200 x 100.
    screen.FPixelsPerInch = 192;
    EXPECT_EQ(FitSizeInRect(100, 50, 400, 400, false, false, false), (TRect{0, 0, 200, 100}));
}

TEST_F(FormsTest, BroadcastsGoThroughTheBus) {
    // The bus is shared by the whole program, so it is emptied before use.
    platform::MessageBus().Reset();
    std::vector<std::string> log;
    // Registered first but served last: the expected log has the ordinary receiver ahead of the
    // main form's.
    platform::MessageBus().Register(
        [&](platform::TMessage& m) { log.push_back("m" + std::to_string(m.Msg)); },
        platform::TOwnerGroup::MainForm);
    platform::MessageBus().Register(
        [&](platform::TMessage& m) { log.push_back("a" + std::to_string(m.Msg)); });
    SendToAllForms(1285, 1);
    // Posting only queues the message, so the log still holds just the two entries of the direct
    // send.
    PostToAllForms(1259);
    EXPECT_EQ(log, (std::vector<std::string>{"a1285", "m1285"}));
    platform::MessageBus().processPendingMessages();
    // Two receivers get the posted message, which brings 2 entries to 4.
    EXPECT_EQ(log.size(), 4u);
    // The handlers refer to the local log, so they must be dropped before it goes out of scope.
    platform::MessageBus().Reset();
}

TEST_F(FormsTest, WindowTextUsesABoldFont) {
    TFakeForm f;
    // Of the four numbers after the text, the third is the angle, which is checked below.
    WindowTextOut(f, "Tisk", 5, 6, 90, 12, 0xFF, "Arial", true, false);
    EXPECT_EQ(f.LastText.Text, "Tisk");
    EXPECT_TRUE(f.LastText.Bold);
    EXPECT_TRUE(f.LastText.Italic);
    EXPECT_EQ(f.LastText.Angle, 90);
}

namespace {

// Every character 10 pixels wide, lines 20 high, wrapping at blanks.
class TFixedMeasurer : public TTextMeasurer {
public:
    // The size last passed to SetFont, kept to check how fractional sizes are rounded.
    int32_t Points = 0;
    void SetFont(std::string_view, int32_t points, bool) override { Points = points; }
    int32_t TextWidth(std::string_view t) override { return 10 * static_cast<int32_t>(t.size()); }
    int32_t LineHeight() override { return 20; }
    int32_t WrappedHeight(std::string_view t, int32_t width) override {
        // used is the width of the current line so far. Words are never split: one wider than the
        // limit gets a line of its own.
        int32_t lines = 1, used = 0;
        size_t pos = 0;
        // The test is <= so that an empty text still counts as one line; after the last word pos
        // is size + 1 and the loop ends.
        while (pos <= t.size()) {
            size_t end = std::min(t.find(' ', pos), t.size());
            int32_t w = 10 * static_cast<int32_t>(end - pos);
            // 10 is the blank between words. "aaaa bbbb" needs 40 + 10 + 40 = 90, so it stays on
            // one line at width 90 and takes two at 89.
            if (used > 0 && used + 10 + w > width)
                ++lines, used = w;
            else
                used += (used > 0 ? 10 : 0) + w;
            pos = end + 1;
        }
        return lines * 20;
    }
};

} // namespace

TEST_F(FormsTest, MeasureTextFontHalvesTowardsTheNarrowestFit) {
    EXPECT_EQ(MeasureTextFont("abc", "Arial", false, 0, 0, false, 10), -1) << "no measurer bound";
    TFixedMeasurer m;
    SetTextMeasurer(&m);
    // 9.6 points are rounded to 10 before the font is set; three characters of 10 pixels give 30.
    EXPECT_EQ(MeasureTextFont("abc", "Arial", false, 0, 0, false, 9.6), 30);
    EXPECT_EQ(m.Points, 10);
    EXPECT_EQ(MeasureTextFont("", "Arial", false, 0, 0, false, 10), -1);

    const std::string text = "aaaa bbbb cccc dddd"; // 190 pixels on one line
    // At 100 pixels the text takes two lines, 40 high, over the 20 allowed. The answer is then the
    // full single-line width, although it exceeds 100.
    EXPECT_EQ(MeasureTextFont(text, "Arial", false, 100, 20, true, 10), 190) << "room for one line only";
    // At 60 pixels there would be four lines, 80 high, over the 40 allowed, so the search goes on
    // to greater widths.
    int32_t w = MeasureTextFont(text, "Arial", false, 60, 40, true, 10);
    EXPECT_GE(w, 90 + 3) << "two lines need at least 90 pixels";
    // Halving stops before the exact limit, so the result may lie up to 8 pixels above the
    // narrowest fit plus 3.
    EXPECT_LT(w, 90 + 3 + 8);
    // At 140 three words fit on the first line and the fourth goes below, 40 high in all, so no
    // search is needed; 3 is added on top.
    EXPECT_EQ(MeasureTextFont(text, "Arial", false, 150, 60, true, 10), 143) << "fits at maxWidth - 10";

    InitDigitWidth();
    EXPECT_EQ(FormsCtx().DigitWidth, 10);
    // The measurer is a local object, so it must be unbound before the test ends.
    SetTextMeasurer(nullptr);
    FormsCtx().DigitWidth = 7;
}

TEST(DSysUtilForms, NumericEditRules) {
    struct Case {
        TNumEditRule rule;
        const char* text;
        TEditCheck check;
    };
    // Equal bounds (0, 0) mean no range. The first argument limits the length and, for the float
    // rules, the second limits the decimals.
    const TNumEditRule anyInt = IntEditRule(6, 0, 0), ranged = IntEditRule(3, 1, 100),
                       money = FloatEditRule(10, 2, 0, 0), neg = FloatEditRule(10, 1, -5, 5);
    // Text that typing could still complete or correct is Intermediate, like "-" or an
    // out-of-range "0". What can no longer become right is Invalid, such as "-1" when the range
    // starts at 1, or a third decimal.
    const Case cases[] = {
        {anyInt, "-42", TEditCheck::Acceptable}, {anyInt, "1234567", TEditCheck::Invalid},
        {anyInt, "1.5", TEditCheck::Invalid},    {anyInt, "", TEditCheck::Intermediate},
        {anyInt, "-", TEditCheck::Intermediate}, {ranged, "0", TEditCheck::Intermediate},
        {ranged, "100", TEditCheck::Acceptable}, {ranged, "-1", TEditCheck::Invalid},
        {money, "12,5", TEditCheck::Acceptable}, {money, "12.50", TEditCheck::Acceptable},
        {money, "12.505", TEditCheck::Invalid},  {money, "1,2,3", TEditCheck::Invalid},
        {money, ",", TEditCheck::Intermediate},  {neg, "-4,5", TEditCheck::Acceptable},
        {neg, "-5.5", TEditCheck::Intermediate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rule.Check(c.text), c.check) << c.text;
    // Fixup moves a value to the nearer bound: 500 becomes 100 and 0 becomes 1.
    EXPECT_EQ(ranged.Fixup("500"), "100");
    EXPECT_EQ(ranged.Fixup("0"), "1");
    // The comma that was typed is kept, and the bound is written with the rule's one decimal.
    EXPECT_EQ(neg.Fixup("-7,2"), "-5,0");
    EXPECT_EQ(money.Fixup("3.14"), "3.14") << "no range, nothing to fix";
}

namespace {

class TFakeCaps : public platform::TDeviceCaps {
public:
    std::map<int32_t, int32_t> Caps;
    int32_t GetDeviceCaps(int32_t index) const override {
        // find is used because the method is const and must not add entries; an index that was not
        // set reads as 0.
        auto it = Caps.find(index);
        return it == Caps.end() ? 0 : it->second;
    }
};

} // namespace

TEST_F(FormsTest, ScreenPixelSizeFollowsTheCorrectionFactor) {
    InitScreenPPI();
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPIX, 96);
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPIY, 96);
    // 25.4 mm to the inch divided by 96.
    EXPECT_NEAR(DevInfCtx().ScreenMMPerPixel, 0.2645833, 1e-7);
    // The correction multiplies the reported resolution: 120 * 1.25 = 150. InitScreenPPI must run
    // again for either change to take effect.
    DevInfCtx().ScreenPPICorrection = 1.25;
    screen.FPixelsPerInch = 120;
    InitScreenPPI();
    EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPIX, 150);
    EXPECT_NEAR(DevInfCtx().ScreenMMPerPixel, 25.4 / 150, 1e-12);
}

TEST(JxDevInf, DeviceParametersWithoutAndWithADevice) {
    // Without a device the answer is a built-in A4 page at 300 pixels per inch: 2481 / 300 * 25.4
    // is about 210 mm.
    TDeviceParam1 a4 = GetDeviceParam1(nullptr);
    EXPECT_EQ(a4.FWIDTH, 2481);
    EXPECT_EQ(a4.FHEIGHT, 3507);
    EXPECT_EQ(a4.HSize, 203);
    EXPECT_EQ(a4.Vsize, 278);
    EXPECT_EQ(a4.XPixelsPerInchNom, 300);
    EXPECT_EQ(a4.YPixelsPerInchNom, 300);
    EXPECT_EQ(a4.PageWidth, 2400);
    EXPECT_EQ(a4.PageHeight, 3285);
    EXPECT_EQ(a4.OLeft, 35);
    EXPECT_EQ(a4.OTop, 50);
    EXPECT_EQ(a4.ORight, 46);
    EXPECT_EQ(a4.OBottom, 172);
    EXPECT_EQ(a4.NColors, 16);
    EXPECT_EQ(a4.BitsPerPix, 8);
    // The margins and the printable area must add up to the full sheet: 35 + 2400 + 46 = 2481, and
    // below 50 + 3285 + 172 = 3507.
    EXPECT_EQ(a4.OLeft + a4.PageWidth + a4.ORight, a4.FWIDTH);
    EXPECT_EQ(a4.OTop + a4.PageHeight + a4.OBottom, a4.FHEIGHT);

    TFakeCaps printer;
    // The right and bottom margins are not reported but derived: 4960 - 100 - 4760 = 100 and 7016
    // - 100 - 6816 = 100.
    printer.Caps = {{platform::PHYSICALWIDTH, 4960},  {platform::PHYSICALHEIGHT, 7016},
                    {platform::HORZSIZE, 202},        {platform::VERTSIZE, 289},
                    {platform::LOGPIXELSX, 600},      {platform::LOGPIXELSY, 600},
                    {platform::HORZRES, 4760},        {platform::VERTRES, 6816},
                    {platform::PHYSICALOFFSETX, 100}, {platform::PHYSICALOFFSETY, 100},
                    {platform::NUMCOLORS, -1},        {platform::TECHNOLOGY, platform::DT_RASPRINTER}};
    TDeviceParam1 p = GetDeviceParam1(&printer);
    EXPECT_EQ(p.PageWidth, 4760);
    EXPECT_EQ(p.ORight, 100);
    EXPECT_EQ(p.OBottom, 100);
    // A colour count of -1 is stored as 0, and the depth is then taken as 24 bits.
    EXPECT_EQ(p.NColors, 0);
    EXPECT_EQ(p.BitsPerPix, 24);

    struct Colors {
        int32_t n, bits;
    };
    // Each count sits at the edge of its step: 16777216 still fits 24 bits, one more needs 32, and
    // 3 colours already take 8 bits, as 1 bit holds just two.
    for (const Colors c : {Colors{16777217, 32}, {16777216, 24}, {65536, 16}, {256, 8}, {3, 8}, {2, 1}}) {
        printer.Caps[platform::NUMCOLORS] = c.n;
        EXPECT_EQ(GetDeviceParam1(&printer).BitsPerPix, c.bits) << c.n;
    }

    TDeviceParam d = GetDeviceParam(&printer);
    EXPECT_EQ(d.typ, platform::DT_RASPRINTER);
    EXPECT_EQ(d.hRes, 4760);
    EXPECT_EQ(d.vPix, 600);
    // Unlike GetDeviceParam1, this one has no built-in page to offer when there is no device.
    EXPECT_EQ(GetDeviceParam(nullptr).hRes, 0);
}
