/*
 * Opens the export window through a small window registry, clicks it with simulated mouse presses
 * and checks the map message, the written file and the status line. DgnZeqBremeno asks the
 * registry for the window, and the registry's pointer W shows whether it still lives.
 */
#include "workdrawing/qt/LyxDgnZeqBrem.h"

#include "dgn/model/DgnObjN_Seed.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Path.h"
#include "workdrawing/tests/ExportFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstring>

namespace tarvo::test {
namespace {

constexpr uint32_t GDM_NAJEZD = 1346;

// The registry as the program's: the easement window made on demand, freed by request or by its close.
class TZeqWindows : public TAppWindows {
public:
    ~TZeqWindows() override { delete W; }
    TAppWindow* AppWindow(TWinClass c, bool create) override {
        if (c != TWinClass::TFQydDgnZeqB)
            return nullptr;
        if (!W && create) {
            W = new TFQydDgnZeqB;
            // The window can go by its own close or by FreeWindow; the signal sent during its
            // destruction clears W in both cases, so the registry neither returns nor deletes a
            // dead window.
            QObject::connect(W, &QObject::destroyed, [this] { W = nullptr; });
        }
        return W;
    }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass) override { return nullptr; }
    void FreeWindow(TWinClass c) override {
        if (c == TWinClass::TFQydDgnZeqB)
            delete W;
    }
    TFQydDgnZeqB* W = nullptr;
};

class FQydDgnZeqBTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        Write("app/Zeq/zeq2d.dgn", DgnSeed2D());
        WorkGdsPorts().Windows = &Windows;
    }
    void TearDown() override {
        G.reset();
        WorkGdsExportTest::TearDown();
    }
    // A closed ring of 10 by 10 with its first point repeated at the end, which gives the expected
    // area of 100.00 and 5 vertices.
    void Square() {
        OpenPlan({Feat(1, TQydDgnZeqB::FeatureName, 0)});
        AddLine({{1000, 2000}, {1010, 2000}, {1010, 2010}, {1000, 2010}, {1000, 2000}}, 1, 5);
    }
    TZeqWindows Windows;
};

TEST_F(FQydDgnZeqBTest, TheWindowListsTheAreasAndAClickFitsTheViewToOne) {
    Square();
    G->DgnZeqBremeno();
    TFQydDgnZeqB* w = Windows.W;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "QYD -> DGN bremeno Zeq");
    EXPECT_EQ(w->Button1->text().toStdString(), "Vytvoř DGN");
    ASSERT_EQ(w->ListBox1->count(), 1);
    EXPECT_EQ(w->ListBox1->item(0)->text().toStdString(), "Plocha=100.00 - 5 vrcholů");
    // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
    // the list widget itself.
    const QRect r = w->ListBox1->visualItemRect(w->ListBox1->item(0));
    QTest::mouseClick(w->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(Main->Count(GDM_NAJEZD), 1u);
    for (const auto& m : Main->Messages) {
        if (m.Msg != GDM_NAJEZD)
            continue;
        EXPECT_EQ(m.WParam, 2);
        const auto* o = std::any_cast<TObjSelect>(&m.LParam);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Source, G->GdsHandle());
        EXPECT_TRUE(o->Data.P[0].X >= 1000 && o->Data.P[0].X <= 1010 && o->Data.P[0].Y >= 2000 &&
                    o->Data.P[0].Y <= 2010)
            << "the area's point";
        double radius = 0;
        // Variant holds the radius as raw bytes. The square's diagonal is 14.14, so 7.07 is
        // expected.
        std::memcpy(&radius, o->Data.Variant, sizeof radius);
        EXPECT_NEAR(radius, 5 * std::sqrt(2.0), 0.01) << "half the diagonal";
    }
}

TEST_F(FQydDgnZeqBTest, CreatingTheDesignFileClosesAndFreesTheWindow) {
    Square();
    Dialogs.SaveAs = Path("plan/out.dgn");
    G->DgnZeqBremeno();
    ASSERT_NE(Windows.W, nullptr);
    QTest::mouseClick(Windows.W->Button1, Qt::LeftButton);
    // Closing only posts the deletion, and no event loop runs in the test, so the posted delete is
    // delivered by hand before W is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Windows.W, nullptr);
    EXPECT_TRUE(platform::FileExists(Path("plan/out.dgn")));
    EXPECT_EQ(Pom->Status.back(), "Do DGN vloženo 1 břemen");
}

TEST_F(FQydDgnZeqBTest, ADrawingItCannotTakeShowsTheWindowsTextAndFreesIt) {
    OpenPlan({Feat(2, "Hranice", 7)});
    G->DgnZeqBremeno();
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Topologie <Bř.věcné_Nh> nenalezena !"});
    // No deferred delete was sent here, so the refused window is gone by the time DgnZeqBremeno
    // returns.
    EXPECT_EQ(Windows.W, nullptr);
    EXPECT_EQ(Pom->Status.back(), "Do DGN vloženo 0 břemen");
}

} // namespace
} // namespace tarvo::test
