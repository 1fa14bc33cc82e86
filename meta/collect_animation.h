#pragma once
// A burst of icons that fly out from the component's place and on to `target` (the balance
// counter), one after another. The component sits on a canvas; its first child is the icon
// template. Distances are in world units of the canvas, a hundred UI units each, so a move
// speed of 10 crosses the 1080-unit canvas in about a second.

#include "engine/engine.h"

#include <functional>
#include <vector>

class CollectAnimation : public engine::Component {
public:
    static constexpr float EXPLODE_TIME = 0.6f;
    static constexpr float UI_UNITS_PER_WORLD_UNIT = 100.f;

    engine::Ref<engine::Transform> target;
    int amount = 10;
    /// Radius of the burst, in the component's own UI units.
    float radius = 10.f;
    bool autoStart = false;
    engine::HandlerList completeEvent;
    /// Called with each arriving icon's fraction, i / (amount - 1).
    engine::HandlerList stepEvent;
    float moveSpeed = 1000.f;
    /// Wait before playing by itself, seconds of real time.
    float delay = 0.f;
    /// The icon copies, made when the component is made.
    std::vector<engine::Ref<engine::Transform>> icons;

    /// Plays the burst: `onStep` gets each arriving icon's fraction, `onComplete` runs once
    /// at the end (which does not wait for the last icons). Either may be empty.
    void Collect(std::function<void()> onComplete, std::function<void(float)> onStep, float speed);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onCreate() override;
    void onEnable() override;
};
