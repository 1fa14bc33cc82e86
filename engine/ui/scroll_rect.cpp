/*
 * Measures in screen pixels and writes in UI units. span() finds where the viewport and the
 * content lie on screen; moveContent() and the position setter work out where the content's left
 * edge should go, turn the difference into a change of anchoredPosition.x and report the new
 * fraction through notifyIfMoved(). Between beginDrag() and endDrag(), onLateFrame() derives the
 * velocity from how far the content moved; after the release it spends that velocity through
 * moveContent().
 */
#include "engine/ui/scroll_rect.h"

#include "engine/ui/layout.h"

#include <cmath>

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(ScrollRect, "ScrollRect");

namespace {
// Below this speed a gliding content stops.
constexpr float kRestSpeed = 1.f;
}  // namespace

bool ScrollRect::span(Span& out) const {
    const UIRect* c = content.get();
    if (!c || !hasGameObject()) return false;
    Vec2 screen = engine::input().screenSize();
    auto view = screenRectOf(gameObject(), screen);
    auto own = placementOf(c->gameObject(), screen);
    // A zero scale is refused because callers divide by pixelsPerUnit.
    if (!view || !own || own->scale.x == 0.f) return false;
    ScreenRect rect = own->screen();
    out = {view->min.x, view->size().x, rect.min.x, rect.size().x, own->scale.x};
    return true;
}

float ScrollRect::horizontalNormalizedPosition() const {
    Span s;
    if (!span(s) || s.contentWidth <= s.viewWidth) return 0.f;
    return (s.viewMin - s.contentMin) / (s.contentWidth - s.viewWidth);
}

void ScrollRect::setHorizontalNormalizedPosition(float position) {
    Span s;
    if (!std::isfinite(position) || !span(s) || s.contentWidth <= s.viewWidth) return;
    // With the viewport at 0 and 400 wide, content 1000 wide and position 0.5, the left edge goes
    // to 0 - 0.5 * 600 = -300.
    float wantMin = s.viewMin - clamp01(position) * (s.contentWidth - s.viewWidth);
    content->anchoredPosition.x += (wantMin - s.contentMin) / s.pixelsPerUnit;
    notifyIfMoved();
}

float ScrollRect::contentWidth() const {
    Span s;
    return span(s) ? s.contentWidth / s.pixelsPerUnit : 0.f;
}

bool ScrollRect::moveContent(float units) {
    Span s;
    if (!span(s)) return false;
    float slack = std::max(0.f, s.contentWidth - s.viewWidth);
    // The content's left edge stays between viewMin - slack and viewMin.
    float wantMin = s.contentMin + units * s.pixelsPerUnit;
    float heldMin = std::clamp(wantMin, s.viewMin - slack, s.viewMin);
    content->anchoredPosition.x += (heldMin - s.contentMin) / s.pixelsPerUnit;
    notifyIfMoved();
    // std::clamp returns an in-range value unchanged, so exact equality means that no edge held
    // the content.
    return heldMin == wantMin;
}

void ScrollRect::beginDrag() {
    dragging_ = true;
    velocity = Vec2(0.f);
    if (content) lastContentX_ = content->anchoredPosition.x;
}

void ScrollRect::dragBy(float pixels) {
    Span s;
    if (!dragging_ || !span(s)) return;
    moveContent(pixels / s.pixelsPerUnit);
}

void ScrollRect::endDrag() {
    dragging_ = false;
    if (!inertia) velocity = Vec2(0.f);
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity = Vec2(0.f);
}

void ScrollRect::onLateFrame() {
    UIRect* c = content.get();
    float dt = engine::time().unscaledDeltaTime();
    if (!c || dt <= 0.f) return;
    if (dragging_) {
        // The speed of the drag, smoothed over a few frames.
        float now = (c->anchoredPosition.x - lastContentX_) / dt;
        velocity.x = lerp(velocity.x, now, clamp01(dt * 10.f));
        velocity.y = 0.f;
    } else if (velocity.x != 0.f) {
        // The exponent makes the slowing independent of the frame rate: at 0.135, two steps of 0.5
        // s multiply by about 0.367 each, together 0.135.
        velocity.x *= std::pow(decelerationRate, dt);
        if (std::abs(velocity.x) < kRestSpeed || !moveContent(velocity.x * dt)) velocity.x = 0.f;
    }
    lastContentX_ = c->anchoredPosition.x;
}

void ScrollRect::notifyIfMoved() {
    float position = horizontalNormalizedPosition();
    // notifiedPosition_ starts at -1, so a first move that ends at 0 is still reported.
    if (position == notifiedPosition_) return;
    notifiedPosition_ = position;
    onValueChanged.invoke(position);
}

}  // namespace engine::ui
