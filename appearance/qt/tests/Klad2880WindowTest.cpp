// "Klad 2880" of a map window over the program's corner files: one window however many map windows ask, a
// sheet found by a press in a view with its corners and frame, crosses only while the sheet is locked and
// gone with the lock, a press while locked keeping the sheet, and everything removed with the window; the
// frame's colour in pixels, the crosses' places and a corner brought to the view's centre.
#include "appearance/qt/Klad2880.h"

#include "appearance/pickers/Jxbutt.h" // TColButton

#include "display/DGBroker.h"  // TEventRec
#include "display/DgContext.h" // Disp
#include "display/GdsPm.h"     // TGDSpomEl
#include "display/DgElem.h"    // TGdsComplexElem
#include "foundation/DSysUtil_Palette.h" // PaletteCtx
#include "platform/Canvas_Qt.h"          // ToRgb
#include "foundation/DSysUtil_Startup.h"
#include "shell/MapWinDialogs.h"
#include "shell/app/MpChild.h"
#include "tools/tests/ToolFixture.h"
#include "transform/Klad2880.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class Klad2880WindowTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Saved = StartupCtx().ProgramFileName;
        StartupCtx().ProgramFileName = TARVO_PROGRAM_DIR "/tarvo";
        Start();
        MapWinDialogs().OtevriRohy2880 = OtevriRohy2880;
        MapWinDialogs().ZavriRohy2880 = ZavriRohy2880;
    }
    void TearDown() override {
        delete Rohy2880();
        MapWinDialogs().OtevriRohy2880 = nullptr;
        MapWinDialogs().ZavriRohy2880 = nullptr;
        StartupCtx().ProgramFileName = Saved;
        ToolTest::TearDown();
    }
    static void Press(const TDPoint& p) {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evShift = platform::TShiftState{platform::ssLeft};
        e.evP = p;
        platform::MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    }
    std::string Saved;
};

TEST_F(Klad2880WindowTest, ASheetItsFrameAndItsCrosses) {
    Map->Activated();
    QAction* item = Map->findChild<QAction*>("mnKlad2880");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    TFKlad2880* w = Rohy2880();
    ASSERT_NE(w, nullptr);
    NewWindow().findChild<QAction*>("mnKlad2880")->trigger();
    EXPECT_EQ(Rohy2880(), w) << "one window for all map windows";
    EXPECT_EQ(w->windowTitle().toStdString(), "Rohy map 1:2880 - " + Map->windowTitle().toStdString());

    w->ComboBox1->setCurrentIndex(0);
    ASSERT_GT(w->Lbx->count(), 10000);
    Press({1045000, 740000});
    ASSERT_GT(w->Fkl->ActList, 0);
    const int32_t sheet = w->Fkl->ActList;
    EXPECT_EQ(w->ListBox1->count(), 4);
    EXPECT_EQ(w->Lbx->currentRow(), sheet - 1);
    EXPECT_EQ(w->OvcPictureField1->text().toStdString(), TKlad2880::UpPackListSah(w->Fkl->ls));
    EXPECT_NE(Map->Ram2880, nullptr) << "the frame";
    EXPECT_EQ(Map->Kriz2880, nullptr);
    EXPECT_FALSE(w->CheckBox2->isEnabled()) << "crosses only for a locked sheet";

    w->CheckBox1->setChecked(true);
    w->CheckBox2->setChecked(true);
    w->CheckBox3->setChecked(true);
    ASSERT_NE(Map->Kriz2880, nullptr);
    EXPECT_EQ(Map->Kriz2880->nVertex(), 1702) << "46 × 37 crosses";
    EXPECT_EQ(Map->Ram2880->nVertex(), 5) << "the frame closed";
    EXPECT_TRUE(Map->Najezd2880);
    Press({1160765, 598163});
    EXPECT_EQ(w->Fkl->ActList, sheet) << "locked";
    EXPECT_FALSE(w->Lbx->isEnabled());
    w->CheckBox1->setChecked(false);
    EXPECT_FALSE(w->CheckBox2->isChecked());
    EXPECT_FALSE(w->CheckBox2->isEnabled());
    EXPECT_EQ(Map->Kriz2880, nullptr);
    EXPECT_FALSE(Map->Najezd2880);

    // A designation that reads finds its sheet; the window's end takes the frame with it.
    w->OvcPictureField1->setText(QString::fromStdString(TKlad2880::UpPackListSah(w->Fkl->ls)));
    w->NajdiList();
    EXPECT_EQ(w->Fkl->ActList, sheet);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Rohy2880(), nullptr);
    EXPECT_EQ(Map->Ram2880, nullptr);
}

