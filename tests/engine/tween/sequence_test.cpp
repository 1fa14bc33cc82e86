/*
 * Checks how sequences lay tweens, pauses and callbacks out on one timeline and how loops, easing,
 * nesting and kills play it. Tests build a timeline by chaining, advance to chosen times, and
 * compare positions or recorded calls with values worked out by hand. Building has to be finished
 * before the first frame, because a sequence that has started refuses additions, as the last test
 * shows.
 */
#include "engine/log.h"
#include "tween_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace engine::tween;
using tween_test::TweenTest;

using SequenceTest = TweenTest;

TEST_F(SequenceTest, PatrolLegsWaitBeforeEachLegAndLoopFromTheStart) {
    auto& t = transform();
    const float time = 1.f, delay = 0.5f;
    sequence()
        .append(moveLocal(t, {4.f, 0.f, 0.f}, time).setEase(Ease::Linear).setDelay(delay))
        .append(moveLocal(t, {0.f, 0.f, 0.f}, time).setEase(Ease::Linear).setDelay(delay))
        .setLoops(-1);
    // One loop is 3 s: wait, out, wait, back.
    const std::pair<double, float> samples[] = {{0.25, 0.f}, {1.0, 2.f}, {1.5, 4.f},
                                                {1.75, 4.f}, {2.5, 2.f}, {3.0, 0.f},
                                                {3.25, 0.f}, {4.0, 2.f}, {7.0, 2.f}};
    // Sample times are absolute while seconds() advances by a difference, so the last time is
    // remembered. At 7.0 s two loops of 3 s are over and the third is 1.0 s in: 0.5 s of waiting,
    // then half of the first leg, x = 2.
    double now = 0.0;
    for (const auto& [at, x] : samples) {
        seconds(at - now);
        now = at;
        EXPECT_NEAR(t.localPosition().x, x, 1e-3f) << "at " << at;
    }
}

TEST_F(SequenceTest, EachTweenStartsWhereThePreviousLeftEvenWithinOneStep) {
    for (float timeScale : {1.f, 60.f}) {
        SCOPED_TRACE(timeScale);
        // At scale 60 one frame of 1/60 s covers a whole second of game time, so the entire
        // timeline passes in a single step.
        engine.time().setTimeScale(timeScale);
        auto& t = transform();
        int called = 0, completed = 0;
        float xAtCallback = -1.f;
        sequence()
            .append(moveLocalX(t, 5.f, 0.5f).setEase(Ease::Linear))
            .appendCallback([&] {
                ++called;
                xAtCallback = t.localPosition().x;
            })
            .append(moveLocalX(t, 10.f, 0.5f).setEase(Ease::Linear))
            .onComplete([&] { ++completed; });
        // Only at normal speed is there a middle to look at: at 0.75 s the second move is halfway
        // from 5 to 10.
        if (timeScale == 1.f) {
            seconds(0.75);
            EXPECT_NEAR(t.localPosition().x, 7.5f, 1e-3f);
        }
        frames(60);
        EXPECT_EQ(t.localPosition().x, 10.f);
        EXPECT_EQ(called, 1);
        // The first move is put exactly on its end before the callback runs, even when the step
        // goes far beyond it.
        EXPECT_EQ(xAtCallback, 5.f);
        EXPECT_EQ(completed, 1);
    }
}

struct EaseCase {
    Ease sequenceEase;
    Ease innerEase;
    float xAtHalf;
};

