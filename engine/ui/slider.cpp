/*
 * Setters and pointer positions funnel into set(), which clamps, rounds and stores the value, then
 * moves the fill and handle before calling onValueChanged, so handlers find the rectangles already
 * in place.
 */
#include "engine/ui/slider.h"

#include "engine/ui/layout.h"

#include <cmath>

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(Slider, "Slider");

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    return range != 0.f ? clamp01((value_ - minValue) / range) : 0.f;
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + clamp01(n) * (maxValue - minValue));
}

void Slider::pointTo(Vec2 screenPoint, Vec2 screenSize) {
    auto rect = screenRectOf(gameObject(), screenSize);
    if (!rect || rect->size().x <= 0.f) return;
    setNormalizedValue((screenPoint.x - rect->min.x) / rect->size().x);
}

void Slider::set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    // std::clamp needs ordered bounds, while normalizedValue() keeps the direction: from 10 down
    // to 0, the value 8 gives (8 - 10) / -10 = 0.2.
    float low = std::min(minValue, maxValue);
    float high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    if (UIRect* fill = fillRect.get()) fill->anchorMax.x = n;
    if (UIRect* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = n;
}

}  // namespace engine::ui
