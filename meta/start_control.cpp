#include "meta/start_control.h"

#include "core/gameplay.h"

ENGINE_REGISTER_COMPONENT(StartControl, "StartControl");

bool StartControl::startPressed() {
    const engine::Input& in = engine::input();
    if (in.pointerPressed() && !in.pointerTakenByUI()) return true;
    for (engine::Key k : {engine::Key::Space, engine::Key::Left, engine::Key::Right,
                          engine::Key::Up, engine::Key::Down})
        if (in.keyDown(k)) return true;
    return false;
}

void StartControl::onFrame() {
    if (started_ || !startPressed()) return;
    // Only a run that waits to start: not before it is set up, not once it is under way.
    Gameplay* game = Gameplay::Instance;
    if (!game || game->stateManager.CurrentStateKey() != StateKey(Gameplay::GameState::Init))
        return;
    started_ = true;
    onStart.invoke();
}
