// The pointer and touches a frame sees from a backend's mouse and finger events.

#include "engine/pointer_events.h"

#include <gtest/gtest.h>

namespace {

using engine::InputState;
using engine::PointerEvents;
using engine::Touch;

// One call stands for one frame. The InputState starts fresh each time, so whatever lasts from
// frame to frame is kept in `events`, and calling this also uses up presses and releases.
InputState frame(PointerEvents& events) {
    InputState state;
    events.writeTo(state);
    return state;
}

TEST(PointerEvents, AClickWithinOneFrameIsHeldForThatFrameAndReleasedInTheNext) {
    PointerEvents events;
    events.mouseDown({10, 20});
    // Both events arrive before the first frame is written. The press is reported there, already
    // at the release position (12, 20), and the release is kept back for the second frame.
    events.mouseUp({12, 20});
    InputState first = frame(events);
    EXPECT_TRUE(first.pointerHeld);
    EXPECT_TRUE(first.pointerPressed);
    EXPECT_FALSE(first.pointerReleased);
    EXPECT_EQ(first.pointerPosition, engine::Vec2(12, 20));
    InputState second = frame(events);
    EXPECT_FALSE(second.pointerHeld);
    EXPECT_FALSE(second.pointerPressed);
    EXPECT_TRUE(second.pointerReleased);
    EXPECT_FALSE(frame(events).pointerReleased) << "released once";
}

TEST(PointerEvents, TheFirstFingerIsThePointerAndTheMouseWaitsForItToLift) {
    PointerEvents events;
    events.fingerDown(7, {100, 100});
    events.fingerDown(8, {300, 300});
    events.mouseDown({5, 5});  // ignored while a finger steers
    events.fingerMoved(8, {310, 300});
    InputState s = frame(events);
    EXPECT_TRUE(s.pointerPressed);
    EXPECT_EQ(s.pointerPosition, engine::Vec2(100, 100)) << "the second finger does not steer";
    // Touches stand in the order the fingers came down: finger 7 at index 0, finger 8 at index 1.
    ASSERT_EQ(s.touchCount, 2);
    EXPECT_EQ(s.touches[1].phase, Touch::Phase::Moved);
    events.fingerUp(7, {120, 100});
    s = frame(events);
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_EQ(s.pointerPosition, engine::Vec2(120, 100));
    EXPECT_EQ(s.touches[0].phase, Touch::Phase::Ended);
    EXPECT_EQ(s.touches[1].phase, Touch::Phase::Stationary);
    EXPECT_EQ(frame(events).touchCount, 1) << "an ended touch is gone the frame after";
}

TEST(PointerEvents, LettingGoOfEverythingReleasesAHeldPointer) {
    PointerEvents events;
    events.mouseDown({1, 1});
    // This frame uses up the press, so the pointer is plainly held when everything is let go.
    frame(events);
    events.releaseAll();
    InputState s = frame(events);
    EXPECT_FALSE(s.pointerHeld);
    EXPECT_TRUE(s.pointerReleased);
    EXPECT_EQ(s.touchCount, 0);
}

}  // namespace
