// The point-list transformation's logic: numbers looked up in the list, rows of identical points, the
// result lines, the shift-and-rotation key and the protocol of OK.
#include "ExportKit.h"

#include "platform/Format.h"
#include "transform/pointexport/SezTransf.h"

#include <cmath>
#include <numbers>

namespace tarvo::test {
namespace {

using SezTransf = ExportFixture;

TEST_F(SezTransf, NumbersAreLookedUpInTheList) {
    // The point is given as Y 1000, X 2000, so the lookup below returns it as X 2000, Y 1000.
    TXyzObj0& l = MakeList({TBodSpec(84, 1, 1000, 2000)});
    TSezTransfStav s;
    s.SetXYZ(&l);
    EXPECT_EQ(s.CisDelka(), 12);
    const std::string n = l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 1, 0)));
    std::string tisk;
    TDPoint p;
    EXPECT_EQ(s.Vyhledej(n, tisk, p), TNalez::Nalezen);
    EXPECT_EQ(tisk, n);
    EXPECT_EQ(p, (TDPoint{2000, 1000}));
    // Twelve digits, the length CisDelka gives, but no such point in the list: this is Chybi,
    // while text that is no number is Chyba.
    EXPECT_EQ(s.Vyhledej("693000840009", tisk, p), TNalez::Chybi);
    EXPECT_EQ(s.Vyhledej("x1", tisk, p), TNalez::Chyba);
}

TEST_F(SezTransf, TwoRowsGiveTheKeyAndItsLines) {
    TSezTransfStav s;
    int events = 0;
    s.Radky.KlicZmenen = [&](TListDatKlice&) { ++events; };
    EXPECT_TRUE(s.DoStare("1", {0, 0}));
    s.DoNove("1", {100, 200});
    s.Radky.AddRadek();
    EXPECT_TRUE(s.DoStare("2", {10, 0}));
    s.DoNove("2", {100, 210}); // turned by a right angle, shifted
    EXPECT_GT(events, 0);
    const auto lines = s.VysledekKlice();
    ASSERT_EQ(lines.size(), 4u);
    // With the old point x=10, y=0 the two lines give X=100 and Y=200+10=210, the second new point
    // exactly.
    EXPECT_EQ(lines[0], "X=     100.000 + x * 0.000000 + y * -1.000000");
    EXPECT_EQ(lines[1], "Y=     200.000 + x * 1.000000 + y * 0.000000");
    EXPECT_EQ(lines[2], "qx=1.00000000 qy=1.00000000 fi=100.0000g M0=0.000");
    // The shift equals the difference of the centres of the pairs: (100, 205) less (5, 0) is 95
    // and 205.
    EXPECT_EQ(lines[3], "dx=95.000 dy=205.000 ");
    // Affine needs a third row.
    s.Radky.SetTypTransf(tr_afin);
    EXPECT_TRUE(s.VysledekKlice().empty());

    // The heading follows the type set now, affine, while the result lines are those passed in,
    // taken before the change of type.
    const auto prn = s.Protokol(stIdent, lines, {UndefDPoint, -1});
    ASSERT_GE(prn.size(), 9u);
    EXPECT_EQ(prn[0], "Afinní transformace ");
    EXPECT_EQ(prn[1], "   N   Číslo bodu        Y          X            Vy        Vx");
    EXPECT_EQ(prn[2], std::string(70, '-'));
    // In the number, .1 marks the old point of a row and .2 the new one, and Y is printed before
    // X.
    EXPECT_EQ(prn[3], "   1.1 1                   0.00        0.00");
    // The first 43 characters end with the X column, so the residual columns after it are left out
    // of the comparison.
    EXPECT_EQ(prn[4].substr(0, 43), "   1.2 1                 200.00      100.00");
    EXPECT_EQ(prn.back(), lines.back()) << "no circle, no circle line";
    // A shift has no table of identical points, so the rule follows the title at once; the
    // circle's centre X=1, Y=2 is printed with Y first.
    const auto kr = s.Protokol(stPosun, lines, {TDPoint{1, 2}, 3});
    EXPECT_EQ(kr[0], "Otočení a posunutí ");
    EXPECT_EQ(kr[1], std::string(70, '-'));
    EXPECT_EQ(kr.back(), "Testovací kružnice SK=(2.00 1.00) RK=3.00");
}