class SequenceEase : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(SequenceEase, ShapesTheWholeTimelineWhileTheInnerTweenKeepsItsOwn) {
    const EaseCase& c = GetParam();
    auto& t = transform();
    // The inner setEase shapes the tween and the outer one the sequence's time. With OutQuad on
    // both, half time becomes 1 - 0.5² = 0.75, and the tween turns that into 1 - 0.25² = 0.9375,
    // so x = 9.375.
    sequence().append(moveLocalX(t, 10.f, 1.f).setEase(c.innerEase)).setEase(c.sequenceEase);
    seconds(0.5);
    EXPECT_NEAR(t.localPosition().x, c.xAtHalf, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SequenceEase,
                         ::testing::Values(EaseCase{Ease::Linear, Ease::Linear, 5.f},
                                           EaseCase{Ease::OutQuad, Ease::Linear, 7.5f},
                                           EaseCase{Ease::Linear, Ease::OutQuad, 7.5f},
                                           // The inner curve read at the outer curve's 0.75.
                                           EaseCase{Ease::OutQuad, Ease::OutQuad, 9.375f}));

// Each expected entry is a callback's name followed by the number of the frame in which it fired.
struct CallbackCase {
    LoopType type;
    std::vector<std::string> expected;
};

class SequenceCallbacks : public TweenTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(SequenceCallbacks, FireWhenThePlayheadPassesThem) {
    std::vector<std::string> calls;
    // Makes a callback that reads the frame count when it fires, not when it is added. It keeps
    // the bare name pointer, which suits the string literals passed below.
    auto record = [&](const char* name) {
        return [&calls, name, this] {
            calls.push_back(name + std::to_string(engine.time().frameCount()));
        };
    };
    sequence()
        .appendCallback(record("start@"))
        .appendInterval(0.5f)
        .appendCallback(record("mid@"))
        .appendInterval(0.5f)
        .appendCallback(record("end@"))
        .setLoops(2, GetParam().type)
        .onComplete(record("done@"));
    // Two loops of 60 frames end at frame 120; the rest would reveal any late or repeated call.
    frames(200);
    EXPECT_EQ(calls, GetParam().expected);
}

// A callback at time zero fires in the first frame. With Restart, frame 60 holds both the end of
// the first loop and the start of the second. With Yoyo the playhead turns round there, so "end"
// fires once and the second loop meets "mid" and then "start" on its way back.
INSTANTIATE_TEST_SUITE_P(Cases, SequenceCallbacks,
                         ::testing::Values(CallbackCase{LoopType::Restart,
                                                        {"start@1", "mid@30", "end@60", "start@60",
                                                         "mid@90", "end@120", "done@120"}},
                                           CallbackCase{LoopType::Yoyo,
                                                        {"start@1", "mid@30", "end@60", "mid@90",
                                                         "start@120", "done@120"}}));

TEST_F(SequenceTest, JoinRunsAlongsideInsertPlacesAtATimeAndDelaysTakeTimelineRoom) {
    auto& t = transform();
    int completed = 0;
    // The joined tween starts together with the one before it, at 0, and the inserted one at 0.5
    // s. The scale is appended after the first second, waits 0.5 s, and so runs from 1.5 s to 2.0
    // s.
    sequence()
        .append(moveLocalX(t, 4.f, 1.f).setEase(Ease::Linear))
        .join(moveLocalY(t, 2.f, 1.f).setEase(Ease::Linear))
        .insert(0.5f, moveLocalZ(t, 1.f, 0.5f).setEase(Ease::Linear))
        .append(scaleTo(t, 3.f, 0.5f).setEase(Ease::Linear).setDelay(0.5f))
        .onComplete([&] { ++completed; });
    seconds(0.75);
    // At 0.75 s x and y are three quarters done, and z is halfway through its own 0.5 s.
    EXPECT_NEAR(glm::distance(t.localPosition(), engine::Vec3(3.f, 1.5f, 0.5f)), 0.f, 1e-3f);
    seconds(0.75);  // 1.5 s: the scale's delay is just over
    EXPECT_NEAR(t.localScale().x, 1.f, 1e-3f);
    EXPECT_EQ(completed, 0);
    seconds(0.5);
    EXPECT_EQ(t.localScale().x, 3.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, YoyoRunsANestedSequenceBackwards) {
    auto& t = transform();
    SequenceHandle inner = sequence()
                               .append(moveLocalX(t, 2.f, 0.5f).setEase(Ease::Linear))
                               .append(moveLocalX(t, 4.f, 0.5f).setEase(Ease::Linear));
    // The inner sequence plays forwards for one second and then backwards. At 1.25 s it stands
    // where it was at 0.75 s, x = 3, and at 1.75 s where it was at 0.25 s, x = 1.
    sequence().append(inner).setLoops(2, LoopType::Yoyo);
    const std::pair<double, float> samples[] = {
        {0.75, 3.f}, {1.0, 4.f}, {1.25, 3.f}, {1.75, 1.f}, {2.0, 0.f}};
    double now = 0.0;
    for (const auto& [at, x] : samples) {
        seconds(at - now);
        now = at;
        EXPECT_NEAR(t.localPosition().x, x, 1e-3f) << "at " << at;
    }
}

TEST_F(SequenceTest, IncrementalLoopsCarryNestedTweensOn) {
    auto& t = transform();
    // Each loop starts from where the last one ended, adding 1. At 0.75 s the second loop is
    // halfway, x = 1.5; after three loops, 1.5 s, x stays at 3.
    sequence()
        .append(moveLocalX(t, 1.f, 0.5f).setEase(Ease::Linear))
        .setLoops(3, LoopType::Incremental);
    seconds(0.75);
    EXPECT_NEAR(t.localPosition().x, 1.5f, 1e-3f);
    seconds(1.0);
    EXPECT_EQ(t.localPosition().x, 3.f);
}

TEST_F(SequenceTest, KillCompleteFinishesTheTimeline) {
    auto& t = transform();
    int called = 0, completed = 0;
    SequenceHandle s = sequence()
                           .append(moveLocalX(t, 5.f, 1.f))
                           .appendCallback([&] { ++called; })
                           .append(moveLocalY(t, 2.f, 1.f))
                           .onComplete([&] { ++completed; });
    seconds(0.5);
    // At this point the first move is halfway. Completing plays the rest of the timeline at once:
    // that move's end, the callback, the whole second move, and then onComplete.
    s.kill(true);
    EXPECT_EQ(t.localPosition(), engine::Vec3(5.f, 2.f, 0.f));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.active());
}

TEST_F(SequenceTest, RefusesWhatCannotBeNestedAndSaysSo) {
    // Has to exist before the refused calls so that it catches their warnings.
    engine::log::Capture log;
    auto& t = transform();
    TweenHandle running = moveLocalX(t, 1.f, 1.f).setEase(Ease::Linear);
    SequenceHandle started = sequence().appendInterval(1.f);
    // This frame starts both the tween and the sequence, which is what makes them unfit for the
    // calls below. s is created afterwards and is still open.
    frames(1);
    SequenceHandle s = sequence();
    s.append(running);                                // already playing on its own
    started.append(moveLocalY(t, 1.f, 1.f));          // the sequence has started
    s.append(s);                                      // itself
    s.append(moveLocalZ(t, 1.f, 0.5f).setLoops(-1));  // forever becomes once
    EXPECT_EQ(log.count(engine::log::Level::Warning), 4);
    seconds(0.5);
    // The refused tween has run for this test's 1 + 30 frames.
    EXPECT_NEAR(t.localPosition().x, 31.f / 60.f, 1e-3f);  // still on its own clock
    EXPECT_EQ(t.localPosition().z, 1.f);
    // Had the endless loop been kept, the sequence would still be active after its 0.5 s.
    EXPECT_FALSE(s.active());
}

}  // namespace
