#include "meta/pause_control.h"

#include "core/gameplay.h"
#include "meta/key_controls.h"
#include "meta/scene_master.h"

ENGINE_REGISTER_COMPONENT(PauseControl, "PauseControl");

void PauseControl::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("Pause", [this] { Pause(); });
    v.handler("Resume", [this] { Resume(); });
    v.handler("Restart", [this] { Restart(); });
    v.handler("Home", [this] { Home(); });
}

PauseControl* PauseControl::Current() {
    return engine::world().findObjectOfType<PauseControl>();
}

void PauseControl::onCreate() {
    KeyControls::Apply();
}

bool PauseControl::CanPause() {
    Gameplay* game = Gameplay::Instance;
    return game && game->IsPlaying();
}

bool PauseControl::PausePressed() {
    const engine::Input& in = engine::input();
    return in.keyDown(engine::Key::Pause) || in.keyDown(engine::Key::Escape);
}

void PauseControl::Pause() {
    if (paused_ || leaving_ || !CanPause()) return;
    paused_ = true;
    engine::Time& time = engine::time();
    timeScale_ = time.timeScale();
    time.setTimeScale(0.f);
    engine::Engine::current().audio().pauseAll(true);
    engine::world().loadScene(kOverlayScene, engine::LoadMode::Additive);
}

void PauseControl::Resume() {
    if (!paused_ || leaving_) return;
    paused_ = false;
    engine::time().setTimeScale(timeScale_);
    ReleaseSounds();
    engine::World& world = engine::world();
    for (int i = 0; i < world.sceneCount(); ++i) {
        engine::Scene& scene = world.sceneAt(i);
        if (scene.name() != kOverlayScene) continue;
        // Gone from the screen now; the scene itself goes at the end of the next frame.
        for (const auto& root : scene.roots()) root->setActive(false);
        world.unloadSceneAsync(scene);
    }
}

void PauseControl::Restart() {
    if (!paused_ || leaving_) return;
    startNextRun_ = true;
    // A restart that never reaches its run is not carried into another game.
    engine::Engine::current().addTeardownHook([] { startNextRun_ = false; });
    Leave();
}

void PauseControl::Home() {
    if (!paused_ || leaving_) return;
    Leave();
}

void PauseControl::Leave() {
    // Time and sounds stay held until the run's scene is gone: nothing of it moves on.
    leaving_ = true;
    SceneMaster::Instance()->ReloadScene(SceneID::Gameplay);
}

void PauseControl::ReleaseSounds() {
    if (engine::Engine::exists()) engine::Engine::current().audio().pauseAll(false);
}

void PauseControl::HoldTime() {
    // Whatever else gives game time back while the overlay is up (a video that ends), the
    // run stays held; it goes on at that speed when the player resumes.
    engine::Time& time = engine::time();
    if (time.timeScale() != 0.f) {
        timeScale_ = time.timeScale();
        time.setTimeScale(0.f);
    }
}

void PauseControl::onLateFrame() {
    // After the frame's delayed calls, so that none of them moves the next frame on.
    if (paused_) HoldTime();
}

void PauseControl::onFrame() {
    if (paused_) {
        HoldTime();
        if (PausePressed()) Resume();
        return;
    }
    StartIfRestarted();
    if (PausePressed()) Pause();
}

void PauseControl::StartIfRestarted() {
    if (!startNextRun_) return;
    Gameplay* game = Gameplay::Instance;
    if (!game || game->stateManager.CurrentStateKey() != StateKey(Gameplay::GameState::Init))
        return;
    // Once the home screen is up, so that starting closes it rather than leave it over the
    // run.
    if (!engine::world().findScene("Home")) return;
    startNextRun_ = false;
    game->Play();
}

void PauseControl::onPause(bool paused) {
    // The window went to the background: the run waits for the player to come back.
    if (paused) Pause();
}

void PauseControl::onDestroy() {
    if (!paused_) return;
    // A fresh run plays at the normal speed, whatever held the one that was left.
    if (engine::Engine::exists()) engine::time().setTimeScale(1.f);
    ReleaseSounds();
}
