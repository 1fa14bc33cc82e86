/*
 * Keeps the switches, sliders and key captions in step with the store. A click on a switch changes
 * the store first and then repaints from it, so the screen shows what was really kept. The sliders
 * are filled at the start and again after a short delay, when the volume icons are painted too.
 * Choosing a key spans several frames: ChooseKey marks the action in choosing_, and onFrame waits
 * for a key name, offers it to KeyControls and clears the mark once it is accepted or Escape is
 * pressed.
 */
#include "meta/player_data_settings.h"

#include "meta/key_controls.h"
#include "meta/profile.h"
#include "meta/scene_master.h"
#include "meta/settings.h"
#include "services/utils.h"

ENGINE_REGISTER_COMPONENT(PlayerData_Settings, "PlayerData_Settings");

namespace {

engine::KeyValueStore& settingsStore() {
    return engine::Engine::current().store();
}

// Shows [0] of a switch when its feature is on and [1] when it is off.
void showSwitch(const std::vector<engine::Ref<engine::GameObject>>& toggle, bool on) {
    // With `on` false, entry 0 compares true with false and is hidden, while entry 1 compares
    // false with false and is shown. Null entries are skipped and a list shorter than two is fine.
    for (size_t i = 0; i < toggle.size() && i < 2; ++i)
        if (engine::GameObject* o = toggle[i].get()) o->setActive((i == 0) == on);
}

// An inverted switch: the stored 0 means on.
void flipInverted(const char* key) {
    // A key never stored reads as 0, so the feature begins on and the first flip stores 1. Any
    // value other than 0 flips back to 0.
    settingsStore().setInt(key, settingsStore().getInt(key, 0) == 0 ? 1 : 0);
}

void showIcon(engine::ui::Image* image, const std::vector<std::string>& pictures, bool audible) {
    // Both pictures must be there, since either index may be read; otherwise the image keeps the
    // sprite it has.
    if (!image || pictures.size() < 2) return;
    image->sprite = pictures[audible ? 0 : 1];
}

constexpr const char* kKeyHint = "Click a key, then press the new one";
constexpr const char* kWaitingCaption = "Press a key";

}  // namespace

void PlayerData_Settings::visitFields(engine::FieldVisitor& v) {
    v.field("ConsentToggle", ConsentToggle);
    v.field("vibrationsToggle", vibrationsToggle);
    v.field("notificationToggle", notificationToggle);
    v.field("soundToggle", soundToggle);
    v.field("musicToggle", musicToggle);
    v.field("soundFx", soundFx);
    v.field("musicFx", musicFx);
    v.field("sounds", sounds);
    v.field("music", music);
    v.field("resetConfirmation", resetConfirmation);
    v.field("controls", controls);
    v.field("keyTexts", keyTexts);
    v.field("keyHint", keyHint);
}

void PlayerData_Settings::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("SoundSettingsChange", [this] { SoundSettingsChange(); });
    v.handler("OnCloseButtonClick", [this] { OnCloseButtonClick(); });
    v.handler("onConsentCLick", [this] { onConsentCLick(); });
    v.handler("onVibrationCLick", [this] { onVibrationCLick(); });
    v.handler("onNotificationsCLick", [this] { onNotificationsCLick(); });
    v.handler("OnResetClick", [this] { OnResetClick(); });
    v.handler("OnResetConfirm", [this] { OnResetConfirm(); });
    v.handler("OnResetCancel", [this] { OnResetCancel(); });
    v.handler("OnControlsClick", [this] { OnControlsClick(); });
    v.handler("OnControlsClose", [this] { OnControlsClose(); });
    v.handler("OnChooseLeft", [this] { ChooseKey(engine::BoundKey::Left); });
    v.handler("OnChooseRight", [this] { ChooseKey(engine::BoundKey::Right); });
    v.handler("OnChooseJump", [this] { ChooseKey(engine::BoundKey::Jump); });
    v.handler("OnChoosePause", [this] { ChooseKey(engine::BoundKey::Pause); });
}

void PlayerData_Settings::onStart() {
    ApplyOnConsentCLick();
    ApplyOnVibrationsCLick();
    ApplyOnNotificationCLick();
    if (engine::GameObject* ask = resetConfirmation.get()) ask->setActive(false);
    if (engine::GameObject* card = controls.get()) card->setActive(false);
    ShowKeys();
    // The sliders hold the stored volumes from the start, so that a slider moved before
    // the delayed fill does not store the other slider's value as the scene left it.
    FillSliders();
    // onStart itself does not paint the volume icons; they wait for this call.
    invoke("ApplyVolume", kApplyVolumeDelay, [this] { ApplyVolume(); });
}

void PlayerData_Settings::FillSliders() {
    if (engine::ui::Slider* m = music.get()) m->SetValueWithoutNotify(Settings::musicVolume());
    if (engine::ui::Slider* s = sounds.get()) s->SetValueWithoutNotify(Settings::soundVolume());
}

void PlayerData_Settings::ApplyVolume() {
    FillSliders();
    applyVolumIcons();
}

