/*
 * Collects mouse and finger events into pending flags and a touch list, which writeTo turns into
 * one frame of input and then moves on. Mouse and finger compete for a single pointer: whichever
 * is down first holds it until released, and presses of the other leave it alone.
 */
#include "engine/pointer_events.h"

#include <algorithm>

namespace engine {

Touch* PointerEvents::findTouch(int id) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [id](const Touch& t) { return t.fingerId == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void PointerEvents::mouseDown(Vec2 p) {
    if (primaryFinger_ >= 0) return;
    position_ = p;
    if (!mouseHeld_) pressed_ = true;
    mouseHeld_ = true;
}

void PointerEvents::mouseMoved(Vec2 p) {
    if (primaryFinger_ < 0) position_ = p;
}

void PointerEvents::mouseUp(Vec2 p) {
    // A release whose press was ignored, or already undone by releaseAll, stops here.
    if (!mouseHeld_) return;
    position_ = p;
    released_ = true;
    mouseHeld_ = false;
}

void PointerEvents::fingerDown(int id, Vec2 p) {
    // A finger beyond the cap gets no touch entry, yet can still become the pointer.
    if (!findTouch(id) && touches_.size() < size_t(InputState::kMaxTouches))
        touches_.push_back({id, p, Touch::Phase::Began});
    if (primaryFinger_ < 0 && !mouseHeld_) {
        primaryFinger_ = id;
        pressed_ = true;
        position_ = p;
    }
}

void PointerEvents::fingerMoved(int id, Vec2 p) {
    if (Touch* t = findTouch(id)) {
        t->position = p;
        t->phase = Touch::Phase::Moved;
    }
    if (id == primaryFinger_) position_ = p;
}

void PointerEvents::fingerUp(int id, Vec2 p) {
    if (Touch* t = findTouch(id)) {
        t->position = p;
        t->phase = Touch::Phase::Ended;
    }
    if (id == primaryFinger_) {
        position_ = p;
        // Other fingers still down do not take over; the pointer waits for a new press.
        primaryFinger_ = -1;
        released_ = true;
    }
}

void PointerEvents::releaseAll() {
    if (mouseHeld_ || primaryFinger_ >= 0) released_ = true;
    mouseHeld_ = false;
    primaryFinger_ = -1;
    touches_.clear();
}

void PointerEvents::writeTo(InputState& state) {
    const bool held = mouseHeld_ || primaryFinger_ >= 0;
    // For a press and release between two calls, this frame reports pressed and held; released_
    // stays set, so the next reports only the release.
    const bool tap = pressed_ && released_ && !held;
    state.pointerHeld = held || tap;
    state.pointerPressed = pressed_;
    state.pointerReleased = released_ && !tap;
    state.pointerPosition = position_;
    pressed_ = false;
    released_ = tap;

    state.touchCount = int(touches_.size());
    for (size_t i = 0; i < touches_.size(); ++i) state.touches[i] = touches_[i];
    // Phases move on: a new touch is stationary next frame, an ended one is gone.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (auto& t : touches_) t.phase = Touch::Phase::Stationary;
}

}  // namespace engine
