/*
 * Checks the message queue: one message shows at a time, for its own length of real time, and then
 * the next takes over. current() is null when nothing is shown.
 */
#include "support/engine_fixture.h"

using testing_support::EngineTest;

using ToastsTest = EngineTest;

TEST_F(ToastsTest, AMessageStaysForItsTimeOfRealTimeEvenWhenTheGameIsFrozen) {
    engine->time().setTimeScale(0.f);
    engine->toasts().show("Need more key");
    // Given no time, the message lasts about two seconds: still there after 118 frames, gone after
    // 121.
    step(1);
    ASSERT_NE(engine->toasts().current(), nullptr);
    EXPECT_EQ(*engine->toasts().current(), "Need more key");
    step(117);  // 1.97 s
    ASSERT_NE(engine->toasts().current(), nullptr);
    step(3);  // 2.02 s
    EXPECT_EQ(engine->toasts().current(), nullptr);
}

TEST_F(ToastsTest, MessagesAreShownOneAfterTheOtherEachForItsWholeTime) {
    engine->toasts().show("first", 1.f);
    engine->toasts().show("second", 1.f);
    step(59);
    EXPECT_EQ(*engine->toasts().current(), "first");
    step(2);
    ASSERT_NE(engine->toasts().current(), nullptr);
    EXPECT_EQ(*engine->toasts().current(), "second");
    // The second message's time starts when it appears, not when it was queued, so almost its full
    // second remains.
    EXPECT_GT(engine->toasts().remaining(), 0.95f);
    step(62);
    EXPECT_EQ(engine->toasts().current(), nullptr);
}

TEST_F(ToastsTest, AMessageWithoutTimeIsNotQueued) {
    engine->toasts().show("never", 0.f);
    engine->toasts().show("never either", -1.f);
    EXPECT_EQ(engine->toasts().current(), nullptr);
    EXPECT_EQ(engine->toasts().waiting(), 0u);
}
