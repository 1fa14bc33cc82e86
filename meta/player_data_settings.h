#pragma once
// The settings screen: sound and music volumes, the consent, vibration and notification
// switches, and the keys for left, right, jump and pause (on a card of their own: click a
// key, then press the new one; Escape keeps the old one). Every choice goes straight into
// the store; closing returns to the run. A reset of all progress, behind a confirmation,
// erases the store.

#include "engine/engine.h"
#include "engine/handlers.h"
#include "engine/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"

#include <optional>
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
    /// The card of the keys; the captions of its key buttons, in the order left, right,
    /// jump, pause; and the line that says what to do.
    engine::Ref<engine::GameObject> controls;
    std::vector<engine::Ref<engine::ui::Text>> keyTexts;
    engine::Ref<engine::ui::Text> keyHint;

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
    void OnControlsClick();
    void OnControlsClose();
    /// Waits for the next key pressed to become the key of `key`.
    void ChooseKey(engine::BoundKey key);

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onStart() override;
    void onFrame() override;

private:
    void FillSliders();
    void ShowKeys();
    void ShowHint(const std::string& line);

    /// The key waiting for its new key, if any.
    std::optional<engine::BoundKey> choosing_;
};
