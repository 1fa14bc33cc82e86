/*
 * Turns screen identifiers and names into scene loads and unloads, and runs the loading overlay
 * that stays up across them. The overlay is made once in onCreate; ShowLoading makes it opaque and
 * starts a countdown, onFixedStep hides its contents when that runs out, and HideLoading fades the
 * overlay itself away. Without an overlay those calls do nothing, while the scene calls still
 * work.
 */
#include "meta/scene_master.h"

#include "engine/tween/tween.h"

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(SceneMaster, "SceneMaster");
ENGINE_REGISTER_COMPONENT(Scene, "Scene");

namespace {
constexpr float kHideFade = 0.2f;
}  // namespace

void SceneMaster::onCreate() {
    const engine::GameObject* made = engine::resources().loadObject("LoadingPanel");
    if (!made) return;
    engine::GameObject* overlay = engine::world().instantiate(*made);
    // A single-mode load would otherwise destroy the overlay just when it has to cover the change.
    engine::world().surviveLoads(overlay);
    loadingPanel = overlay->getComponent<LoadingPanel>();
}

void SceneMaster::OpenScene(SceneID scene) {
    engine::world().loadSceneAsync(engine::enumName(scene), engine::LoadMode::Additive);
}

void SceneMaster::OpenScene(const std::string& SceneName) {
    engine::world().loadScene(SceneName, engine::LoadMode::Single);
}

void SceneMaster::CloseScene(SceneID scene) {
    std::string name = engine::enumName(scene);
    engine::World& w = engine::world();
    for (int i = 0; i < w.sceneCount(); ++i)
        if (w.sceneAt(i).name() == name) w.unloadSceneAsync(w.sceneAt(i));
}

void SceneMaster::CancelOpen(SceneID scene) {
    engine::world().cancelLoads(engine::enumName(scene));
}

void SceneMaster::ReloadScene(SceneID scene) {
    engine::world().loadSceneAsync(engine::enumName(scene), engine::LoadMode::Single);
}

void SceneMaster::ShowLoading(float time, bool useShield) {
    LoadingPanel* panel = loadingPanel.get();
    if (!panel) return;
    panel->gameObject().setActive(true);
    if (panel->loadingObject) panel->loadingObject->setActive(!useShield);
    if (panel->shieldObject) panel->shieldObject->setActive(useShield);
    if (engine::ui::CanvasGroup* group = panel->CanvasGroup.get()) {
        // A fade left over from HideLoading would keep lowering the alpha and at its end
        // deactivate the overlay just shown.
        tw::killAll(*group);
        group->alpha = 1.f;
    }
    showLoadingTime = time;
}

void SceneMaster::HideLoading() {
    LoadingPanel* panel = loadingPanel.get();
    if (!panel) return;
    // The fade ends later, so the callback keeps a Ref and tests it in case the overlay has been
    // destroyed by then.
    engine::Ref<LoadingPanel> overlay(panel);
    auto deactivate = [overlay] {
        if (overlay) overlay->gameObject().setActive(false);
    };
    engine::ui::CanvasGroup* group = panel->CanvasGroup.get();
    if (!group) {
        // With no group there is nothing to fade, so the overlay goes at once.
        deactivate();
        return;
    }
    tw::killAll(*group);
    // Real time: the overlay also goes while the game is frozen.
    tw::fade(*group, 0.f, kHideFade).setRealtime().onComplete(deactivate);
}

void SceneMaster::ShowBannerShield() {
    if (LoadingPanel* panel = loadingPanel.get()) panel->ShowBannerShield();
}

void SceneMaster::onFixedStep() {
    LoadingPanel* panel = loadingPanel.get();
    if (!panel || !panel->gameObject().activeInHierarchy()) return;
    showLoadingTime -= engine::time().fixedDeltaTime();
    // Only a value below zero counts as run out. The overlay object stays active here;
    // deactivating it is left to HideLoading.
    if (showLoadingTime >= 0.f) return;
    if (panel->loadingObject) panel->loadingObject->setActive(false);
    if (panel->shieldObject) panel->shieldObject->setActive(false);
}
