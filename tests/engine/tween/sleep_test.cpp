// Sleeping tweens: not stepped while asleep, and woken exactly where a twin that ran all along
// stands, frame for frame.

#include "engine/log.h"
#include "engine/tween/tween_system.h"
#include "tween_fixture.h"

#include <functional>

namespace {

using namespace engine::tween;
using engine::Vec3;
using tween_test::TweenTest;

/// A tween that loops for ever on `t`, as the moving obstacles have them.
using MakeLoop = std::function<TweenHandle(engine::Transform& t)>;

// One kind of endless loop under test. The name also becomes part of the test's name, so it must
// be unique and hold only characters that GoogleTest accepts there.
struct LoopShape {
    const char* name;
    MakeLoop make;
    // GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of
    // the struct.
    friend void PrintTo(const LoopShape& shape, std::ostream* out) { *out << shape.name; }
};

// TweenTest is a plain fixture, so the parameter comes in through WithParamInterface beside it.
class SleepingLoops : public TweenTest, public ::testing::WithParamInterface<LoopShape> {
protected:
    static void expectSame(const engine::Transform& a, const engine::Transform& b) {
        // Exactly: a woken loop must not drift from the one that never slept.
        EXPECT_EQ(a.localPosition(), b.localPosition());
        EXPECT_EQ(a.localRotation(), b.localRotation());
        EXPECT_EQ(a.localScale(), b.localScale());
    }
};

TEST_P(SleepingLoops, WakeWhereATwinThatNeverSleptIs) {
    auto& awake = transform("Awake");
    auto& sleeper = transform("Sleeper");
    // Both twins are built from the same shape in the same frame, so sleep is the only difference
    // between them.
    GetParam().make(awake);
    TweenHandle h = GetParam().make(sleeper);
    // 37 frames are about 0.62 s, which leaves the tween partway through its motion when it falls
    // asleep.
    frames(37);
    h.setAsleep();
    const Vec3 at = sleeper.localPosition();
    const engine::Quat turned = sleeper.localRotation();
    // Long enough to cross many loops, with a stretch of frozen time in between.
    frames(600);
    // With the time scale at 0 the twin stands still for 45 frames. A sleeper that counted frames
    // instead of scaled time would wake 0.75 s ahead.
    engine.time().setTimeScale(0.f);
    frames(45);
    engine.time().setTimeScale(1.f);
    frames(1001);
    // Waking has not been asked for yet, so the target must still hold the pose it fell asleep in.
    EXPECT_EQ(sleeper.localPosition(), at);
    EXPECT_EQ(sleeper.localRotation(), turned);
    h.setAsleep(false);
    // 200 frames are about 3.3 s, longer than one round of each shape, so the comparison also
    // crosses a loop boundary after waking.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        expectSame(sleeper, awake);
    }
}

