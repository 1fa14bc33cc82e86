/*
 * Polls the pointer and five keys each frame and invokes onStart once, on a press made while the
 * game is in its Init state. A pointer press must also be free of the UI and clear of the buttons.
 */
#include "meta/start_control.h"

#include "core/gameplay.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

ENGINE_REGISTER_COMPONENT(StartControl, "StartControl");

namespace {

// Climbs from the widget to the nearest enabled button, so a label inside a button counts as the
// button. That button alone decides, even if one further up is interactable.
bool onALiveButton(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (const auto* b = o->getComponent<engine::ui::Button>(); b && b->isActiveAndEnabled())
            return b->interactable;
    return false;
}

}  // namespace

bool StartControl::nearAButton(engine::Vec2 point) {
    // Kept between calls so that the test allocates nothing once warmed up.
    thread_local std::vector<engine::ui::Widget> widgets;
    engine::ui::collectWidgets(engine::world(), engine::input().screenSize(), widgets);
    for (const engine::ui::Widget& w : widgets) {
        engine::Vec2 size = w.rect.size();
        if (!w.interactable || !w.blocksRaycasts || size.x <= 0.f || size.y <= 0.f) continue;
        if (!onALiveButton(*w.object)) continue;
        // Scales the margin to screen pixels: at 0.5 pixels per unit, 72 units become 36 pixels.
        engine::Vec2 margin = w.pixelsPerUnit * NEAR_BUTTON;
        if (point.x >= w.rect.min.x - margin.x && point.x <= w.rect.max.x + margin.x &&
            point.y >= w.rect.min.y - margin.y && point.y <= w.rect.max.y + margin.y)
            return true;
    }
    return false;
}

bool StartControl::startPressed() {
    const engine::Input& in = engine::input();
    if (in.pointerPressed() && !in.pointerTakenByUI() && !nearAButton(in.pointerPosition()))
        return true;
    for (engine::Key k : {engine::Key::Space, engine::Key::Left, engine::Key::Right,
                          engine::Key::Up, engine::Key::Down})
        if (in.keyDown(k)) return true;
    return false;
}

void StartControl::onFrame() {
    if (started_ || !startPressed()) return;
    // Only a run that waits to start: not before it is set up, not once it is under way.
    Gameplay* game = Gameplay::Instance;
    // A press in another state is dropped, not remembered for later.
    if (!game || game->stateManager.CurrentStateKey() != StateKey(Gameplay::GameState::Init))
        return;
    // Set before the handlers run, so they already see started() as true.
    started_ = true;
    onStart.invoke();
}