void PlayerData_Settings::applyVolumIcons() {
    // Strictly above zero: a volume of 0.01 still shows the normal icon, and only silence shows
    // the muted one.
    showIcon(musicFx.get(), musicToggle, Settings::musicVolume() > 0.f);
    showIcon(soundFx.get(), soundToggle, Settings::soundVolume() > 0.f);
}

void PlayerData_Settings::SoundSettingsChange() {
    // A slider that is not set leaves its stored volume untouched. The icons are not repainted
    // here, so they follow a moved slider only at the next applyVolumIcons.
    if (engine::ui::Slider* m = music.get()) Settings::musicVolume(m->value());
    if (engine::ui::Slider* s = sounds.get()) Settings::soundVolume(s->value());
}

void PlayerData_Settings::OnCloseButtonClick() {
    SoundSettingsChange();
    applyVolumIcons();
    SceneMaster::Instance()->OpenScene(std::string("Gameplay"));
}

void PlayerData_Settings::onConsentCLick() {
    // Not inverted, unlike the vibration and notification switches: 1 means on, and a key never
    // stored counts as off.
    settingsStore().setInt("CCPA", settingsStore().getInt("CCPA", 0) != 1 ? 1 : 0);
    ApplyOnConsentCLick();
}

void PlayerData_Settings::onVibrationCLick() {
    flipInverted("isHapticsOn");
    ApplyOnVibrationsCLick();
}

void PlayerData_Settings::onNotificationsCLick() {
    flipInverted("isNotifications");
    ApplyOnNotificationCLick();
}

void PlayerData_Settings::ApplyOnConsentCLick() {
    showSwitch(ConsentToggle, settingsStore().getInt("CCPA", 0) == 1);
}

void PlayerData_Settings::ApplyOnVibrationsCLick() {
    showSwitch(vibrationsToggle, settingsStore().getInt("isHapticsOn", 0) == 0);
}

void PlayerData_Settings::ApplyOnNotificationCLick() {
    showSwitch(notificationToggle, settingsStore().getInt("isNotifications", 0) == 0);
}

void PlayerData_Settings::OnResetClick() {
    if (engine::GameObject* ask = resetConfirmation.get()) ask->setActive(true);
}

void PlayerData_Settings::OnResetCancel() {
    if (engine::GameObject* ask = resetConfirmation.get()) ask->setActive(false);
}

void PlayerData_Settings::OnResetConfirm() {
    // The erasing has to come first, because the steps after it read the store again. With the
    // keys gone, consent shows off, vibration and notifications show on, and the sliders, icons
    // and key captions go back to their defaults.
    Profile::ClearUserData();
    OnResetCancel();
    ApplyOnConsentCLick();
    ApplyOnVibrationsCLick();
    ApplyOnNotificationCLick();
    ApplyVolume();
    // The input still works with the keys chosen before the reset until they are applied again.
    KeyControls::Apply();
    ShowKeys();
    kestrum::Utils::Toast("Progress erased");
}

void PlayerData_Settings::OnControlsClick() {
    // Drops a choice left waiting, so that the card opens with key names on all its buttons.
    choosing_.reset();
    ShowKeys();
    ShowHint(kKeyHint);
    if (engine::GameObject* card = controls.get()) card->setActive(true);
}

void PlayerData_Settings::OnControlsClose() {
    choosing_.reset();
    ShowKeys();
    if (engine::GameObject* card = controls.get()) card->setActive(false);
}

void PlayerData_Settings::ChooseKey(engine::BoundKey key) {
    // Choosing a second action while one is waiting just moves the wait: ShowKeys gives the first
    // button its key name back and puts the waiting caption on the new one.
    choosing_ = key;
    ShowKeys();
    ShowHint(kKeyHint);
}

void PlayerData_Settings::ShowKeys() {
    engine::KeyBindings keys = KeyControls::Load();
    for (size_t i = 0; i < keyTexts.size() && i < keys.names.size(); ++i) {
        engine::ui::Text* caption = keyTexts[i].get();
        if (!caption) continue;
        // The value of the BoundKey is used as an index, so keyTexts and the loaded names must
        // both follow the order of that enum. With nothing being chosen, no caption is a waiting
        // one.
        bool waiting = choosing_ && size_t(*choosing_) == i;
        caption->text = waiting ? kWaitingCaption : keys.names[i];
    }
}

void PlayerData_Settings::ShowHint(const std::string& line) {
    if (engine::ui::Text* hint = keyHint.get()) hint->text = line;
}

void PlayerData_Settings::onFrame() {
    if (!choosing_) return;
    const engine::Input& in = engine::input();
    const std::string& name = in.keyNameDown();
    // Tested before the name is offered to KeyControls, so Escape cancels the choice and cannot
    // become a binding here.
    if (in.keyDown(engine::Key::Escape) || name == "Escape") {
        choosing_.reset();
        ShowKeys();
        return;
    }
    if (name.empty()) return;
    // A refused key leaves choosing_ set: the button keeps its waiting caption and the next key
    // pressed is tried in its turn.
    if (!KeyControls::Choose(*choosing_, name)) {
        ShowHint("'" + name + "' cannot be used: press another key");
        return;
    }
    choosing_.reset();
    ShowKeys();
    ShowHint(kKeyHint);
}