TEST(SezTransfKlic, ShiftAndRotationAboutTheOldOrigin) {
    const TDPoint old{1000, 2000}, nov{5000, 7000};
    const T2DTransf k = TSezTransfStav::KlicPosunRotace(old, nov, std::numbers::pi / 2); // 100 gon
    const TDPoint o = TransformDP(k, old);
    EXPECT_NEAR(o.X, nov.X, 1e-9);
    EXPECT_NEAR(o.Y, nov.Y, 1e-9);
    // The key turns about the old point: 10 along X from it lands 10 along Y from the new one, at
    // X=5000, Y=7010.
    const TDPoint p = TransformDP(k, TDPoint{old.X + 10, old.Y});
    EXPECT_NEAR(p.X, nov.X, 1e-9);
    EXPECT_NEAR(p.Y, nov.Y + 10, 1e-9) << "a right angle";
}

// The whole protocol of the identical points, by type: only the active rows, numbered among themselves,
// with their residuals Vy, Vx in this order.
TEST(SezTransfProtokol, TheRowsOfEachType) {
    TSezTransfStav s;
    const TDPoint stare[] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    // An exact turn and shift would give (90, 200) and (90, 210) for the last two; the errors of
    // 0.3 in X and 0.4 in Y make the residuals visible.
    const TDPoint nove[] = {{100, 200}, {100, 210}, {90.3, 200}, {90, 209.6}}; // turned, shifted, not exact
    for (int i = 0; i < 4; ++i) {
        // The state starts with one row, so a row is added only from the second point on.
        if (i > 0)
            s.Radky.AddRadek();
        s.DoStare(std::to_string(i + 1), stare[i]);
        s.DoNove(std::to_string(11 + i), nove[i]);
    }
    // Point 2 drops out, so points 1, 3 and 4 must be printed as rows 1, 2 and 3.
    s.Radky.GetRadek(1)->Setakt(false);
    for (const auto& [typ, nadpis] : {std::pair<int32_t, const char*>{tr_shod, "Shodnostní transformace "},
                                      {tr_podob, "Podobnostní transformace "}}) {
        s.Radky.SetTypTransf(typ);
        const auto lines = s.VysledekKlice();
        ASSERT_EQ(lines.size(), 4u);
        std::vector<std::string> ocekavany = {
            nadpis, "   N   Číslo bodu        Y          X            Vy        Vx", std::string(70, '-')};
        int n = 0;
        for (int i : {0, 2, 3}) {
            const TRadekDatKlice& r = *s.Radky.GetRadek(i);
            const double vy = r.Odch.Y, vx = r.Odch.X; // copied out of the row
            // Three pairs give six equations for three unknowns of the congruent key or four of
            // the similarity one; zero residuals here would leave the Vy and Vx columns untested.
            EXPECT_GT(std::abs(vy) + std::abs(vx), 0.05)
                << "residuals of a fit with more pairs than it needs";
            ++n;
            ocekavany.push_back(platform::Format("%4d.1 %-12s %11.2f %11.2f",
                                                 {n, std::to_string(i + 1), stare[i].Y, stare[i].X}));
            ocekavany.push_back(platform::Format("%4d.2 %-12s %11.2f %11.2f %9.2f %9.2f",
                                                 {n, std::to_string(11 + i), nove[i].Y, nove[i].X, vy, vx}));
        }
        ocekavany.push_back(std::string(70, '-'));
        ocekavany.insert(ocekavany.end(), lines.begin(), lines.end());
        // The whole protocol is compared, so an extra line or a changed order fails as well.
        EXPECT_EQ(s.Protokol(stIdent, lines, {UndefDPoint, -1}), ocekavany) << nadpis;
    }
}

} // namespace
} // namespace tarvo::test
