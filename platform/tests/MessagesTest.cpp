/*
 * Exercises the message bus, the tick source and the event loop binding. Send runs a receiver at
 * once and returns its result, while Post queues a message until processPendingMessages drains it.
 * Most receivers here append to a log, so one comparison checks both what arrived and in which
 * order. The event loop tests work on the shared context, which is therefore reset before and
 * after each of them.
 */
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tarvo::platform;

namespace {

struct TRecord {
    int value = 0;
};

class MessagesTest : public ::testing::Test {
protected:
    TMessageBus bus;
    std::vector<std::string> log;

    // The name is captured by copy because the handler outlives this call. A message 5 to the
    // receiver "a1" is logged as "a1:5".
    TReceiverId Logger(const std::string& name, TOwnerGroup group = TOwnerGroup::Application) {
        return bus.Register([this, name](TMessage& m) { log.push_back(name + ":" + std::to_string(m.Msg)); },
                            group);
    }
};

TEST_F(MessagesTest, SentPayloadChangedByReceiverIsSeenBySender) {
    // The payload is a pointer to the sender's record. any_cast needs exactly the type TRecord*
    // and throws on another. Send returns after the handler has run, so a record on the sender's
    // stack is still alive here.
    TReceiverId main = bus.Register([](TMessage& m) {
        std::any_cast<TRecord*>(m.LParam)->value = 42;
        m.Result = 7;
    });
    TRecord rec;
    EXPECT_EQ(bus.Send(main, 1144, 0, &rec), 7);
    EXPECT_EQ(rec.value, 42);
    EXPECT_EQ(bus.Send(999, 1144), 0) << "an unknown receiver answers 0";
}

TEST_F(MessagesTest, PostedMessagesRunOnlyWhenDrainedInOrder) {
    TReceiverId a = Logger("a");
    bus.Post(a, 1);
    bus.Post(a, 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.PendingCount(), 2u);
    // The result tells whether anything was waiting: true here, false for the empty queue below.
    EXPECT_TRUE(bus.processPendingMessages());
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2"}));
    EXPECT_FALSE(bus.processPendingMessages());
}

TEST_F(MessagesTest, MessagesPostedWhileDrainingRunInTheSameDrain) {
    // Declared before the handler that captures it by reference, because the handler posts to its
    // own id, which Register returns only afterwards.
    TReceiverId a = 0;
    a = bus.Register([&](TMessage& m) {
        log.push_back(std::to_string(m.Msg));
        if (m.Msg == 1)
            bus.Post(a, 2);
    });
    bus.Post(a, 1);
    bus.processPendingMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2"}));
}

TEST_F(MessagesTest, WithdrawnMessagesNeverArriveAndTheOthersKeepTheirOrder) {
    TReceiverId a = Logger("a");
    for (uint32_t m : {1u, 2u, 3u, 2u})
        bus.Post(a, m);
    // Both messages numbered 2 go, not just the first match.
    bus.Withdraw([](const TMessage& m) { return m.Msg == 2; });
    bus.processPendingMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:3"}));
}

TEST_F(MessagesTest, PostToUnregisteredReceiverIsDropped) {
    TReceiverId a = Logger("a");
    bus.Post(a, 1);
    // The message was accepted while the receiver existed. It is dropped because the receiver is
    // gone by the time of the drain.
    bus.Unregister(a);
    bus.processPendingMessages();
    EXPECT_TRUE(log.empty());
}

// The Application group comes first although m1 was registered before a1; within a group the order
// of registration holds. Sent and posted broadcasts follow the same order.
TEST_F(MessagesTest, BroadcastsFollowGroupsThenRegistrationOrder) {
    Logger("m1", TOwnerGroup::MainForm);
    Logger("a1");
    Logger("m2", TOwnerGroup::MainForm);
    Logger("a2");
    bus.SendToAllForms(5);
    bus.PostToAllForms(6);
    bus.processPendingMessages();
    EXPECT_EQ(log,
              (std::vector<std::string>{"a1:5", "a2:5", "m1:5", "m2:5", "a1:6", "a2:6", "m1:6", "m2:6"}));
}

// The first pass covers the Application group, the second the MainForm group. A throw in the first
// ends both passes, so not even m2 is reached; a throw in the second costs only that receiver. In
// neither case does the exception reach the caller.
TEST_F(MessagesTest, SendToAllFormsExceptionRules) {
    bus.Register([](TMessage&) { throw std::runtime_error("first"); });
    Logger("a2");
    bus.Register([](TMessage&) { throw std::runtime_error("second"); }, TOwnerGroup::MainForm);
    Logger("m2", TOwnerGroup::MainForm);
    bus.SendToAllForms(9);
    EXPECT_TRUE(log.empty()) << "an exception in the first pass ends the broadcast";

    // Drops the receivers of the first half, whose throwing handler would end the next broadcast
    // too.
    bus.Reset();
    Logger("a1");
    bus.Register([](TMessage&) { throw std::runtime_error("second"); }, TOwnerGroup::MainForm);
    Logger("m2", TOwnerGroup::MainForm);
    bus.SendToAllForms(9);
    EXPECT_EQ(log, (std::vector<std::string>{"a1:9", "m2:9"})) << "the second pass skips the failing form";
}

TEST_F(MessagesTest, HandlerMayUnregisterItself) {
    TReceiverId a = 0;
    a = bus.Register([&](TMessage&) {
        // The handler still uses its captures after this call, so the bus has to keep the function
        // alive until it returns.
        bus.Unregister(a);
        log.push_back("ran");
    });
    bus.Send(a, 1);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(bus.IsRegistered(a));
}

TEST(TickCount, InjectableSource) {
    SetTickSource([] { return 1234u; });
    EXPECT_EQ(TickCount(), 1234u);
    // A null source brings back the default one, so the fixed 1234 does not leak into other tests.
    // Two reads may fall on the same tick, hence "greater or equal" below.
    SetTickSource(nullptr);
    uint32_t t1 = TickCount();
    EXPECT_GE(TickCount(), t1);
}

// The drain delivers the bus's queue only; pumping and waiting go through the bound event loop.
class EventLoopTest : public ::testing::Test {
protected:
    // The context outlives a test, while the callbacks bound to it capture the fixture or locals
    // of the test body. The reset after the test keeps them from being called later.
    void SetUp() override { MessagesCtx().Reset(); }
    void TearDown() override { MessagesCtx().Reset(); }
    int32_t Pumps = 0;
    std::vector<int32_t> Frames;
    void BindCountingLoop() {
        EventLoop().Pump = [this] { ++Pumps; };
        EventLoop().Frame = [this](int32_t step) { Frames.push_back(step); };
    }
};

TEST_F(EventLoopTest, TheDrainNeverPumpsAndAPumpDrainsAfterwards) {
    BindCountingLoop();
    std::vector<int32_t> seen;
    const TReceiverId r = MessageBus().Register([&](TMessage& m) { seen.push_back(int32_t(m.Msg)); });
    MessageBus().Post(r, 1);
    EXPECT_TRUE(MessageBus().processPendingMessages());
    EXPECT_EQ(Pumps, 0);
    MessageBus().Post(r, 2);
    // Message 2 is delivered without a drain of its own: PumpEvents calls the bound Pump and then
    // empties the queue.
    PumpEvents();
    EXPECT_EQ(Pumps, 1);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));
    {
        // The guard reports +1 when it is made and -1 when it is destroyed, so the calls balance
        // however the scope is left.
        const TLoopFrame frame;
        EXPECT_EQ(Frames, (std::vector<int32_t>{1}));
    }
    EXPECT_EQ(Frames, (std::vector<int32_t>{1, -1}));
}

