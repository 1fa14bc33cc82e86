#pragma once
// Pointer input reaches the UI first. Each frame, right after the input is read:
// - a press goes to the top-most widget under the pointer that takes hits (hit_test.h); the
//   first button, slider or scroll view on it or above it takes the press, and the pointer
//   counts as taken by the UI until it is released, so it does not steer;
// - a button stays pressed while the pointer is over it; releasing over the same button,
//   still interactable, clicks it once;
// - a slider follows the pointer from the press on;
// - a scroll view above the pressed widget takes over once the pointer has moved more than
//   a small distance: the button's press is dropped (no click) and the content follows the
//   pointer.

#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Input;
class World;
}  // namespace engine

namespace engine::ui {

class Button;
class ScrollRect;
class Slider;

class PointerDispatch {
public:
    /// One frame of pointer input; the engine calls it after polling the input. Click
    /// handlers run last, after the dispatch is done with the widgets.
    void update(World& world, Input& input);

    /// The button the pointer holds down now, if any.
    Button* pressedButton() const;

private:
    void release();

    Ref<Button> button_;
    Ref<Slider> slider_;
    Ref<ScrollRect> scroll_;
    bool dragging_ = false;
    Vec2 pressAt_{0.f};
    Vec2 lastAt_{0.f};
};

}  // namespace engine::ui
