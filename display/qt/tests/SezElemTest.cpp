/*
 * Drives the element list window through one full life against a fake drawing with two elements:
 * fill, show by message, edit, click, refill, freed drawing, close. The fixture lends its own
 * radius to the shared display context and binds the window; teardown undoes both and clears the
 * list and the message bus, all of which outlive a test. The steps share one window and depend on
 * the state left by the step before.
 */
#include "display/qt/SezElem.h"

#include "display/DgContext.h"
#include "display/SezElem.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "platform/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Two marked elements, the second deleted since the list was filled.
class TTwoElements : public TSezElemGds {
public:
    void ForEachMarked(const std::function<void(const TSezElemItem&)>& Fn) override {
        Fn({"Hranice", 3, 's', false, 0, 0});
        Fn({"Budova", 5, 'y', false, 0, 0});
    }
    bool PositionElem(int32_t ElInd, TSezElemPos& Pos) override {
        // The first member is true just for element 5, so a click on "Budova" finds it deleted
        // while "Hranice" stays valid.
        Pos = {ElInd == 5, {0, 0, 10, 10}, 's', {1, 2}, {1, 2}, {3, 3}};
        return true;
    }
    TGDSource& SezSource() override { return Src; }
    TFakeSource Src;
};

class FSezElemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context holds a pointer into this fixture, so TearDown must null it before the
        // fixture dies.
        Disp().RadiusOkoli = &radius;
        BindSezElemWindow(nullptr);
    }
    void TearDown() override {
        UnbindSezElemWindow();
        SezElemList().Clear();
        Disp().RadiusOkoli = nullptr;
        platform::MessageBus().Reset();
    }
    int32_t radius = 7;
    TTwoElements drawing;
};

TEST_F(FSezElemTest, TheWindowShowsTheListOnItsMessageAndMarksADeletedElement) {
    const uint32_t receiver = ZobrazSezElem(drawing);
    TFSezElem* w = SezElemWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(receiver, w->Receiver());
    EXPECT_FALSE(w->isVisible()) << "filled, not shown";
    // Posting merely queues the message; the window appears once the queue is processed.
    platform::MessageBus().Post(receiver, GDM_SHOWELEMLIST);
    platform::MessageBus().processPendingMessages();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "Elementy (2)");
    EXPECT_EQ(w->edPolomer->text().toStdString(), "7");
    EXPECT_EQ(w->edPolomer->maxLength(), 5);
    EXPECT_EQ(w->edPolomer->toolTip().toStdString(), "Minimální poloměr okolí (0=nemění měřítko)");
    ASSERT_EQ(w->ListBox1->count(), 2);
    EXPECT_EQ(w->ListBox1->item(0)->text().toStdString(), "Hranice 3");

    // The field already holds "7", so the typed digit makes "70".
    QTest::keyClicks(w->edPolomer, "0");
    EXPECT_EQ(radius, 70) << "the entry sets the program's radius";

    QListWidgetItem* second = w->ListBox1->item(1);
    w->ListBox1->setCurrentItem(second);
    QTest::mouseClick(w->ListBox1->viewport(), Qt::LeftButton, {},
                      w->ListBox1->visualItemRect(second).center());
    EXPECT_EQ(second->text().toStdString(), "Budova 5-zrušený");

    // Refilling rebuilds the row texts, which drops the deletion mark set by the click.
    ZobrazSezElem(drawing);
    EXPECT_EQ(SezElemWindow(), w) << "one window, filled again";
    EXPECT_EQ(w->ListBox1->item(1)->text().toStdString(), "Budova 5");
    SezElemGdsFreed(drawing);
    EXPECT_FALSE(w->isVisible()) << "a freed drawing hides the list";
    EXPECT_EQ(w->ListBox1->count(), 0);

    w->show();
    w->close();
    // No event loop runs here, so deferred deletions are delivered by hand before the check. From
    // here on w must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SezElemWindow(), nullptr) << "it frees itself when closed";
}

} // namespace
