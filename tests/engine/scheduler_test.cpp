/*
 * Checks when routines and delayed calls resume, which clock they follow and what ends them. A
 * test starts them on a Host component, advances frames of 1/60 s with step(), and reads flags,
 * counters or the scheduler's routine count. Game waits follow the time scale and real waits
 * ignore it. Both routines and calls belong to the component that started them, so stopping,
 * disabling or destroying it decides whether they still run.
 */
#include "support/engine_fixture.h"

#include <limits>

namespace {

using testing_support::EngineTest;

class Host : public engine::Component {};

// Adds an entry before each wait and one after the last, so the newest entry tells which wait is
// pending. The vector is written through a pointer and must outlive the routine.
engine::Routine Steps(std::vector<std::string>* out) {
    out->push_back("begin");
    co_await engine::nextFrame();
    out->push_back("frame");
    co_await engine::waitSeconds(0.5f);
    out->push_back("game");
    co_await engine::waitRealSeconds(0.5f);
    out->push_back("real");
}

engine::Routine GameWait(bool* done, float seconds) {
    co_await engine::waitSeconds(seconds);
    *done = true;
}

engine::Routine RealWait(bool* done, float seconds) {
    co_await engine::waitRealSeconds(seconds);
    *done = true;
}

class Scheduling : public EngineTest {
protected:
    // Creates the component on first use and returns the same one afterwards. host_ is not cleared
    // when the object is destroyed, so a test must not call host() after that.
    Host* host() {
        if (!host_) host_ = make("host")->addComponent<Host>();
        return host_;
    }
    Host* host_ = nullptr;
};

TEST_F(Scheduling, ARoutineRunsToItsFirstWaitAtOnceThenStepByStep) {
    std::vector<std::string> out;
    host()->startRoutine(Steps(&out));
    EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
    step();
    EXPECT_EQ(out.back(), "frame");
    step(29);  // 29 more frames: 0.4833 s
    EXPECT_EQ(out.back(), "frame");
    step();  // 30 frames of 1/60 s: half a second
    EXPECT_EQ(out.back(), "game");
    // Another 30 frames make half a real second. The body then runs off its end, and the scheduler
    // drops the finished routine.
    step(30);
    EXPECT_EQ(out.back(), "real");
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

// One row per clock and time scale. The waits last 0.5 s and the test runs 60 frames, one real
// second: at scale 0.25 only 0.25 s of game time passes, so nothing fires, while real waits fire
// even at scale 0.
struct WaitCase {
    const char* name;
    bool realtime;
    float timeScale;
    bool firesAfterOneSecond;
};

class WaitUnderTimeScale : public Scheduling, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitUnderTimeScale, GameWaitsFreezeAndRealWaitsDoNot) {
    const WaitCase& c = GetParam();
    engine->time().setTimeScale(c.timeScale);
    bool routineDone = false, callDone = false;
    host()->startRoutine(c.realtime ? RealWait(&routineDone, 0.5f) : GameWait(&routineDone, 0.5f));
    if (c.realtime)
        host()->invokeRealtime(0.5f, [&] { callDone = true; });
    else
        host()->invoke("Call", 0.5f, [&] { callDone = true; });
    step(60);
    EXPECT_EQ(routineDone, c.firesAfterOneSecond);
    EXPECT_EQ(callDone, c.firesAfterOneSecond);
}

INSTANTIATE_TEST_SUITE_P(Clocks, WaitUnderTimeScale,
                         ::testing::Values(WaitCase{"GameAtOne", false, 1.f, true},
                                           WaitCase{"GameAtZero", false, 0.f, false},
                                           WaitCase{"GameAtQuarter", false, 0.25f, false},
                                           WaitCase{"RealAtZero", true, 0.f, true},
                                           WaitCase{"RealAtOne", true, 1.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduling, StoppingByHandleEndsOnlyThatRoutine) {
    bool a = false, b = false;
    engine::RoutineHandle ha = host()->startRoutine(GameWait(&a, 0.1f));
    host()->startRoutine(GameWait(&b, 0.1f));
    host()->stopRoutine(ha);
    // The handle turns false at once, without a step. Both waits would end after about 6 frames,
    // well within the 10 stepped below.
    EXPECT_FALSE(ha);
    step(10);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST_F(Scheduling, RoutinesDieWhenTheirComponentIsDisabledOrItsObjectDeactivated) {
    bool done = false;
    host()->startRoutine(GameWait(&done, 0.1f));
    host()->setEnabled(false);
    // Enabling again does not revive the routine. The 10 frames outlast its 0.1 s wait, so a
    // survivor would have set done.
    host()->setEnabled(true);
    step(10);
    EXPECT_FALSE(done);
    host()->startRoutine(GameWait(&done, 0.1f));
    host()->gameObject().setActive(false);
    host()->gameObject().setActive(true);
    step(10);
    EXPECT_FALSE(done);
}

TEST_F(Scheduling, AnInactiveComponentCannotStartARoutine) {
    bool done = false;
    host()->gameObject().setActive(false);
    // The refusal shows as a false handle and one warning.
    EXPECT_FALSE(host()->startRoutine(GameWait(&done, 0.f)));
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Routine not started"), 1);
}

TEST_F(Scheduling, DelayedCallsDieWithTheirComponent) {
    bool fired = false;
    host()->invoke("Later", 0.1f, [&] { fired = true; });
    // The call is still pending here; 20 frames, a third of a second, take it well past its 0.1 s.
    world().destroy(&host()->gameObject());
    step(20);
    EXPECT_FALSE(fired);
}

TEST_F(Scheduling, CancelByNameRemovesEveryPendingCallOfThatName) {
    int a = 0, b = 0;
    host()->invoke("A", 0.1f, [&] { ++a; });
    // A name may be pending more than once, and one cancel removes both. 30 frames pass the later
    // due time of 0.2 s, so neither can still be waiting.
    host()->invoke("A", 0.2f, [&] { ++a; });
    host()->invoke("B", 0.1f, [&] { ++b; });
    EXPECT_TRUE(host()->isInvoking("A"));
    host()->cancelInvoke("A");
    EXPECT_FALSE(host()->isInvoking("A"));
    step(30);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(Scheduling, CancelOnlyTouchesTheSameComponent) {
    int fired = 0;
    Host* other = make("other")->addComponent<Host>();
    host()->invoke("A", 0.1f, [&] { ++fired; });
    other->invoke("A", 0.1f, [&] { ++fired; });
    // Names are scoped to a component: the call "A" on the host still fires.
    other->cancelInvoke("A");
    step(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(Scheduling, DueCallsRunInTimeOrderAndMayCancelLaterOnes) {
    std::vector<int> order;
    host()->invoke("X", 0.05f, [&] { order.push_back(2); });
    // Queued second but due first, in the first frame, while X is due around the third. Cancelling
    // X from inside a running call must still take effect, so only 1 is recorded.
    host()->invoke("Y", 0.01f, [&] {
        order.push_back(1);
        host()->cancelInvoke("X");
    });
    step(10);
    EXPECT_EQ(order, (std::vector<int>{1}));
}

// Takes a pointer to the handle because the first pass runs inside startRoutine, before the caller
// has a handle to give. The handle is read on the third pass, two frames later, when it has been
// assigned. The loop has no exit of its own, so only this stop ends it.
engine::Routine StopsItself(Host* h, engine::RoutineHandle* self, int* steps) {
    for (;;) {
        ++*steps;
        if (*steps == 3) h->stopRoutine(*self);
        co_await engine::nextFrame();
    }
}

TEST_F(Scheduling, ARoutineMayStopItself) {
    int steps = 0;
    engine::RoutineHandle handle;
    handle = host()->startRoutine(StopsItself(host(), &handle, &steps));
    step(10);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

engine::Routine WaitsNothingInALoop(int* steps) {
    for (;;) {
        ++*steps;
        // If a zero wait resumed within the same pass, this loop would never give the frame back.
        co_await engine::waitSeconds(0.f);
    }
}

TEST_F(Scheduling, AWaitOfZeroSecondsResumesInTheNextFrame) {
    class Starter : public engine::Component {
    public:
        int steps = 0;
        bool started = false;
        void onFrame() override {
            // The exchange lets only the first frame callback start the routine.
            if (!std::exchange(started, true)) startRoutine(WaitsNothingInALoop(&steps));
        }
    };
    auto* s = make("starter")->addComponent<Starter>();
    step();  // started from a frame callback: the same frame's routine pass leaves it
    EXPECT_EQ(s->steps, 1);
    step();
    EXPECT_EQ(s->steps, 2);
    step(3);
    EXPECT_EQ(s->steps, 5);  // once a frame, however often it waits
}

TEST_F(Scheduling, AWaitOfNotANumberIsAWaitOfZero) {
    bool done = false;
    // Comparisons with NaN are false, so a due time computed from it would never count as reached;
    // treating it as zero lets the routine finish in the next frame.
    host()->startRoutine(GameWait(&done, std::numeric_limits<float>::quiet_NaN()));
    step();
    EXPECT_TRUE(done);
}

engine::Routine Throws() {
    // Waiting first makes the exception leave the body when the scheduler resumes it, not inside
    // startRoutine.
    co_await engine::nextFrame();
    throw std::runtime_error("routine broke");
}

TEST_F(Scheduling, AFailingRoutineIsLoggedAndRemoved) {
    host()->startRoutine(Throws());
    // The first frame resumes the routine and catches its exception; the second shows that it is
    // not resumed or logged again.
    step(2);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "routine broke"), 1);
    EXPECT_EQ(engine->scheduler().routineCount(), 0u);
}

}  // namespace
