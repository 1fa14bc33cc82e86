/*
 * Checks what ends tweens and sequences: loss of a target or owner, a kill from outside or from
 * their own callbacks, and the end of their engine. Tests start tweens, advance frames, destroy or
 * kill something, and then compare counts of setter, update and completion calls with the handles'
 * state. Callbacks write to locals through references, so those locals must live as long as the
 * tweens can run.
 */
#include "engine/ui/widgets.h"
#include "tween_fixture.h"

#include <optional>

namespace {

using namespace engine::tween;
using tween_test::TweenTest;

using TweenLifetime = TweenTest;

TEST_F(TweenLifetime, DestroyedTargetStopsWithoutTouchingItOrCallingAnything) {
    // Covers a target lost before the first tween step and one lost a third of the way through 30
    // frames.
    for (int destroyAfter : {0, 10}) {
        SCOPED_TRACE(destroyAfter);
        auto& o = object();
        auto* owner = o.addComponent<tween_test::RunsInFrame>();
        int sets = 0, updates = 0, completed = 0;
        TweenHandle h = floatTo(
                            *owner, [] { return 0.f; }, [&](float) { ++sets; }, 1.f, 0.5f)
                            .onUpdate([&] { ++updates; })
                            .onComplete([&] { ++completed; });
        // This tween belongs to the transform and the one above to a component; destroying the
        // object must end both.
        TweenHandle move = moveLocalX(o.transform(), 3.f, 0.5f).onComplete([&] { ++completed; });
        frames(destroyAfter);
        engine.world().destroy(&o);  // goes at the end of the frame, after the tween stage
        frames(60);
        // The object is still there during the next tween stage, so a count of exactly
        // destroyAfter, not one more, means that a target marked for destruction already stops its
        // tween.
        EXPECT_EQ(sets, destroyAfter);
        EXPECT_EQ(updates, destroyAfter);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(h.active());
        EXPECT_FALSE(move.active());
    }
}

TEST_F(TweenLifetime, AnOwnerComponentDestroyedAloneStopsOnlyItsTweens) {
    auto& o = object();
    auto* owner = o.addComponent<tween_test::RunsInFrame>();
    int sets = 0;
    TweenHandle owned = floatTo(
        *owner, [] { return 0.f; }, [&](float) { ++sets; }, 1.f, 1.f);
    TweenHandle move = moveLocalX(o.transform(), 3.f, 1.f);
    frames(5);
    // Only the component goes. The move belongs to the transform of the same object and plays on.
    engine.world().destroy(owner);
    frames(5);
    EXPECT_EQ(sets, 5);
    EXPECT_FALSE(owned.active());
    EXPECT_TRUE(move.active());
}

TEST_F(TweenLifetime, ASequenceStopsAsSoonAsOneOfItsTargetsIsDestroyed) {
    auto& a = transform("A");
    auto& b = object("B");
    int called = 0, completed = 0;
    SequenceHandle s = sequence()
                           .append(moveLocalX(a, 1.f, 0.5f).setEase(Ease::Linear))
                           .appendCallback([&] { ++called; })
                           .append(moveLocalX(b.transform(), 1.f, 0.5f))
                           .onComplete([&] { ++completed; });
    seconds(0.25);
    // At 0.25 s the linear move of A is halfway, at 0.5, and B's tween has not had its turn.
    // Losing B still stops the whole timeline, so A stays where it is and the callback due at 0.5
    // s does not run.
    engine.world().destroy(&b);
    seconds(1.0);
    EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(s.active());
}

TEST_F(TweenLifetime, HandlesOfEndedTweensStayHarmlessWhenSlotsAreReused) {
    int first = 0;
    TweenHandle old = delayedCall(0.f, [&] { ++first; });
    frames(1);
    ASSERT_EQ(first, 1);
    std::vector<TweenHandle> fresh;
    float last = 0.f;
    // Enough new tweens to give the ended call's slot a chance to be taken again.
    for (int i = 0; i < 200; ++i) fresh.push_back(value(0.f, 1.f, 1.f, [&](float v) { last = v; }));
    old.kill();
    old.kill(true);
    // Each call through the old handle must do nothing. If one reached a new tween, that tween
    // would be inactive, would not end after 60 frames, or would raise first.
    old.setLoops(-1).setDelay(3.f).onComplete([&] { ++first; });
    EXPECT_FALSE(old.active());
    for (auto& h : fresh) EXPECT_TRUE(h.active());
    frames(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1.f);
}

TEST(TweenEngines, ANewEngineStartsWithNoTweens) {
    platform::headless::HeadlessPlatform p;
    int steps = 0;
    // Kept outside the block so that the handle outlives the engine it came from.
    std::optional<TweenHandle> fromFirst;
    {
        engine::Engine first(p.services());
        fromFirst = value(0.f, 1.f, 10.f, [&](float) { ++steps; });
        first.run(2);
    }
    engine::Engine second(p.services());
    auto* o = second.world().createObject("Target");
    TweenHandle mine = moveLocalX(o->transform(), 1.f, 1.f);
    EXPECT_FALSE(fromFirst->active());
    // The old handle must not reach a tween of the second engine; killAll finding one tween below
    // shows that the new one was still running.
    fromFirst->kill();
    EXPECT_EQ(killAll(*o, false), 1);
    second.run(5);
    // Only the two frames of the first engine stepped that tween.
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(mine.active());
}

TEST_F(TweenLifetime, KillingFromInsideItsOwnCallbacksIsSafe) {
    auto& t = transform();
    int updates = 0, completed = 0;
    // Declared before the tween because the callback kills through it, and captured by reference
    // because it is assigned only after the callback is made.
    TweenHandle self;
    self = moveLocalX(t, 10.f, 1.f).setEase(Ease::Linear).onUpdate([&] {
        if (++updates == 3) self.kill();
    });
    TweenHandle completer;
    auto& u = transform("Completer");
    // The first update completes the tween from within. The completion callback then asks twice
    // more for completion, yet it must run only once.
    completer = moveLocalX(u, 10.f, 1.f).onUpdate([&] { killAll(u, true); }).onComplete([&] {
        ++completed;
        killAll(u, true);
        completer.kill(true);
    });
    int sequenceCalls = 0;
    SequenceHandle s = sequence();
    s.appendCallback([&] {
         ++sequenceCalls;
         s.kill(true);
     })
        .appendInterval(0.5f)
        .appendCallback([&] { ++sequenceCalls; })
        .onComplete([&] { ++sequenceCalls; });
    frames(60);
    EXPECT_EQ(updates, 3);
    // Stopped in its third frame: 10 * 3/60 = 0.5.
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(u.localPosition().x, 10.f);
    EXPECT_FALSE(s.active());
    EXPECT_EQ(sequenceCalls, 3);  // first callback, the rest passed on the way to the end, done
}

TEST_F(TweenLifetime, ACallbackMayReplaceItself) {
    int first = 0, second = 0;
    TweenHandle h;
    // There is no setter, only the update callback. It replaces itself while it is running, and
    // the replacement takes over from the next frame, which leaves 9 of the 10 calls to it.
    h = value(0.f, 1.f, 1.f, nullptr).onUpdate([&] {
        ++first;
        h.onUpdate([&] { ++second; });
    });
    frames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 9);
}