// The frame in its colour index 8 in the map's pixels, the first cross 10 steps before the first corner and 8
// beside it and the 38th one step further along the sheet's side, and a double click on a corner line
// bringing that corner to the view's centre.
TEST_F(Klad2880WindowTest, TheFrameInPixelsTheCrossesAndTheCornerBroughtToTheCentre) {
    Map->Activated();
    Map->findChild<QAction*>("mnKlad2880")->trigger();
    TFKlad2880* w = Rohy2880();
    ASSERT_NE(w, nullptr);
    w->ComboBox1->setCurrentIndex(0);
    Press({1045000, 740000});
    ASSERT_GT(w->Fkl->ActList, 0);
    const std::array<TDPoint, 4> r = w->Fkl->Rohy;
    EXPECT_EQ(w->ColBtn->ColorIndex(), 8);
    TDRect box = DRectOfPoints(r.data(), 4);
    const double m = 0.1 * (box.X2 - box.X1);
    View().SubView({box.X1 - m, box.Y1 - m, box.X2 + m, box.Y2 + m});
    Drain();
    const QImage shot = Painted();
    const QRgb frame = platform::ToRgb(PaletteCtx().MapColors[8]) | 0xFF000000u;
    const auto frameNear = [&](const TDPoint& p) {
        const platform::TPoint c = Canvas(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (shot.valid(c.X + dx, c.Y + dy) && (shot.pixel(c.X + dx, c.Y + dy) | 0xFF000000u) == frame)
                    return true;
        return false;
    };
    for (size_t k = 0; k < 4; ++k) {
        const TDPoint a = r[k], b = r[(k + 1) % 4];
        EXPECT_TRUE(frameNear({(a.X + b.X) / 2, (a.Y + b.Y) / 2})) << "side " << k;
    }
    EXPECT_FALSE(frameNear({(r[0].X + r[2].X) / 2, (r[0].Y + r[2].Y) / 2})) << "the inside";

    w->CheckBox1->setChecked(true);
    w->CheckBox2->setChecked(true);
    ASSERT_NE(Map->Kriz2880, nullptr);
    const double a = std::hypot(r[1].X - r[0].X, r[1].Y - r[0].Y), d = 0.04 * a;
    const TDPoint u{(r[1].X - r[0].X) / a, (r[1].Y - r[0].Y) / a};
    const auto cross = [&](int i, int j) {
        const double x = (i - 10) * d, y = j * d;
        return TDPoint{r[0].X + u.X * x - u.Y * y, r[0].Y + u.Y * x + u.X * y};
    };
    // The element's points count from 1.
    const struct { int index, i, j; } crosses[] = {{1, 0, -8}, {38, 1, -8}};
    for (const auto& c : crosses) {
        const TDPoint got = Map->Kriz2880->EList()->GetVertexXY(c.index);
        EXPECT_NEAR(got.X, cross(c.i, c.j).X, 1e-6) << c.index;
        EXPECT_NEAR(got.Y, cross(c.i, c.j).Y, 1e-6) << c.index;
    }

    // A double click on the second corner's line.
    const TDRect clip = View().DClipRect();
    platform::TPoint at = Canvas(r[1]);
    ASSERT_GT(std::hypot(at.X - (clip.X1 + clip.X2) / 2, at.Y - (clip.Y1 + clip.Y2) / 2), 50);
    QListWidgetItem* line = w->ListBox1->item(1);
    ASSERT_NE(line, nullptr);
    emit w->ListBox1->itemDoubleClicked(line);
    Drain();
    at = Canvas(r[1]);
    EXPECT_NEAR(at.X, (clip.X1 + clip.X2) / 2, 1.0);
    EXPECT_NEAR(at.Y, (clip.Y1 + clip.Y2) / 2, 1.0);
}

// The map window that owns the window goes: the window with it, and what it drew.
TEST_F(Klad2880WindowTest, TheOwningMapWindowTakesTheWindowWithIt) {
    TMpChildF& other = NewWindow();
    other.Activated();
    other.findChild<QAction*>("mnKlad2880")->trigger();
    TFKlad2880* w = Rohy2880();
    ASSERT_NE(w, nullptr);
    w->ComboBox1->setCurrentIndex(0);
    Press({1045000, 740000});
    TGDSpomEl* frame = other.Ram2880;
    ASSERT_NE(frame, nullptr);
    CloseWindow(other);
    EXPECT_EQ(Rohy2880(), nullptr);
    EXPECT_LT(Disp().SpomGlob->IndexOfEl(frame), 0) << "the frame removed";
}

} // namespace
} // namespace tarvo::test
