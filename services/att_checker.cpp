#include "services/att_checker.h"

ENGINE_REGISTER_COMPONENT(ATTChecker, "ATTChecker");

void ATTChecker::onStart() {
    if (titleTxt) titleTxt->text = engine::Engine::current().app().displayName();
    started_ = true;
    waiting_ = startRoutine(HandOver());
}

bool ATTChecker::HandOverNow() {
    if (!started_ || handedOver_) return false;
    stopRoutine(waiting_);
    LoadGameplay();
    return true;
}

engine::Routine ATTChecker::HandOver() {
    co_await engine::nextFrame();
    co_await engine::waitSeconds(1.f);
    co_await engine::waitSeconds(4.f);
    LoadGameplay();
}

void ATTChecker::LoadGameplay() {
    handedOver_ = true;
    // The scene's name exactly: a name of no scene would keep the player here for ever.
    engine::world().loadScene("Gameplay", engine::LoadMode::Single);
}
