/*
 * Starts tweens on real objects, steps a headless engine in frames of 1/60 s and checks positions,
 * rotations, values and callback counts. Most tweens use linear ease, so an expected value is a
 * plain share of the distance. Handles tell whether a tween still runs, and counters captured by
 * reference tell how often its callbacks fired. Tables of cases drive the loop, clock and rotation
 * tests.
 */
#include "engine/log.h"
#include "engine/ui/widgets.h"
#include "tween_fixture.h"

namespace {

using namespace engine::tween;
using engine::Vec3;
using tween_test::TweenTest;

// The target is moved to 4 halfway through the delay. After the other 0.25 s of delay and 0.5 s of
// tween it stands at 4 + 6 * 0.5 = 7; a start read at the call would give 5.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    auto& t = transform();
    moveLocalX(t, 10.f, 1.f).setDelay(0.5f).setEase(Ease::Linear);
    seconds(0.25);
    t.setLocalPosition({4.f, 0.f, 0.f});
    seconds(0.25 + 0.5);
    EXPECT_NEAR(t.localPosition().x, 7.f, 1e-3f);
}

TEST_F(TweenTest, RunsForItsDurationAndCompletesOnceInTheFrameItEnds) {
    auto& t = transform();
    int completed = 0, updates = 0;
    TweenHandle h = moveLocal(t, {10.f, 0.f, 0.f}, 1.f)
                        .setEase(Ease::Linear)
                        .onUpdate([&] { ++updates; })
                        .onComplete([&] { ++completed; });
    // One second is 60 frames: frame 59 must leave the tween running and frame 60 must end it, and
    // that last frame still counts as an update.
    frames(59);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(h.active());
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(t.localPosition(), Vec3(10.f, 0.f, 0.f));
    EXPECT_FALSE(h.active());
    frames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, UsesTheDefaultEaseUnlessGivenOne) {
    auto& a = transform("A");
    auto& b = transform("B");
    moveLocalX(a, 10.f, 1.f);
    moveLocalX(b, 10.f, 1.f).setEase(Ease::InQuad);
    seconds(0.5);
    // This follows whatever kDefaultEase is; the next line pins its halfway value to 7.5, so a
    // changed default fails here.
    EXPECT_NEAR(a.localPosition().x, 10.f * evaluate(kDefaultEase, 0.5f), 1e-3f);
    EXPECT_NEAR(a.localPosition().x, 7.5f, 1e-3f);
    EXPECT_NEAR(b.localPosition().x, 2.5f, 1e-3f);
}

// A value of -1 lies outside the tweens' range and so means no step yet. The delayed call fires in
// frame 30, and the tween it makes has to wait for frame 31 to move by 1/60.
TEST_F(TweenTest, FirstStepComesInTheFrameOfCreationOrAfterATweenCallback) {
    float inFrame = -1.f, fromCallback = -1.f;
    object().addComponent<tween_test::RunsInFrame>()->fn = [&] {
        value(0.f, 1.f, 1.f, [&](float v) { inFrame = v; }).setEase(Ease::Linear);
    };
    delayedCall(0.5f, [&] {
        value(0.f, 1.f, 1.f, [&](float v) { fromCallback = v; }).setEase(Ease::Linear);
    });
    frames(1);
    EXPECT_NEAR(inFrame, 1.f / 60.f, 1e-5f);
    seconds(0.5 - 1.0 / 60.0);
    EXPECT_EQ(fromCallback, -1.f);  // made in the tween stage: waits for the next one
    frames(1);
    EXPECT_NEAR(fromCallback, 1.f / 60.f, 1e-5f);
}

struct LoopCase {
    LoopType type;
    int loops;
    double at;  // seconds after the delay
    float x;
    bool running;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// The delay comes once, before the first play: if it were repeated, 1.25 s would fall into a
// second delay. onComplete fires once for the whole run, not for each loop.
TEST_P(TweenLoops, ReplayAfterOneDelay) {
    const LoopCase& c = GetParam();
    auto& t = transform();
    int completed = 0;
    TweenHandle h = moveLocalX(t, 10.f, 1.f)
                        .setEase(Ease::Linear)
                        .setDelay(0.5f)
                        .setLoops(c.loops, c.type)
                        .onComplete([&] { ++completed; });
    seconds(0.5 + c.at);
    EXPECT_NEAR(t.localPosition().x, c.x, 1e-3f);
    EXPECT_EQ(h.active(), c.running);
    EXPECT_EQ(completed, c.running ? 0 : 1);
}

// At 1.25 s the second play is a quarter done: Restart is at 2.5, Yoyo coming back at 7.5,
// Incremental at 10 + 2.5. A count of -1 keeps going, so 5.25 s lies in the sixth play, which Yoyo
// runs backwards. A count of 0 still plays once.
INSTANTIATE_TEST_SUITE_P(Cases, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 2, 1.25, 2.5f, true},
                                           LoopCase{LoopType::Yoyo, 2, 1.25, 7.5f, true},
                                           LoopCase{LoopType::Incremental, 2, 1.25, 12.5f, true},
                                           LoopCase{LoopType::Restart, 2, 2.5, 10.f, false},
                                           LoopCase{LoopType::Yoyo, 2, 2.5, 0.f, false},
                                           LoopCase{LoopType::Yoyo, 3, 3.5, 10.f, false},
                                           LoopCase{LoopType::Incremental, 2, 2.5, 20.f, false},
                                           LoopCase{LoopType::Restart, -1, 5.25, 2.5f, true},
                                           LoopCase{LoopType::Yoyo, -1, 5.25, 7.5f, true},
                                           LoopCase{LoopType::Restart, 0, 1.5, 10.f, false}));

