/*
 * Makes hidden copies of an icon once, then on each play throws them out to random points and
 * flies them one by one to the target, reporting each arrival and one overall end. Collect moves
 * only the copies that onCreate made. An arriving icon is hidden and not destroyed, so the next
 * play uses the same copies again.
 */
#include "meta/collect_animation.h"

#include "engine/tween/tween.h"
#include "engine/ui/layout.h"

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(CollectAnimation, "CollectAnimation");

void CollectAnimation::visitFields(engine::FieldVisitor& v) {
    v.field("target", target);
    v.field("amount", amount);
    v.field("radius", radius);
    v.field("autoStart", autoStart);
    v.field("completeEvent", completeEvent.bindings);
    v.field("stepEvent", stepEvent.bindings);
    v.field("moveSpeed", moveSpeed);
    v.field("delay", delay);
}

void CollectAnimation::onCreate() {
    // The template is found by position, so it must stay the first child. Without it icons stays
    // empty, and Collect only reports the end.
    engine::Transform* icon = transform().child(0);
    if (!icon) return;
    icon->gameObject().setActive(false);
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* copy = engine::world().instantiate(icon->gameObject(), &transform());
        copy->setActive(false);
        icons.emplace_back(&copy->transform());
    }
}

void CollectAnimation::onEnable() {
    if (!autoStart) return;
    if (delay > 0.f) {
        invokeRealtime(delay, [this] { Collect({}, {}, moveSpeed); });
    } else {
        Collect({}, {}, moveSpeed);
    }
}

void CollectAnimation::Collect(std::function<void()> onComplete, std::function<void(float)> onStep,
                               float speed) {
    engine::Vec2 screen = engine::input().screenSize();
    auto own = engine::ui::placementOf(gameObject(), screen);
    auto goal = target ? engine::ui::placementOf(target->gameObject(), screen) : std::nullopt;
    // Where the target is, in this component's own units, taken now.
    engine::Vec2 targetLocal = own && goal ? own->toLocal(goal->origin) : engine::Vec2(0.f);
    float distance = glm::length(targetLocal) / UI_UNITS_PER_WORLD_UNIT;
    // A target 800 UI units away is 8 world units, so a speed of 10 takes 0.8 seconds. A speed of
    // zero or less gives a duration of 0.
    float duration = speed > 0.f ? distance / speed : 0.f;

    int n = static_cast<int>(icons.size());
    engine::Ref<CollectAnimation> self(this);
    for (int i = 0; i < n; ++i) {
        engine::Transform* icon = icons[static_cast<size_t>(i)].get();
        if (!icon) continue;
        icon->gameObject().setActive(true);
        icon->setLocalPosition(engine::Vec3(0.f));
        engine::Vec3 burst = engine::random().insideUnitSphere() * radius;
        tw::moveLocal(*icon, {burst.x, burst.y, 0.f}, EXPLODE_TIME);
        // Five icons report 0, 0.25, 0.5, 0.75 and 1; a lone icon reports 1, which also avoids a
        // division by zero.
        float p = n > 1 ? float(i) / float(n - 1) : 1.f;
        engine::Ref<engine::Transform> flying(icon);
        // The flight starts when the burst ends, each icon 0.08 seconds after the one before: the
        // tenth leaves at 0.6 + 0.72 = 1.32 seconds.
        tw::moveLocal(*icon, {targetLocal.x, targetLocal.y, 0.f}, duration)
            .setDelay(EXPLODE_TIME + 0.08f * float(i))
            .onComplete([self, flying, onStep, p] {
                if (onStep) onStep(p);
                if (self) self->stepEvent.invoke(p);
                if (flying) flying->gameObject().setActive(false);
            });
    }
    invokeRealtime(duration + EXPLODE_TIME + 0.05f * float(n), [self, onComplete] {
        if (onComplete) onComplete();
        if (self) self->completeEvent.invoke();
    });
}
