/*
 * Squares a listed rectangle through the tool window and reads the moved points back from the
 * point list. The fixture fills the list, draws the four sides through those points and opens the
 * window, noting beforehand which commands are enabled. A click inside the area makes the window
 * compute its outline, with the old vertices in ar0 and the new ones in ar, and OK carries the
 * moves into the list. Closing the window ends the command and gives the commands back.
 */
#include "ToolFixture.h"

#include "foundation/DClasses.h" // TEBits
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"
#include "tools/BodySeznamu.h"
#include "tools/QydOrtogon.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace tarvo::test {
namespace {

// A rectangle of 20 m × 10 m below the drawing's diagonal whose corner 3 lies 0.05 m off square, its
// sides lines of the boundary feature through the listed points 1 to 4.
class QydOrtogonTest : public AreaToolTest {
protected:
    TCisloBoduKM Cb(uint16_t bo) const {
        return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
    }
    // A number the list lacks fails the test here, and the record comes back with its default
    // contents.
    TDSezRec_2 ListPoint(uint16_t bo) {
        TDSezRec_2 b;
        EXPECT_TRUE(CtiBod(*Q->Repos()->XSezObj, Cb(bo), b));
        return b;
    }
    // The attribute goes to point 1 alone, so a test can hold one corner while the other three
    // stay free.
    TFQydOrtogon& Started(uint8_t fixedAtr = 0) {
        Start(true);
        TAbstractRepos& r = *Q->Repos();
        TXyzObj0* list = r.XSezObj.get();
        EXPECT_NE(list, nullptr);
        list->SetCb4Skup(Cb(0).c12());
        for (uint16_t k = 0; k < 4; ++k) {
            TDSezRec_2 b = Bod(6930, 12, uint16_t(k + 1), Corners[k].X, Corners[k].Y);
            b.CbN = Cb(uint16_t(k + 1));
            if (k == 0)
                b.atrN = fixedAtr;
            EXPECT_GE(list->PutBod(b), 0);
        }
        for (uint16_t k = 0; k < 4; ++k) {
            TElemObj el(&r, ToTypElem(r.TypVykr(), 115));
            for (uint16_t j = 0; j < 2; ++j) {
                // Side k runs from corner k to the next, and the remainder closes the ring: side 3
                // joins corner 3 back to corner 0, which is point 1.
                const uint16_t c = uint16_t((k + j) % 4);
                TLyxDVert_2N v;
                v.XYD = Corners[c];
                v.XYDpol = UndefDPoint;
                v.cbN = Cb(uint16_t(c + 1));
                v.Atr.geo = j;
                el.AddVertN(v);
            }
            el.SetLvlEl(10);
            el.eh().IDF = 1;
            el.ComputeLimits();
            r.AddObj(el);
        }
        // Taken before the command runs, because the open window leaves only two commands enabled.
        Enabled0 = EnabledCmds();
        Run(TCmd::fnLyxOrtog);
        auto* w = Win<TFQydOrtogon>(TWinClass::TFQydOrtogon);
        EXPECT_NE(w, nullptr);
        Other = w;
        return *w;
    }
    std::vector<uint16_t> EnabledCmds() const {
        std::vector<uint16_t> on;
        // Numbers without an action give null and are skipped. The ascending scan gives sets that
        // compare directly as vectors.
        for (uint16_t n = 1; n < 400; ++n)
            if (TCmdAction* a = CmdLst().Fn(n); a && a->Enabled())
                on.push_back(n);
        return on;
    }
    // The side from (32, 0) to (32.05, 10) leans 0.05 m over 10 m, about 0.005 rad, so the second
    // and third corners miss the right angle while the other two have it.
    const TDPoint Corners[4] = {{12, 0}, {32, 0}, {32.05, 10}, {12, 10}};
    std::vector<uint16_t> Enabled0;
};

TEST_F(QydOrtogonTest, ARectangleOffSquareIsSquaredAndItsPointsMoved) {
    TFQydOrtogon& w = Started();
    EXPECT_TRUE(w.Showing());
    EXPECT_EQ(w.edMez->text().toStdString(), "0.30");
    ExpectShown(w, {"Typ ploch", "Mez=", " N     dX     dY", "OK", "Cancel"});
    EXPECT_EQ(EnabledCmds(), (std::vector<uint16_t>{3, 24})) << "only 3 and 24 while open";
    Click({22, 5});
    ASSERT_EQ(MainPom().aC.Stat, 1);
    // One row per corner: ar holds five entries, as its last repeats the first.
    ASSERT_EQ(w.Lst->count(), 4);
    ASSERT_TRUE(w.OkBtn->isEnabled());
    double maxD = 0;
    for (size_t i = 0; i < w.ar.size(); ++i) {
        const double d = std::hypot(w.ar[i].XY.X - w.ar0[i].XY.X, w.ar[i].XY.Y - w.ar0[i].XY.Y);
        EXPECT_LT(d, 0.05);
        maxD = std::max(maxD, d);
    }
    // imo is the index of the vertex that moves furthest, and the caption below must report this
    // same index and distance.
    EXPECT_NEAR(std::hypot(w.ar[size_t(w.imo)].XY.X - w.ar0[size_t(w.imo)].XY.X,
                           w.ar[size_t(w.imo)].XY.Y - w.ar0[size_t(w.imo)].XY.Y),
                maxD, 1e-12);
    EXPECT_TRUE(w.LabVysl->text().startsWith(QString::asprintf("max.och.=%0.2f n=%d  dP=", maxD, w.imo)))
        << w.LabVysl->text().toStdString();
    // Counting the repeated vertex would give a side of zero length and a division by zero in the
    // angle. The neighbours wrap within n, so corner 0 takes vertex 3 as its predecessor.
    const size_t n = w.ar.size() - 1; // the outline repeats its first vertex
    for (size_t i = 0; i < n; ++i) {
        const TDPoint a = w.ar[(i + n - 1) % n].XY, b = w.ar[i].XY, c = w.ar[(i + 1) % n].XY;
        const double dot = (a.X - b.X) * (c.X - b.X) + (a.Y - b.Y) * (c.Y - b.Y);
        const double angle = std::acos(dot / std::hypot(a.X - b.X, a.Y - b.Y) / std::hypot(c.X - b.X, c.Y - b.Y));
        EXPECT_NEAR(angle, std::numbers::pi / 2, 1e-9) << "corner " << i;
    }
    // One vertex left within 4 mm of its place: it is not written.
    const TDPoint keep = w.ar0[1].XY;
    // Changed in the window's own result after the computation, so OK meets a move of 4 mm, under
    // the 5 mm limit.
    w.ar[1].XY = {keep.X + 0.004, keep.Y};
    std::vector<TDPoint> want;
    for (size_t i = 0; i < 4; ++i) // a vertex moving 5 mm or less stays
        want.push_back(DistDP(w.ar[i].XY, w.ar0[i].XY) > 0.005 ? w.ar[i].XY : w.ar0[i].XY);
    EXPECT_EQ(want[1], keep);
    w.OkBtn->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_FALSE(w.OkBtn->isEnabled());
    for (size_t i = 0; i < 4; ++i) {
        const TDSezRec_2 b = ListPoint(uint16_t(i + 1));
        const TDPoint got = b.XY; // the record is packed
        // The outline may start at another corner than point 1, so the vertex is found by its
        // point number. Its index in vD also serves for want, which follows ar.
        const auto at = std::find_if(w.vD.begin(), w.vD.end(), [&](const TLyxDVert_2N& v) { return v.cbN == Cb(uint16_t(i + 1)); });
        ASSERT_NE(at, w.vD.end());
        // The list keeps its coordinates to the centimetre.
        EXPECT_NEAR(got.X, want[size_t(at - w.vD.begin())].X, 0.0051) << "point " << i + 1;
        EXPECT_NEAR(got.Y, want[size_t(at - w.vD.begin())].Y, 0.0051) << "point " << i + 1;
    }

    // The set as the window gives it back, before the end of the command updates the menus.
    std::vector<uint16_t> restored;
    const auto old = CmdLst().OnActiveFormChange;
    // Only the first non-empty set is kept, since later calls may see menus already updated. The
    // handler refers to a local variable, so the old one is put back before the test ends.
    CmdLst().OnActiveFormChange = [&] {
        if (restored.empty())
            restored = EnabledCmds();
    };
    EXPECT_EQ(MainPom().Cmd, 271);
    w.close();
    Drain();
    CmdLst().OnActiveFormChange = old;
    EXPECT_EQ(restored, Enabled0) << "the commands of before";
    EXPECT_EQ(MainPom().Cmd, 0) << "1332 (0, 271) ended the command at the main window";
}

// A fixed point keeps its position; the others move.
TEST_F(QydOrtogonTest, AFixedPointStays) {
    TFQydOrtogon& w = Started(6);
    Click({22, 5});
    ASSERT_TRUE(w.OkBtn->isEnabled());
    w.OkBtn->click();
    Drain();
    const TDPoint fixed = ListPoint(1).XY;
    // Exact equality holds because the corner lies on whole centimetres and is not moved.
    EXPECT_EQ(fixed, Corners[0]);
    const TDPoint moved = ListPoint(3).XY;
    EXPECT_NE(moved, Corners[2]);
}

} // namespace
} // namespace tarvo::test
