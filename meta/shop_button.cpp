/*
 * Shows a pulsing badge when the shop reports new skins, and opens the shop on a press. The badge
 * is worked out only when the button is enabled, so a skin unlocked while it stays enabled shows
 * at the next enable.
 */
#include "meta/shop_button.h"

#include "engine/guard.h"
#include "engine/tween/tween.h"
#include "meta/scene_master.h"
#include "meta/shop_manager.h"

ENGINE_REGISTER_COMPONENT(ShopButton, "ShopButton");

namespace {
constexpr float kShopOpeningTime = 1.5f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 0.45f;
}  // namespace

void ShopButton::visitFields(engine::FieldVisitor& v) {
    v.field("noticeAnimation", noticeAnimation);
}

void ShopButton::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OpenShop", [this] { OpenShop(); });
}

void ShopButton::onEnable() {
    engine::quietly([&] {
        ShopManager* shop = ShopManager::Instance();
        engine::GameObject* badge = noticeAnimation.get();
        if (!badge) return;
        bool notice = shop && shop->HasNew();
        badge->setActive(notice);
        engine::Transform& t = badge->transform();
        // The pulse loops without end, so one from an earlier enable is stopped first. It may have
        // stopped in mid-beat, hence the scale goes back to 1.
        engine::tween::killAll(t);
        t.setLocalScale(engine::Vec3(1.f));
        // Real time: the badge beats on while the run waits frozen.
        if (notice)
            engine::tween::scaleTo(t, kPulseScale, kPulseTime)
                .setEase(engine::tween::Ease::InOutSine)
                .setLoops(-1, engine::tween::LoopType::Yoyo)
                .setRealtime();
    });
}

void ShopButton::OpenShop() {
    SceneMaster* master = SceneMaster::Instance();
    // Raised before the load starts; the overlay survives scene changes, so the shield covers the
    // switch.
    master->ShowLoading(kShopOpeningTime, true);
    // The string overload loads in single mode; the SceneID one would put the shop on top of the
    // open scenes.
    master->OpenScene(std::string("Shop"));
}
