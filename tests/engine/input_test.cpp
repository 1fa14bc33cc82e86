/*
 * Drives the engine's input from a scripted platform source and checks the edges derived from what
 * is held. Most tests set the source, step one frame and read the result, so the order of the
 * checks is part of each scenario. The touch test writes the input state directly and the over-UI
 * test installs a callback, both without stepping.
 */
#include "support/engine_fixture.h"

namespace {

using engine::Key;
using engine::Touch;
using engine::Vec2;
using testing_support::EngineTest;

class ScriptedInputTest : public EngineTest {
protected:
    const engine::Input& in() { return engine->input(); }
    /// pointer held, pressed and released after the next frame
    std::array<bool, 3> pointerAfterStep() {
        // Each call uses up one frame, so calling it twice in a row gives different edges.
        step();
        return {in().pointerHeld(), in().pointerPressed(), in().pointerReleased()};
    }
    std::array<bool, 2> keyAfterStep(Key k) {
        step();
        return {in().keyHeld(k), in().keyDown(k)};
    }
};

using Edges3 = std::array<bool, 3>;
using Edges2 = std::array<bool, 2>;

TEST_F(ScriptedInputTest, PressAndReleaseLastOneFrameEach) {
    EXPECT_EQ(pointerAfterStep(), (Edges3{false, false, false}));
    // The hold lasts until release is called; pressed is true only in the first of its frames.
    platform.input.hold({100, 200});
    EXPECT_EQ(pointerAfterStep(), (Edges3{true, true, false}));
    EXPECT_EQ(in().pointerPosition(), Vec2(100, 200));
    platform.input.hold({300, 200});
    EXPECT_EQ(pointerAfterStep(), (Edges3{true, false, false}));
    EXPECT_EQ(in().pointerPosition(), Vec2(300, 200));
    platform.input.release();
    EXPECT_EQ(pointerAfterStep(), (Edges3{false, false, true}));
    EXPECT_EQ(pointerAfterStep(), (Edges3{false, false, false}));
    EXPECT_EQ(in().pointerPosition(), Vec2(300, 200));  // where the pointer was let go
}

TEST_F(ScriptedInputTest, AKeyGoesDownOnlyInTheFrameItIsFirstHeld) {
    platform.input.holdKey(Key::Left, true);
    EXPECT_EQ(keyAfterStep(Key::Left), (Edges2{true, true}));
    EXPECT_EQ(keyAfterStep(Key::Left), (Edges2{true, false}));
    EXPECT_EQ(keyAfterStep(Key::Right), (Edges2{false, false}));
    platform.input.holdKey(Key::Left, false);
    EXPECT_EQ(keyAfterStep(Key::Left), (Edges2{false, false}));

    // A tap holds the key for one frame and lets go by itself, so the next frame reads it as up.
    platform.input.tapKey(Key::Space);
    EXPECT_EQ(keyAfterStep(Key::Space), (Edges2{true, true}));
    EXPECT_EQ(keyAfterStep(Key::Space), (Edges2{false, false}));
    // A tap of a key already held does not make it go down again.
    platform.input.holdKey(Key::Space, true);
    // Uses up the frame in which the key goes down. The tap then finds it held in the frame
    // before, so there is no new edge.
    step();
    platform.input.tapKey(Key::Space);
    EXPECT_EQ(keyAfterStep(Key::Space), (Edges2{true, false}));
}

TEST_F(ScriptedInputTest, AScriptWritesTheFrameAndTheEdgesFollowItsHeldFlag) {
    std::vector<int64_t> frames;
    // Called once per step with a frame number that starts at 1. It sets only held flags; pressed,
    // released and keyDown come from comparing with the frame before.
    platform.input.script = [&](int64_t frame, engine::InputState& s) {
        frames.push_back(frame);
        // Held in frames 2 and 3 gives pressed in 2, plain held in 3 and released in 4.
        s.pointerHeld = frame == 2 || frame == 3;
        s.keyHeld[size_t(Key::Space)] = frame == 3;
        s.touchCount = frame == 2 ? 1 : 0;
        // Written in every frame, but visible only in frame 2, where the count is 1.
        s.touches[0] = Touch{7, {40, 50}, Touch::Phase::Began};
    };
    EXPECT_EQ(pointerAfterStep(), (Edges3{false, false, false}));
    EXPECT_EQ(pointerAfterStep(), (Edges3{true, true, false}));
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().touch(0).fingerId, 7);
    EXPECT_EQ(in().touch(0).position, Vec2(40, 50));
    EXPECT_EQ(pointerAfterStep(), (Edges3{true, false, false}));
    EXPECT_TRUE(in().keyDown(Key::Space));
    EXPECT_EQ(in().touchCount(), 0);
    EXPECT_EQ(pointerAfterStep(), (Edges3{false, false, true}));
    EXPECT_FALSE(in().keyHeld(Key::Space));
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST_F(ScriptedInputTest, TouchesThatAreNotUnderWayReadAsDefaultTouches) {
    engine::InputState& s = engine->input().mutableState();
    s.touches[1] = Touch{3, {10, 10}, Touch::Phase::Moved};
    s.touchCount = 1;
    // Slot 1 is filled, yet with a count of 1 only index 0 is valid, so a default touch with
    // finger 0 comes back.
    EXPECT_EQ(in().touch(1).fingerId, 0);  // beyond the count
    EXPECT_EQ(in().touch(-1).fingerId, 0);
    s.touchCount = 99;  // more than a source can hold
    // The count is clamped to the array size. Slot 1 then becomes readable, while the index equal
    // to the size is still out of range.
    EXPECT_EQ(in().touchCount(), engine::InputState::kMaxTouches);
    EXPECT_EQ(in().touch(1).fingerId, 3);
    EXPECT_EQ(in().touch(engine::InputState::kMaxTouches).fingerId, 0);
    // A negative count reads as no touches.
    s.touchCount = -2;
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(ScriptedInputTest, TheOverUITestCanBeReplacedAndGetsItsContext) {
    struct Seen {
        Vec2 point{0.f};
        int calls = 0;
    } seen;
    // The lambda captures nothing and reaches its state through the context pointer, so seen must
    // live as long as the test is installed.
    engine->input().setOverUITest(
        [](void* context, Vec2 p) {
            auto* s = static_cast<Seen*>(context);
            s->point = p;
            ++s->calls;
            return p.x > 500.f;
        },
        &seen);
    EXPECT_TRUE(in().isOverUI({600, 10}));
    EXPECT_FALSE(in().isOverUI({100, 10}));
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(seen.point, Vec2(100, 10));
    // Removing the test makes the same point that answered true read as not over UI, and drops the
    // pointer to the local before it goes out of scope.
    engine->input().setOverUITest(nullptr, nullptr);
    EXPECT_FALSE(in().isOverUI({600, 10}));
}

}  // namespace