struct ClockCase {
    bool realtime;
    float timeScale;
    float expected;  // after 30 frames of a 0-to-1 linear value over 1 s
};

class TweenClocks : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

// The value starts at -1, so scale 0 also shows that the callback runs while game time stands
// still. Thirty frames are 0.5 s; scale 2 makes them 1 s of game time, enough to finish.
TEST_P(TweenClocks, GameTimeFollowsTheTimeScaleRealTimeIgnoresIt) {
    const ClockCase& c = GetParam();
    engine.time().setTimeScale(c.timeScale);
    float last = -1.f;
    value(0.f, 1.f, 1.f, [&](float v) { last = v; }).setEase(Ease::Linear).setRealtime(c.realtime);
    frames(30);
    EXPECT_NEAR(last, c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenClocks,
                         ::testing::Values(ClockCase{false, 1.f, 0.5f}, ClockCase{false, 0.f, 0.f},
                                           ClockCase{false, 2.f, 1.f}, ClockCase{true, 0.f, 0.5f},
                                           ClockCase{true, 2.f, 0.5f}));

// With game time stopped, only the call given true, which counts real time, fires, in frame 30.
// The other gathers nothing over 130 frames and then needs a full 30 at scale 1.
TEST_F(TweenTest, DelayedCallsFireOnTheirClockOnly) {
    engine.time().setTimeScale(0.f);
    int game = 0, real = 0;
    delayedCall(0.5f, [&] { ++game; });
    delayedCall(
        0.5f, [&] { ++real; }, true);
    frames(29);
    EXPECT_EQ(real, 0);
    frames(1);
    EXPECT_EQ(real, 1);
    frames(100);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    engine.time().setTimeScale(1.f);
    frames(30);
    EXPECT_EQ(game, 1);
}

// Both passes kill after 30 frames, at x 5. A plain kill leaves the target there without
// onComplete; kill(true) sets 10 and calls it once. Neither adds an update, even over 60 more
// frames.
TEST_F(TweenTest, KillStopsWhereItIsKillCompleteJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        auto& t = transform();
        int completed = 0, updates = 0;
        TweenHandle h = moveLocalX(t, 10.f, 1.f)
                            .setEase(Ease::Linear)
                            .onUpdate([&] { ++updates; })
                            .onComplete([&] { ++completed; });
        seconds(0.5);
        h.kill(complete);
        EXPECT_FALSE(h.active());
        frames(60);
        EXPECT_EQ(updates, 30);
        EXPECT_EQ(completed, complete ? 1 : 0);
        EXPECT_NEAR(t.localPosition().x, complete ? 10.f : 5.f, 1e-3f);
    }
}

struct RotateCase {
    RotateMode mode;
    Vec3 target;
    double at;
    Vec3 expected;
};

class TweenRotation : public TweenTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(TweenRotation, FastTurnsTheShortWayBeyond360CountsTurns) {
    const RotateCase& c = GetParam();
    auto& t = transform();
    rotateLocal(t, c.target, 1.f, c.mode).setEase(Ease::Linear);
    seconds(c.at);
    EXPECT_LT(engine::angleBetween(t.localRotation(), engine::eulerToQuat(c.expected)), 0.1f)
        << engine::toString(t.localEulerAngles());
}

// Fast takes the nearer way: 270 is reached as -90, so halfway is -45, or 315. FastBeyond360 goes
// through the angles as given and is at 135 by then.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenRotation,
    ::testing::Values(RotateCase{RotateMode::FastBeyond360, {0, 720, 0}, 0.25, {0, 180, 0}},
                      // 432 degrees: past one whole turn (a single turn would stand at 216).
                      RotateCase{RotateMode::FastBeyond360, {0, 720, 0}, 0.6, {0, 72, 0}},
                      RotateCase{RotateMode::FastBeyond360, {0, 270, 0}, 0.5, {0, 135, 0}},
                      RotateCase{RotateMode::Fast, {0, 270, 0}, 0.5, {0, 315, 0}},
                      RotateCase{RotateMode::Fast, {90, 0, 0}, 1.0, {90, 0, 0}}));

