#include "appearance/pickers/PickerRules.h"

#include "foundation/DLibType_Colors.h"
#include "platform/Screen.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

struct TKeyCase {
    TGridGeom Geom;
    TGridKey Key;
    int32_t From, To; // To -1: consumed, nothing changes
};

TEST(PickerRules, GridKeysMoveAsTheTablesSay) {
    const auto C = TGridGeom::Colour(), L = TGridGeom::Level(), F = TGridGeom::Fill();
    using K = TGridKey;
    const TKeyCase cases[] = {
        {C, K::Up, 1, 239},   {C, K::Up, 15, 253},   {C, K::Up, 0, 254},   {C, K::Up, 40, 24},
        {C, K::Down, 254, 0}, {C, K::Down, 239, 16}, {C, K::Down, 3, 19},  {C, K::Right, 254, 0},
        {C, K::Space, 7, 8},  {C, K::Left, 0, 254},  {C, K::Home, 9, 0},   {C, K::End, 9, 254},
        {L, K::Up, 9, 118},   {L, K::Up, 0, 119},    {L, K::Up, 3, 122},   {L, K::Down, 118, 9},
        {L, K::Down, 127, 8}, {L, K::Down, 119, 0},  {L, K::Down, 5, 15},  {L, K::End, 1, 127},
        {F, K::Down, 5, 3},   {F, K::Down, 6, 1},    {F, K::Down, 7, 0},   {F, K::Up, 1, 5},
        {F, K::Up, 0, 7},     {F, K::Right, 7, 0},   {C, K::Enter, 5, -1}, {L, K::Esc, 5, -1},
    };
    for (const auto& c : cases) {
        const TKeyResult r = GridKey(c.Geom, c.Key, c.From);
        EXPECT_TRUE(r.Consumed);
        EXPECT_EQ(r.Cell, c.To) << int(c.Geom.Kind) << " key " << int(c.Key) << " from " << c.From;
    }
    EXPECT_FALSE(GridKey(C, K::Other, 5).Consumed) << "other keys are passed on";
}