TEST_P(SleepingLoops, ASleeperFromTheStartWakesAsIfItHadRun) {
    auto& awake = transform("Awake");
    auto& sleeper = transform("Sleeper");
    GetParam().make(awake);
    TweenHandle h = GetParam().make(sleeper).setAsleep();
    frames(5000);
    // Asleep before its first step: it has not even read where it starts from.
    EXPECT_EQ(sleeper.localPosition(), Vec3(0.f));
    h.setAsleep(false);
    // Catching up happens in the tween step of a frame, so one frame has to run before the two can
    // be compared.
    frames(1);
    expectSame(sleeper, awake);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, SleepingLoops,
    ::testing::Values(
        LoopShape{"Patrol",
                  [](engine::Transform& t) -> TweenHandle {
                      // Two legs, each with its own wait, so the waking time may fall in a wait or
                      // in a move.
                      return sequence()
                          .append(moveLocal(t, {2.f, 0.f, 0.f}, 1.f).setEase(Ease::Linear).setDelay(0.5f))
                          .append(moveLocal(t, {-2.f, 0.f, 0.f}, 1.f).setEase(Ease::Linear).setDelay(0.5f))
                          .setLoops(-1, LoopType::Restart)
                          .setEase(Ease::Linear);
                  }},
        LoopShape{"Spin",
                  [](engine::Transform& t) -> TweenHandle {
                      // A turn of 360 degrees ends in the orientation it began with, so the rotate
                      // mode has to keep the full turn rather than take the shortest way.
                      return sequence()
                          .append(rotateLocal(t, {0.f, 360.f, 0.f}, 2.f, RotateMode::FastBeyond360)
                                      .setEase(Ease::Linear))
                          .setLoops(-1, LoopType::Restart)
                          .setEase(Ease::Linear);
                  }},
        LoopShape{"EasedYoyo",
                  [](engine::Transform& t) -> TweenHandle {
                      // Direction depends on whether an odd or even number of loops went by during
                      // the sleep.
                      return moveLocal(t, {1.f, 3.f, -2.f}, 0.7f)
                          .setEase(Ease::InOutQuad)
                          .setDelay(0.3f)
                          .setLoops(-1, LoopType::Yoyo);
                  }},
        LoopShape{"GrowingScale",
                  [](engine::Transform& t) -> TweenHandle {
                      // Each loop builds on the one before, so the woken scale depends on how many
                      // loops were slept through. Only the scale check in expectSame can tell the
                      // twins apart here.
                      return scaleTo(t, 2.f, 0.9f).setLoops(-1, LoopType::Incremental);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ASleeperCallsNothingAndCatchesUpInOneStep) {
    auto& t = transform();
    int updates = 0, completed = 0;
    TweenHandle h = moveLocalX(t, 10.f, 1.f)
                        .setEase(Ease::Linear)
                        .onUpdate([&] { ++updates; })
                        .onComplete([&] { ++completed; })
                        .setAsleep();
    EXPECT_TRUE(h.asleep());
    // Two seconds, twice the tween's length: it stays active past its end because nothing steps
    // it.
    frames(120);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(t.localPosition().x, 0.f);
    EXPECT_TRUE(h.active());
    h.setAsleep(false);
    frames(1);
    // Its end passed while it slept: the step that wakes it ends it.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.localPosition().x, 10.f);
    EXPECT_FALSE(h.active());
}

TEST_F(TweenTest, ASleeperWhoseObjectIsGoneIsLetGo) {
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 10; ++i) {
        engine::GameObject& o = object();
        // Endless loops never complete by themselves, so only the loss of the target can end these
        // tweens.
        handles.push_back(moveLocalX(o.transform(), 1.f, 1.f).setLoops(-1).setAsleep());
        engine.world().destroy(&o);
    }
    auto* sys = engine::tween::detail::TweenSystem::existing();
    // Destroying the targets does not drop the sleepers at once; the system lets them go during
    // the frames that follow.
    EXPECT_EQ(sys->sleepingCount(), 10u);
    frames(10);
    EXPECT_EQ(sys->sleepingCount(), 0u);
    for (const TweenHandle& h : handles) EXPECT_FALSE(h.active());
}

TEST_F(TweenTest, ASleeperCanBeKilledAndWakingADeadOneDoesNothing) {
    auto& t = transform();
    TweenHandle h = moveLocalX(t, 1.f, 1.f).setLoops(-1).setAsleep();
    frames(3);
    h.kill();
    EXPECT_FALSE(h.active());
    h.setAsleep(false);
    // Half a second is enough for a revived tween to move x visibly away from 0.
    frames(30);
    EXPECT_EQ(t.localPosition().x, 0.f);
    EXPECT_EQ(engine::tween::detail::TweenSystem::existing()->sleepingCount(), 0u);
}

TEST_F(TweenTest, SleepAndWakeWithinOneFrameLeaveTheTweenSteppedOnce) {
    auto& t = transform();
    int updates = 0;
    TweenHandle h = moveLocalX(t, 1.f, 10.f).onUpdate([&] { ++updates; });
    frames(2);
    // The toggles run inside a frame, from a component callback that clears its function first and
    // so fires once. Two frames before and three after must give five updates: none lost, none
    // doubled.
    object().addComponent<tween_test::RunsInFrame>()->fn = [&] {
        h.setAsleep();
        h.setAsleep(false);
        h.setAsleep();
        h.setAsleep(false);
    };
    frames(3);
    EXPECT_EQ(updates, 5);
}

TEST_F(TweenTest, ATweenInASequenceDoesNotSleepOnItsOwn) {
    auto& t = transform();
    TweenHandle inner = moveLocalX(t, 1.f, 1.f).setEase(Ease::Linear);
    sequence().append(inner);
    // The capture must exist before the refused call, or the message would be missed.
    engine::log::Capture capture;
    inner.setAsleep();
    EXPECT_FALSE(inner.asleep());
    EXPECT_TRUE(capture.contains("inside a sequence"));
    // The refusal leaves the tween running with its sequence: halfway through one second, x is
    // 0.5.
    seconds(0.5);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, MovedOntoRealTimeATweenKeepsTheTimeItHasRun) {
    // Starts outside the range 0 to 1, so a setter that was never called would show.
    float last = -1.f;
    TweenHandle h = value(0.f, 1.f, 1.f, [&](float v) { last = v; }).setEase(Ease::Linear);
    seconds(0.25);
    engine.time().setTimeScale(0.f);
    frames(15);
    EXPECT_NEAR(last, 0.25f, 1e-5f);
    h.setRealtime();
    seconds(0.25);
    // 15 frames before the freeze and 15 after the switch make 0.5 s. Counting the frozen frames
    // as well would give 0.75.
    EXPECT_NEAR(last, 0.5f, 1e-5f);
}

}  // namespace
