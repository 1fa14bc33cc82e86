/*
 * Waits one frame after starting, then loads the scene named by nextScene in its place.
 */
#include "core/boot_hand_over.h"

ENGINE_REGISTER_COMPONENT(BootHandOver, "BootHandOver");

void BootHandOver::onStart() {
    startRoutine(HandOver());
}

engine::Routine BootHandOver::HandOver() {
    co_await engine::nextFrame();
    engine::world().loadScene(nextScene, engine::LoadMode::Single);
}
