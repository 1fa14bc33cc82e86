#pragma once
// A clickable widget. A press and release of the pointer on the same interactable button
// clicks it once (pointer_dispatch.h); its click runs the handlers bound in the resource
// ("onClick") and those added in code. The image on the button's own object is its face:
// the renderer tints it with `currentColor()`.

#include "engine/handlers.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

class Button : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    HandlerList onClick;

    void addClickHandler(std::function<void()> fn) { onClick.addListener(std::move(fn)); }
    void clearClickHandlers() { onClick.removeAllListeners(); }
    /// Runs the handlers when the button is interactable, active and enabled.
    bool click();

    /// Held down by the pointer that pressed it, while the pointer is still over it.
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    /// The face's tint for its state; `groupsInteractable` is false under a canvas group
    /// that is not interactable.
    Color currentColor(bool groupsInteractable = true) const;

    void visitFields(FieldVisitor& v) override {
        v.field("interactable", interactable);
        v.field("normalColor", normalColor);
        v.field("pressedColor", pressedColor);
        v.field("disabledColor", disabledColor);
        v.field("onClick", onClick.bindings);
    }

protected:
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine::ui
