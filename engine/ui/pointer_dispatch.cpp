/*
 * Routes each frame's pointer state to the widgets. A press picks its targets by walking up from
 * the top-most hit; held frames move the slider or scroll view and refresh the button's pressed
 * look; a release may click. The three refs last from press to release, and `release()` drops them
 * together.
 */
#include "engine/ui/pointer_dispatch.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"

namespace engine::ui {

namespace {

// How far the pointer moves before a drag begins, in density-independent pixels.
constexpr float kDragThreshold = 10.f;

template <class T>
T* live(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

bool groupsAllow(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const CanvasGroup* g = live<CanvasGroup>(*o); g && !g->interactable) return false;
    return true;
}

bool canClick(const Button& b) {
    return b.interactable && b.isActiveAndEnabled() && groupsAllow(b.gameObject());
}

/// Whether the top-most widget under `point` is `object` or lies below it.
bool under(World& world, Vec2 point, Vec2 screen, const GameObject& object) {
    for (const GameObject* o = topmostHit(world, point, screen); o; o = o->parent())
        if (o == &object) return true;
    return false;
}

}  // namespace

Button* PointerDispatch::pressedButton() const {
    return button_.get();
}

// Also run at the start of a press, so nothing stays pressed or dragging if no release was seen.
// `endDrag()` is called only for a drag that began.
void PointerDispatch::release() {
    if (Button* b = button_.get()) b->setPressed(false);
    if (ScrollRect* s = scroll_.get(); s && dragging_) s->endDrag();
    button_.reset();
    slider_.reset();
    scroll_.reset();
    dragging_ = false;
}

void PointerDispatch::update(World& world, Input& input) {
    const InputState& s = input.state();
    Vec2 at = s.pointerPosition;
    Vec2 screen = s.screenSize;

    if (s.pointerPressed) {
        release();
        const GameObject* hit = topmostHit(world, at, screen);
        input.setPointerTakenByUI(hit != nullptr);
        bool pressTaken = false;
        for (const GameObject* o = hit; o; o = o->parent()) {
            if (!pressTaken) {
                if (Button* b = live<Button>(*o)) {
                    // Set even if the button cannot be clicked, so a disabled button still keeps
                    // the press from buttons and sliders above it.
                    pressTaken = true;
                    if (canClick(*b)) button_ = b;
                } else if (Slider* sl = live<Slider>(*o)) {
                    pressTaken = true;
                    if (sl->interactable && groupsAllow(*o)) slider_ = sl;
                }
            }
            // The innermost scroll view wins, and one reached at or above a chosen slider is left
            // out so the two do not both follow the pointer. A button can share the press until
            // dragging starts.
            if (ScrollRect* sr = live<ScrollRect>(*o); sr && !scroll_ && !slider_) scroll_ = sr;
        }
        if (Button* b = button_.get()) b->setPressed(true);
        if (Slider* sl = slider_.get()) sl->pointTo(at, screen);
        pressAt_ = lastAt_ = at;
        return;
    }

    if (s.pointerHeld) {
        if (!input.pointerTakenByUI()) return;
        // Scaled to the screen's density: 320 dpi gives 20 pixels, and 160 dpi or less gives 10.
        float threshold = kDragThreshold * std::max(1.f, s.dpi / 160.f);
        if (ScrollRect* sr = scroll_.get();
            sr && !dragging_ && glm::distance(at, pressAt_) > threshold) {
            if (Button* b = button_.get()) b->setPressed(false);
            button_.reset();
            dragging_ = true;
            sr->beginDrag();
            // The first step is measured from the press point, so the content catches up with the
            // distance spent reaching the threshold.
            sr->dragBy(at.x - pressAt_.x);
        } else if (sr && dragging_) {
            sr->dragBy(at.x - lastAt_.x);
        }
        if (Slider* sl = slider_.get()) sl->pointTo(at, screen);
        if (Button* b = button_.get()) b->setPressed(under(world, at, screen, b->gameObject()));
        lastAt_ = at;
        return;
    }

    if (s.pointerReleased) {
        // Noted before `release()` clears `button_`; the handlers run after the reset, so they
        // find no press in progress.
        Ref<Button> clicked;
        if (Button* b = button_.get();
            b && canClick(*b) && under(world, at, screen, b->gameObject()))
            clicked = b;
        release();
        if (Button* b = clicked.get()) b->click();
        return;
    }
    // Cleared only on an idle frame, so this function leaves the flag set through the release
    // frame itself.
    input.setPointerTakenByUI(false);
}

}  // namespace engine::ui