TEST(PickerRules, HitTestAndSelectionRanges) {
    const auto C = TGridGeom::Colour(), L = TGridGeom::Level(), F = TGridGeom::Fill();
    const auto centre = [](const TGridGeom& g, int32_t cell) {
        const TRect r = g.CellRect(cell);
        return g.HitTest((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    EXPECT_EQ(C.HitTest(C.Ram1, C.Ram1), 0);
    EXPECT_EQ(C.HitTest(C.Ram1 - 1, C.Ram1), -1) << "margin";
    EXPECT_EQ(centre(C, 35), 35);
    EXPECT_EQ(centre(C, 255), -1) << "cell 255 is never hit";
    EXPECT_EQ(centre(L, 127), 127);
    EXPECT_EQ(centre(L, 128), -1) << "past level 127";
    EXPECT_EQ(centre(F, 8), 8) << "hit, but not selectable";
    EXPECT_FALSE(F.Accepts(8, 0));
    EXPECT_TRUE(C.Accepts(254, 0));
    EXPECT_FALSE(C.Accepts(255, 0));
    EXPECT_FALSE(C.Accepts(3, 3)) << "the same cell";
    EXPECT_TRUE(L.Accepts(127, 0));
    EXPECT_FALSE(L.Accepts(128, 0));
    EXPECT_FALSE(F.Accepts(-1, 0));

    TGridGeom g = C;
    g.Resize(157, 161);
    EXPECT_EQ(g.Width, g.Height) << "squared";
    EXPECT_EQ(g.CellW, (g.Width - 16) / 16);
    g = L;
    g.Resize(244, 238);
    EXPECT_EQ(g.Width, 244);
    EXPECT_EQ(g.CellW, 24);
    EXPECT_EQ(g.CellH, (g.Height - 4) / 13) << "the level grid's cells keep their own height";
}

TEST(PickerRules, NearestColourAndContrast) {
    TColorTable256 t{};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = platform::MakeColor(uint8_t(i), 200, 200);
    const TColor v = platform::MakeColor(1, 2, 3);
    t[3] = t[7] = v;
    EXPECT_EQ(NearestColorIndex(t, v, 7), 7) << "the current index holds it";
    EXPECT_EQ(NearestColorIndex(t, v, 5), 3);
    // Absent: (10, 0, 0) is 14 from (1, 2, 3) at 3 and 7, farther from the rest: the lowest wins.
    EXPECT_EQ(NearestColorIndex(t, platform::MakeColor(10, 0, 0), 0), 3);
    t[9] = v | 0x01000000;
    EXPECT_EQ(NearestColorIndex(t, t[9], 0), 9) << "equal in all 32 bits beats 3, equal in the channels";

    EXPECT_EQ(KontrastniBarva(platform::MakeColor(255, 0, 0)), platform::clBlack);
    EXPECT_EQ(KontrastniBarva(platform::MakeColor(128, 128, 127)), platform::clBlack);
    EXPECT_EQ(KontrastniBarva(platform::MakeColor(128, 127, 127)), platform::clWhite);
}

TEST(PickerRules, ButtonValuesFireOnChangeAsTheRulesSay) {
    TColorTable256 t{};
    t[4] = platform::MakeColor(255, 0, 0);
    t[6] = platform::MakeColor(0, 0, 250);
    TColFilValue v;
    EXPECT_EQ(v.ColPtr(), &PaletteCtx().MapColors) << "the application table by default";
    EXPECT_TRUE(v.SetColPtr(&t));
    EXPECT_TRUE(v.SetColPtr(&t)) << "the same table fires all the same";
    EXPECT_FALSE(v.SetColorIndex(0)) << "the current index";
    EXPECT_TRUE(v.SetColorIndex(4));
    EXPECT_EQ(v.Color(), t[4]);
    v.SetColor(platform::MakeColor(0, 0, 255));
    EXPECT_EQ(v.ColorIndex(), 6);
    EXPECT_EQ(v.Color(), t[6]) << "the table's entry, not the colour written";
    EXPECT_TRUE(v.SetColPtr(nullptr));
    EXPECT_EQ(v.Color(), platform::clBlack);
    v.SetColor(platform::MakeColor(255, 0, 0));
    EXPECT_EQ(v.ColorIndex(), 6) << "without a table the index stays";
}

TEST(PickerRules, DropDownFlipsAtTheScreenEdges) {
    const TRect screen{0, 0, 1024, 768};
    EXPECT_EQ(DropDownPos({100, 100}, 16, 160, 160, screen), (TPoint{118, 100}));
    EXPECT_EQ(DropDownPos({1000, 100}, 16, 160, 160, screen), (TPoint{1018 - 160 - 16 - 4, 100}));
    EXPECT_EQ(DropDownPos({100, 700}, 16, 160, 160, screen), (TPoint{118, 540}));

    platform::TFixedScreen small;
    small.FWidth = 1024;
    small.FHeight = 768;
    small.FMonitors = {{{0, 0, 1024, 768}, {0, 0, 1024, 768}}};
    platform::SetScreen(&small);
    EXPECT_EQ(ScreenAreaAt({5, 5}), screen);
    platform::SetScreen(nullptr);
}

TEST(PickerRules, PressTrackingClicksOnlyOnAReleaseInside) {
    TPressTracker t;
    EXPECT_FALSE(t.Press(false, true)) << "another button only takes the focus";
    EXPECT_FALSE(t.Press(true, false)) << "disabled";
    EXPECT_TRUE(t.Press(true, true));
    EXPECT_EQ(t.State, 2);
    t.Move(20, 5, 16, 16);
    EXPECT_EQ(t.State, 0) << "outside: raised";
    t.Move(5, 16, 16, 16);
    EXPECT_EQ(t.State, 2) << "the bottom row counts as inside";
    EXPECT_FALSE(t.Release(20, 5, 16, 16));
    EXPECT_TRUE(t.Press(true, true));
    EXPECT_TRUE(t.Release(3, 3, 16, 16));
    EXPECT_EQ(t.State, 0);
    EXPECT_FALSE(t.Release(3, 3, 16, 16)) << "no second click";
}

} // namespace
} // namespace tarvo
