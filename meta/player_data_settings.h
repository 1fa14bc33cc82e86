#pragma once
// The settings screen: sound and music volumes, and the consent, vibration and notification
// switches. Every choice goes straight into the store; closing returns to the run. A reset
// of all progress, behind a confirmation, erases the store.

#include "engine/engine.h"
#include "engine/handlers.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"

#include <string>
#include <vector>

class PlayerData_Settings : public engine::Component {
public:
    /// Each switch: [0] shown when its feature is on, [1] when it is off.
    std::vector<engine::Ref<engine::GameObject>> ConsentToggle;
    std::vector<engine::Ref<engine::GameObject>> vibrationsToggle;
    std::vector<engine::Ref<engine::GameObject>> notificationToggle;
    /// Pictures: [0] the icon, [1] the muted icon.
    std::vector<std::string> soundToggle;
    std::vector<std::string> musicToggle;
    engine::Ref<engine::ui::Image> soundFx;
    engine::Ref<engine::ui::Image> musicFx;
    engine::Ref<engine::ui::Slider> sounds;
    engine::Ref<engine::ui::Slider> music;
    /// The question asked before all progress is erased.
    engine::Ref<engine::GameObject> resetConfirmation;

    static constexpr float kApplyVolumeDelay = 0.5f;

    void ApplyVolume();
    void applyVolumIcons();
    void SoundSettingsChange();
    void OnCloseButtonClick();
    void onConsentCLick();
    void onVibrationCLick();
    void onNotificationsCLick();
    void ApplyOnConsentCLick();
    void ApplyOnVibrationsCLick();
    void ApplyOnNotificationCLick();
    /// Asks before erasing; the answer is OnResetConfirm or OnResetCancel.
    void OnResetClick();
    void OnResetConfirm();
    void OnResetCancel();

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onStart() override;

private:
    void FillSliders();
};
