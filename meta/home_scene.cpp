/*
 * Shows the level and the gem balance on the home screen and notes the first tap that misses its
 * controls. Enabling fills both texts; after that the balance alone follows events, while onFrame
 * polls the input until `clicked` is set. Nothing here clears `clicked` again.
 */
#include "meta/home_scene.h"

#include "engine/guard.h"
#include "meta/profile.h"

ENGINE_REGISTER_COMPONENT(HomeScene, "HomeScene");

void HomeScene::visitFields(engine::FieldVisitor& v) {
    v.field("levelText", levelText);
    v.field("globalGemText", globalGemText);
}

void HomeScene::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OpenSettings", [this] { OpenSettings(); });
}

void HomeScene::onEnable() {
    engine::quietly([&] {
        coinChange_ =
            EventSubscription::Listen<&HomeScene::OnCoinChange>(GameEvent::OnCoinChange, this);
        OnCoinChange(GameEvent::OnCoinChange, this, {});
        if (Profile* profile = Profile::Instance(); profile && levelText)
            levelText->text = "LEVEL " + std::to_string(profile->Level());
    });
}

void HomeScene::onDisable() {
    coinChange_.reset();
}

void HomeScene::OnCoinChange(GameEvent, engine::Component*, const EventParam&) {
    if (Profile* profile = Profile::Instance(); profile && globalGemText)
        globalGemText->text = std::to_string(profile->Coins());
}

bool HomeScene::TapOutsideUI() const {
    const engine::Input& in = engine::input();
    // While there are touches the first one alone decides, even if it is over a control and the
    // pointer is not; the pointer counts only without touches.
    if (in.touchCount() > 0) return !in.isOverUI(in.touch(0).position);
    return in.pointerHeld() && !in.isOverUI(in.pointerPosition());
}

void HomeScene::onFrame() {
    if (!clicked && TapOutsideUI()) clicked = true;
}

void HomeScene::OpenSettings() {
    SceneMaster::Instance()->OpenScene(std::string("SettingsScene"));
}
