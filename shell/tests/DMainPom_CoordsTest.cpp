/*
 * Checks how map coordinates are turned into the displayed system and printed as the pointer
 * readout. The two conversions are tested there and back, then PointerReadoutText runs over a
 * table of systems and view scales. Both tests choose the system through pom.FTypPisSour, which
 * must be set before the call it should affect.
 */
#include "foundation/SIGLIB_Transf.h"
#include "shell/tests/ShellFixture.h"

namespace tarvo::test {
namespace {

class CoordsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CreateShell(false);
    }
    // A view of that many pixels per metre.
    static T2DTransf PixelsPerMetre(double k) {
        T2DTransf t;
        t.A11 = k;
        t.A12 = 0;
        t.A21 = 0;
        t.A22 = -k;
        return t;
    }
};

TEST_F(CoordsTest, DisplayedSystems) {
    TMainPom& pom = MainPom();
    TDPoint out;
    double h = 0;
    pom.FTypPisSour = 6; // JEDU
    // System 6 gives (-Y, X), so (100, 200) becomes (-200, 100); the height passes through
    // unchanged.
    pom.WorldToScreen({100, 200}, out, h, 5);
    EXPECT_EQ(out, (TDPoint{-200, 100}));
    EXPECT_EQ(h, 5);
    pom.ScreenToWorld({-200, 100}, out, h, 5);
    EXPECT_EQ(out, (TDPoint{100, 200}));
    pom.FTypPisSour = 99; // unknown: unchanged
    pom.WorldToScreen({100, 200}, out, h, 0);
    EXPECT_EQ(out, (TDPoint{100, 200}));
    for (int s : {2, 3, 4, 5})
        EXPECT_FALSE(pom.SystemAvailable(s)) << s;
    EXPECT_TRUE(pom.SystemAvailable(1));
    EXPECT_TRUE(pom.SystemAvailable(6));
}

TEST_F(CoordsTest, PointerReadout) {
    TMainPom& pom = MainPom();
    // With a converter set, system 3, refused in the test above, becomes available. For system 4
    // it turns (-50, 50) into -0.5 and 0.5 rad, printed as degrees.
    pom.ConvertSystem = [](int32_t system, const TDPoint& p, bool) {
        return system == 2 ? TDPoint{p.X + 1000, p.Y + 2000} : TDPoint{p.X / 100, p.Y / 100};
    };
    struct Case {
        int32_t system;
        double pixelsPerMetre;
        TDPoint p;
        const char* text;
    };
    // The rounding step starts from a quarter of a pixel, 0.25 / pixelsPerMetre. At 0.8333 that is
    // 0.3, raised to 0.5, so 20.74 prints as 20.5 and 10.26 as 10.5.
    const Case cases[] = {
        {1, 625, {-745123.4571, -1043210.9881}, "Y=-1043210.988 X=-745123.457"}, // step 0.0004: 3 decimals
        {1, 1e6, {1.23456, 2.34567}, "Y=2.346 X=1.235"},                          // never more than 3
        {1, 0.8333, {10.26, 20.74}, "Y=20.5 X=10.5"},                            // step 0.3 -> 0.5
        {2, 625, {1, 2}, "X=1001.000 Y=2002.000"},                               // X first
        {6, 1, {100, 200}, "Y=100.00 X=-200.00"},            // step 0.25
        {1, 0, {1, 2}, "Y=2 X=1"}, // a view never scaled: step 1
        {4, 1, {-50, 50}, "B=-28°38´52˝40 L=28°38´52˝40"},
    };
    for (const Case& c : cases) {
        pom.FTypPisSour = c.system;
        EXPECT_EQ(PointerReadoutText(pom, PixelsPerMetre(c.pixelsPerMetre), c.p), c.text) << c.system;
    }
    EXPECT_TRUE(pom.SystemAvailable(3));
}

} // namespace
} // namespace tarvo::test