TEST_F(EventLoopTest, AWaitEndsWhenItsTestHoldsAndFailsWhenNothingCanChange) {
    int32_t step = 0;
    // Without a bound loop and with an empty queue the wait gives up and returns false; it would
    // otherwise never end.
    EXPECT_FALSE(WaitEvents([&] { return step > 0; })) << "nothing bound, nothing pending";
    const TReceiverId r = MessageBus().Register([&](TMessage&) { ++step; });
    MessageBus().Post(r, 1);
    EXPECT_TRUE(WaitEvents([&] { return step > 0; })) << "the queue alone changed it";

    // The queue has left step at 1, so three pumps bring it to 4. The condition is tested after
    // each one, or step would run past 4.
    EventLoop().Pump = [&] { ++step; };
    EXPECT_TRUE(WaitEvents([&] { return step >= 4; }));
    EXPECT_EQ(step, 4) << "one pump a round";

    // This callback takes step from 4 to 10. The Pump bound above is still there, and one more
    // call of it afterwards would make 11.
    EventLoop().WaitUntil = [&](const std::function<bool()>& done) {
        step = 10;
        EXPECT_TRUE(done());
    };
    EXPECT_TRUE(WaitEvents([&] { return step >= 10; }));
    EXPECT_EQ(step, 10) << "a bound loop waits instead of pumping";
}

} // namespace
