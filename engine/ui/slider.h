#pragma once
// A horizontal slider: a value between `minValue` and `maxValue` that the pointer sets by
// pressing or dragging across the slider's rectangle. The slider keeps its fill and handle
// rectangles where the value is (the fill's right anchor and the handle's anchors at the
// value's fraction), so the renderer draws them as plain rectangles.

#include "engine/handlers.h"
#include "engine/ui/widgets.h"

namespace engine::ui {

class Slider : public Component {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;
    /// Called with the new value whenever the value changes, except through
    /// SetValueWithoutNotify.
    HandlerList onValueChanged;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    /// Sets the value (clamped, rounded for whole numbers) and moves the fill and handle,
    /// without calling `onValueChanged`.
    void SetValueWithoutNotify(float v) { set(v, false); }
    /// The value's fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float n);
    /// Sets the value from a screen point: its fraction across the slider's rectangle.
    void pointTo(Vec2 screenPoint, Vec2 screenSize);

    void visitFields(FieldVisitor& v) override {
        v.field("minValue", minValue);
        v.field("maxValue", maxValue);
        v.field("wholeNumbers", wholeNumbers);
        v.field("interactable", interactable);
        v.field("value", value_);
        v.field("fillRect", fillRect);
        v.field("handleRect", handleRect);
        v.field("onValueChanged", onValueChanged.bindings);
    }

protected:
    void onEnable() override { set(value_, false); }

private:
    void set(float v, bool notify);
    void updateVisuals();

    float value_ = 0.f;
};

}  // namespace engine::ui
