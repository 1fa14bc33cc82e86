#include "services/att_checker.h"

ENGINE_REGISTER_COMPONENT(ATTChecker, "ATTChecker");

void ATTChecker::onStart() {
    if (titleTxt) titleTxt->text = engine::Engine::current().app().displayName();
    startRoutine(HandOver());
}

engine::Routine ATTChecker::HandOver() {
    co_await engine::nextFrame();
    co_await engine::waitSeconds(1.f);
    co_await engine::waitSeconds(4.f);
    engine::world().loadScene("Gameplay", engine::LoadMode::Single);
}