struct KillAllCase {
    const char* passed;
    bool complete;
};

class TweenKillAll : public TweenTest, public ::testing::WithParamInterface<KillAllCase> {};

TEST_P(TweenKillAll, KillsEveryTweenOfTheObjectWhicheverPartIsNamed) {
    const KillAllCase& c = GetParam();
    auto& o = object("O");
    auto* group = o.addComponent<engine::ui::CanvasGroup>();
    float number = 0.f;
    auto& other = transform("Other");
    // Three tweens on one object, each with a different kind of target: its transform, a component
    // and the object itself. Naming any one of them must find all three.
    moveLocalX(o.transform(), 2.f, 1.f);
    fade(*group, 0.f, 1.f);
    floatTo(
        o, [&] { return number; }, [&](float v) { number = v; }, 5.f, 1.f);
    TweenHandle untouched = moveLocalX(other, 2.f, 1.f);
    frames(6);
    const std::string passed = c.passed;
    // The "component" case keeps this default.
    const engine::Object* target = group;
    if (passed == "object") target = &o;
    if (passed == "transform") target = &o.transform();
    EXPECT_EQ(killAll(*target, c.complete), 3);
    frames(6);
    EXPECT_TRUE(untouched.active());
    // Completing puts each value exactly on its end; a plain kill leaves values short of it.
    if (c.complete) {
        EXPECT_EQ(o.transform().localPosition().x, 2.f);
        EXPECT_EQ(group->alpha, 0.f);
        EXPECT_EQ(number, 5.f);
    } else {
        EXPECT_LT(o.transform().localPosition().x, 2.f);
        EXPECT_LT(number, 5.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenKillAll,
                         ::testing::Values(KillAllCase{"object", false},
                                           KillAllCase{"transform", false},
                                           KillAllCase{"component", true}));

}  // namespace
