/*
 * Checks the list of open sources from which a user picks those to close. Sources are added to a
 * real broker, then either the list is used alone or its window is opened through ZobrazZdroje,
 * which keeps the caller's pointer up to date. Confirming removes the marked sources from the
 * broker and posts messages, which the test main window counts. Window deletion and messages are
 * both deferred, so the tests push them through before checking.
 */
#include "display/DGBroker.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "jobs/LstBroDS.h"
#include "platform/Messages.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QCoreApplication>
#include <QEvent>

namespace tarvo::test {
namespace {

class TRasterSource : public TFakeSource {
public:
    TRasterSource() : TFakeSource("Bitmap") { FGdsType = gds_Ras; }
};

// The bus is fresh before the main window registers on it.
struct TFreshBus {
    TFreshBus() { platform::MessageBus().Reset(); }
};

class LstBroDS : public ::testing::Test {
protected:
    // Members are built in the order declared, so the bus is reset before Main registers on it.
    // Moving this below Main would wipe out that registration.
    TFreshBus Bus;
    template <class T = TFakeSource> TGDSource* Add(const std::string& type, const std::string& file) {
        std::unique_ptr<TGDSource> s;
        // The plain fake takes its type name as an argument. The other kinds set their own, so
        // "type" is ignored for them.
        if constexpr (std::is_same_v<T, TFakeSource>)
            s = CreateDS<TFakeSource>(&Broker, type);
        else
            s = CreateDS<T>(&Broker);
        s->SetSourceName(file);
        // The broker takes ownership; the pointer returned is for setting flags and stays usable
        // only while the source is in the broker.
        return Broker.InsertComponent(std::move(s));
    }
    // Carries out pending deleteLater calls, which would otherwise wait for an event loop that
    // these tests do not run.
    static void Deferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    size_t Posted(uint32_t msg) {
        // Queued messages are delivered first, or the count would miss them. The counts add up
        // over the whole test.
        platform::MessageBus().processPendingMessages();
        return Main.Count(msg);
    }

    // Removes a window a test left open. The body runs before the members are destroyed, so Broker
    // and Main still exist then.
    ~LstBroDS() override { delete Open; }

    TGDBroker Broker;
    TTestMainWindow Main{Broker};
    TFBroGds* Open = nullptr; // the list window while it is open
};

TEST_F(LstBroDS, OnlyListableSources) {
    Add("QYDEDIT", "/d/edit.qyd");
    // Flag bits 2 and 4 each keep a source off the list, as does the type QYDEDIT.
    Add("Qyd", "/d/pom.qyd")->DSFlag |= 2;
    Add("Qyd", "/d/int.qyd")->DSFlag |= 4;
    EXPECT_TRUE(TBroGdsList(Broker).Rows.empty());
    ZobrazZdroje(Broker, Open);
    Deferred();
    EXPECT_EQ(Open, nullptr) << "nothing to list: the window closes at once";
}

TEST_F(LstBroDS, ALoneSourceIsMarkedAndClosed) {
    Add("Qyd", "/d/a.qyd");
    EXPECT_FALSE(ZobrazZdroje(Broker, Open));
    TFBroGds* w = Open;
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(ZobrazZdroje(Broker, Open));
    EXPECT_EQ(Open, w) << "one window at most";
    ASSERT_EQ(w->List().Rows.size(), 1u);
    EXPECT_TRUE(w->List().Rows[0].Mark);
    w->BitBtn1Click();
    Deferred();
    EXPECT_EQ(Open, nullptr);
    EXPECT_EQ(Broker.FindSourceName("/d/a.qyd"), -1);
    EXPECT_EQ(Posted(1328), 1u);
    // Posted when one source remains, as in the next test, but not when the last one has gone.
    EXPECT_EQ(Posted(GDM_SHOWLASTGDS), 0u);
}

TEST_F(LstBroDS, ClosingAllButOneAndRasters) {
    Add("Qyd", "/d/a.qyd");
    Add<TRasterSource>("", "/d/r.tbm");
    Add("Qyd", "/d/b.qyd");
    TBroGdsList list(Broker);
    // The rows follow the order of adding, so this marks a.qyd and the raster and leaves b.qyd as
    // the single source.
    list.Rows[0].Mark = list.Rows[1].Mark = true;
    EXPECT_TRUE(list.Confirm());
    EXPECT_EQ(Broker.FindSourceName("/d/a.qyd"), -1);
    EXPECT_EQ(Broker.FindSourceName("/d/r.tbm"), -1);
    EXPECT_GE(Broker.FindSourceName("/d/b.qyd"), 0);
    EXPECT_EQ(Posted(GDM_SHOWLASTGDS), 1u);
    EXPECT_EQ(Posted(GDM_RASTERCLOSED), 1u);
}

TEST_F(LstBroDS, CancelClosesNothing) {
    Add("Qyd", "/d/a.qyd");
    Add("Qyd", "/d/b.qyd");
    ZobrazZdroje(Broker, Open);
    TFBroGds* w = Open;
    ASSERT_NE(w, nullptr);
    w->List().MarkAll(true);
    w->BitBtn2Click();
    Deferred();
    EXPECT_GE(Broker.FindSourceName("/d/a.qyd"), 0);
    EXPECT_GE(Broker.FindSourceName("/d/b.qyd"), 0);
    EXPECT_EQ(Posted(1328), 0u);
}

TEST_F(LstBroDS, MarkingByType) {
    Add("Qyd", "/d/a.qyd");
    Add("QydX", "/d/b.qyd");
    Add("Qyd", "/d/c.qyd");
    ZobrazZdroje(Broker, Open);
    TFBroGds* w = Open;
    ASSERT_NE(w, nullptr);
    w->PopupFor(0);
    // The two type entries come from the row clicked; with row -1 they are left out. PopupClick
    // takes an index into this list, so 2 is "+ Typ=Qyd".
    EXPECT_EQ(w->PopupItems(), (std::vector<std::string>{"Vybrat vše", "Nový výběr", "+ Typ=Qyd", "- Typ=Qyd"}));
    w->PopupClick(2);
    const auto& rows = w->List().Rows;
    EXPECT_TRUE(rows[0].Mark);
    EXPECT_FALSE(rows[1].Mark) << "a type the row's type prefixes is another type";
    EXPECT_TRUE(rows[2].Mark);
    w->PopupFor(-1);
    EXPECT_EQ(w->PopupItems().size(), 2u);
    w->PopupClick(0);
    EXPECT_TRUE(rows[1].Mark);
    w->PopupClick(1);
    EXPECT_FALSE(rows[0].Mark || rows[1].Mark || rows[2].Mark);

    // A layer closed elsewhere while the list is open is not freed again.
    w->List().Rows[0].Mark = true;
    // The marked row still refers to the source just removed, so confirming has to check it
    // against the broker first.
    Broker.DelGDS(rows[0].Source, true);
    w->BitBtn1Click();
    Deferred();
    EXPECT_GE(Broker.FindSourceName("/d/b.qyd"), 0);
    EXPECT_GE(Broker.FindSourceName("/d/c.qyd"), 0);
}

} // namespace
} // namespace tarvo::test
