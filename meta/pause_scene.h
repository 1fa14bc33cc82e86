#pragma once
// The pause overlay over a held run: PAUSED, with Resume, Restart level and Home, and the
// sound and music volumes (stored as the settings screen stores them). Its buttons work the
// run's pause control.

#include "engine/ui/slider.h"
#include "meta/scene_master.h"

class PauseScene : public Scene {
public:
    engine::Ref<engine::ui::Slider> sounds;
    engine::Ref<engine::ui::Slider> music;

    void OnResumeClicked();
    void OnRestartClicked();
    void OnHomeClicked();
    /// Stores both sliders' volumes.
    void VolumeChange();

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onEnable() override;
};