// With the parent turned by 90 about y, the child has to end at a local -45 to stand at 45 in the
// world.
TEST_F(TweenTest, RotateToReachesAWorldRotationUnderATurnedParent) {
    auto& parent = transform("Parent");
    auto& child = *engine.world().createObject("Child", &parent);
    parent.setLocalEulerAngles({0.f, 90.f, 0.f});
    rotateTo(child.transform(), {0.f, 45.f, 0.f}, 0.5f);
    seconds(0.5);
    EXPECT_LT(engine::angleBetween(child.transform().rotation(), engine::eulerToQuat({0, 45, 0})),
              0.1f);
}

// Two hops of height 2 ride on the straight line to (4, 1, 0). The first peaks at 0.25 s, at y
// 0.25 + 2 = 2.25; at 0.5 s the target is back on the line, at y 0.5.
TEST_F(TweenTest, JumpHopsAboveTheStraightPathAndLandsOnTheEnd) {
    auto& t = transform();
    jumpLocal(t, {4.f, 1.f, 0.f}, 2.f, 2, 1.f).setEase(Ease::Linear);
    const std::pair<double, Vec3> samples[] = {{0.25, {1.f, 2.25f, 0.f}},
                                               {0.5, {2.f, 0.5f, 0.f}},
                                               {0.75, {3.f, 2.75f, 0.f}},
                                               {1.0, {4.f, 1.f, 0.f}}};
    double now = 0.0;
    for (const auto& [at, expected] : samples) {
        seconds(at - now);
        now = at;
        SCOPED_TRACE(at);
        EXPECT_NEAR(glm::distance(t.localPosition(), expected), 0.f, 1e-3f);
    }
}

TEST_F(TweenTest, WorldMovesAndOneAxisMovesLeaveTheRestAlone) {
    auto& parent = transform("Parent");
    parent.setLocalPosition({10.f, 0.f, 0.f});
    parent.setLocalScale(Vec3(2.f));
    auto& child = engine.world().createObject("Child", &parent)->transform();
    child.setLocalPosition({0.f, 0.f, 7.f});
    // The parent's offset of 10 and scale of 2 must be undone: world (0, 0, 5) is local (-5, 0,
    // 2.5).
    moveTo(child, {0.f, 0.f, 5.f}, 0.5f);
    auto& other = transform("Other");
    other.setLocalPosition({0.f, 0.f, 7.f});
    moveLocalX(other, 3.f, 0.5f);
    // Two tweens share this transform. The one on y ends halfway through the other and its 4 must
    // stay, so each may write only its own axis.
    moveLocalY(other, 4.f, 0.25f);
    seconds(0.5);
    EXPECT_NEAR(glm::distance(child.position(), Vec3(0.f, 0.f, 5.f)), 0.f, 1e-4f);
    EXPECT_EQ(other.localPosition(), Vec3(3.f, 4.f, 7.f));
}

// Each value is read halfway: alpha 1 to 0, number 2 to 4, colour black to white, scale 1 to 3.
// Both colours are opaque, so color.a stays at 1.
TEST_F(TweenTest, EachKindMovesItsOwnValue) {
    auto& o = object();
    auto* group = o.addComponent<engine::ui::CanvasGroup>();
    float number = 2.f;
    engine::Color color = engine::Color::black();
    fade(*group, 0.f, 1.f).setEase(Ease::Linear);
    floatTo(
        o, [&] { return number; }, [&](float v) { number = v; }, 4.f, 1.f)
        .setEase(Ease::Linear);
    colorTo(
        *group, [&] { return color; }, [&](engine::Color c) { color = c; }, engine::Color::white(),
        1.f)
        .setEase(Ease::Linear);
    scaleTo(o.transform(), 3.f, 1.f).setEase(Ease::Linear);
    seconds(0.5);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(number, 3.f, 1e-4f);
    EXPECT_NEAR(color.r, 0.5f, 1e-4f);
    EXPECT_EQ(color.a, 1.f);
    EXPECT_NEAR(o.transform().localScale().y, 2.f, 1e-4f);
}

TEST_F(TweenTest, BadSettingsAreLoggedAndLeaveDefaults) {
    engine::log::Capture log;
    auto& t = transform();
    int completed = 0;
    TweenHandle h =
        moveLocalX(t, 1.f, -2.f).setLoops(-3).setDelay(-1.f).onComplete([&] { ++completed; });
    EXPECT_FALSE(floatTo(
                     t, nullptr, [](float) {}, 1.f, 1.f)
                     .active());
    TweenHandle jump = jumpLocal(transform("Jumper"), {}, 1.f, 0, 1.f);
    jump.setEase(static_cast<Ease>(99));
    EXPECT_TRUE(jump.active());
    // Six bad settings, six warnings: negative length, loop count and delay, a null getter, no
    // jumps and an unknown ease. A count of -3 is refused although -1 is valid. Only the null
    // getter prevents a tween.
    EXPECT_EQ(log.count(engine::log::Level::Warning), 6);
    frames(1);
    EXPECT_EQ(completed, 1);  // zero length, played once, no delay
    EXPECT_EQ(t.localPosition().x, 1.f);
    EXPECT_FALSE(h.active());
}

}  // namespace
