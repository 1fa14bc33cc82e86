/*
 * Fills the two sliders from the stored volumes whenever the overlay is enabled and writes both
 * back on a volume change. Button clicks go to the pause control looked up at that moment; with
 * none in the world, a click does nothing.
 */
#include "meta/pause_scene.h"

#include "meta/pause_control.h"
#include "meta/settings.h"

ENGINE_REGISTER_COMPONENT(PauseScene, "PauseScene");

void PauseScene::visitFields(engine::FieldVisitor& v) {
    v.field("sounds", sounds);
    v.field("music", music);
}

void PauseScene::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OnResumeClicked", [this] { OnResumeClicked(); });
    v.handler("OnRestartClicked", [this] { OnRestartClicked(); });
    v.handler("OnHomeClicked", [this] { OnHomeClicked(); });
    v.handler("VolumeChange", [this] { VolumeChange(); });
}

void PauseScene::onEnable() {
    // Set without notifying, so that filling one slider cannot run VolumeChange and store the
    // other slider's old value.
    if (engine::ui::Slider* s = sounds.get()) s->SetValueWithoutNotify(Settings::soundVolume());
    if (engine::ui::Slider* m = music.get()) m->SetValueWithoutNotify(Settings::musicVolume());
}

void PauseScene::OnResumeClicked() {
    if (PauseControl* pause = PauseControl::Current()) pause->Resume();
}

void PauseScene::OnRestartClicked() {
    if (PauseControl* pause = PauseControl::Current()) pause->Restart();
}

void PauseScene::OnHomeClicked() {
    if (PauseControl* pause = PauseControl::Current()) pause->Home();
}

void PauseScene::VolumeChange() {
    if (engine::ui::Slider* s = sounds.get()) Settings::soundVolume(s->value());
    if (engine::ui::Slider* m = music.get()) Settings::musicVolume(m->value());
}
