/*
 * Runs the shared progress list against a fake label and gauge and checks what it writes to them
 * and which lock messages reach the main window. SetUp hands both fakes to the list, a test then
 * goes through Start, progress calls and Stop, and TearDown frees the list while the fakes still
 * exist. Lock messages are looked at after the bus has been drained with processPendingMessages.
 */
#include "foundation/DPomUtil.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

using namespace tarvo;
using platform::MessageBus;
using platform::TMessage;

namespace {

struct TFakeGauge : TProgressGauge {
    int32_t percent = -1;
    bool visible = false;
    int32_t Progress() const override { return percent; }
    void SetProgress(int32_t p) override { percent = p; }
    bool Visible() const override { return visible; }
    void SetVisible(bool v) override { visible = v; }
};

struct TFakeLabel : TProgressLabel {
    // Keeps repeated captions as well, because the interval test counts writes and not differing
    // texts.
    std::vector<std::string> writes;
    std::string caption;
    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& t) override {
        caption = t;
        writes.push_back(t);
    }
    void Repaint() override {}
};

class ProgressListTest : public ::testing::Test {
protected:
    TFakeGauge gauge;
    TFakeLabel label;
    std::vector<int64_t> locks; // wParam of every 1171 the main window received

    void SetUp() override {
        MessageBus().Reset();
        // The handler captures the fixture, so TearDown resets the bus before the fixture is gone.
        auto id = MessageBus().Register([this](TMessage& m) {
            if (m.Msg == GDM_PROGRESSLOCK)
                locks.push_back(m.WParam);
        });
        MessageBus().SetMainWindow(id);
        CreateProgressList(&label, &gauge);
    }
    void TearDown() override {
        FreeProgressList();
        MessageBus().Reset();
    }
};

TEST_F(ProgressListTest, WithoutGaugeNothingHappens) {
    CreateProgressList(&label, nullptr);
    ProgressList().Start("Index", 10, "");
    ProgressList().IncHotovo();
    EXPECT_FALSE(ProgressList().Aktivni);
    EXPECT_EQ(ProgressList().Hotovo(), 0);
    ProgressList().Stop(-1);
    MessageBus().processPendingMessages();
    EXPECT_TRUE(locks.empty()) << "the unmatched EnableControl is harmless";
    EXPECT_TRUE(label.writes.empty());
}

TEST_F(ProgressListTest, LabelWriteIntervalsByRunSize) {
    struct Case {
        int32_t max;
        int32_t calls; // IncHotovo calls after Start
        // Start's own write counts: 10 calls at every second one give 5 more, so 6; 22 calls at
        // every eleventh give 2 more, so 3. A maximum of 0 takes the interval of eleven too.
        size_t writes; // label writes including the one at Start
    };
    // Up to 49 units every second call, 50..999 every eleventh, above every 101st.
    const Case cases[] = {{10, 10, 6}, {500, 22, 3}, {5000, 202, 3}, {0, 22, 3}};
    for (const auto& c : cases) {
        label.writes.clear();
        ProgressList().Start("Index", c.max, " KB");
        for (int i = 0; i < c.calls; ++i)
            ProgressList().IncHotovo();
        EXPECT_EQ(label.writes.size(), c.writes) << c.max;
        ProgressList().Stop(0);
    }
    EXPECT_EQ(label.writes.front(), "Index 0/0 KB");
    EXPECT_FALSE(gauge.visible) << "a run without a maximum hides the gauge";
}

TEST_F(ProgressListTest, StopTakesMaximumAndGaugeNeverMovesBack) {
    ProgressList().Start("Hrany", 250, "");
    EXPECT_TRUE(gauge.visible);
    ProgressList().SetHotovo(125);
    EXPECT_EQ(gauge.percent, 50);
    // 125 of 250 gave 50 percent; 10 of 250 would be 4, yet the gauge stays at 50.
    ProgressList().SetHotovo(10);
    EXPECT_EQ(gauge.percent, 50) << "the gauge never moves back within a run";
    ProgressList().Stop(-1);
    EXPECT_EQ(gauge.percent, 100);
    EXPECT_EQ(label.caption, "Hrany 250/250");
    // Procento is a fraction, so a finished run reads 1 where the gauge reads 100.
    EXPECT_DOUBLE_EQ(ProgressList().Procento, 1);

    label.writes.clear();
    ProgressList().Start("Uzly", 40, "");
    size_t afterStart = label.writes.size();
    ProgressList().Stop(0);
    EXPECT_EQ(label.writes.size(), afterStart) << "Stop with 0 writes nothing";
}

TEST_F(ProgressListTest, NestedRunsLockOnce) {
    ProgressList().Start("outer", 100, "");
    ProgressList().Start("inner", 10, "");
    ProgressList().Stop(-1);
    MessageBus().processPendingMessages();
    // After two Starts and one Stop the window has received a single 1; the 2 comes with the Stop
    // that ends the outer run.
    EXPECT_EQ(locks, (std::vector<int64_t>{1}));
    ProgressList().Stop(-1);
    MessageBus().processPendingMessages();
    EXPECT_EQ(locks, (std::vector<int64_t>{1, 2}));
}

TEST_F(ProgressListTest, StatLine) {
    ProgressList().SetStatLine("Čtení");
    EXPECT_EQ(ProgressList().StatLine(), "Čtení");
    // A list made without a label answers with an empty status line instead of the text set
    // before.
    CreateProgressList(nullptr, &gauge);
    EXPECT_EQ(ProgressList().StatLine(), "");
}

} // namespace
