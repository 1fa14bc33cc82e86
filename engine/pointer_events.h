#pragma once
// The mouse and the fingers as a backend hears them between two frames, turned into the
// frame's pointer and touches. The pointer is the mouse, or the first finger down while the
// mouse is up; a press and a release within one frame show as a held frame, released in the
// next, so that a quick tap is never lost.

#include "engine/input.h"

#include <vector>

namespace engine {

class PointerEvents {
public:
    PointerEvents() { touches_.reserve(InputState::kMaxTouches); }

    /// Positions in picture pixels, origin bottom left.
    void mouseDown(Vec2 p);
    void mouseMoved(Vec2 p);
    void mouseUp(Vec2 p);
    void fingerDown(int id, Vec2 p);
    void fingerMoved(int id, Vec2 p);
    void fingerUp(int id, Vec2 p);
    /// Lets go of everything (the window went away): a held pointer is released.
    void releaseAll();

    /// Writes the frame's pointer and touches into `state` and moves on to the next frame.
    void writeTo(InputState& state);

private:
    Touch* findTouch(int id);

    bool mouseHeld_ = false;
    int primaryFinger_ = -1;
    bool pressed_ = false;
    bool released_ = false;
    Vec2 position_{0.f};
    std::vector<Touch> touches_;
};

}  // namespace engine
