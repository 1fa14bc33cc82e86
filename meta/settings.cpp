/*
 * Maps each setting to a key of the engine's key-value store, with a default for an absent key.
 * Most getters read the store directly; the sound volume and "SoundOn" go through `kept`, which
 * reads again only when the key's revision or the store itself has changed. Setters write to the
 * store alone and never to the kept copies. The setters for the music volume and "MusicOn" also
 * notify the music player.
 */
#include "meta/settings.h"

#include "meta/music_player.h"

ENGINE_REGISTER_COMPONENT(UserSettings, "UserSettings");

namespace {

engine::KeyValueStore& store() {
    return engine::Engine::current().store();
}

// An absent key reads as 0 and so as on; any other stored number, 1 or 2 alike, means off.
bool getInverted(std::string_view key) {
    return store().getInt(key, 0) == 0;
}
void setInverted(std::string_view key, bool on) {
    store().setInt(key, on ? 0 : 1);
}

// The opposite encoding to getInverted: a stored 1 means on here and off there, so the two helpers
// can't be swapped for an existing key. Absent reads as 1, on; 0 and negative numbers are off.
bool getSwitch(std::string_view key) {
    return store().getInt(key, 1) > 0;
}
void setSwitch(std::string_view key, bool on) {
    store().setInt(key, on ? 1 : 0);
}

/// A value read from the store, kept while the store's revision of its key stays the same.
template <class T>
struct Kept {
    // Identifies where the value came from, since a different store could have the same revision
    // number for the key.
    const engine::KeyValueStore* store = nullptr;
    uint64_t revision = 0;
    T value{};
};

template <class T, class Read>
T kept(Kept<T>& k, std::string_view key, Read&& read) {
    engine::KeyValueStore& s = store();
    const uint64_t revision = s.revision(key);
    // Revision 0 never counts as a match, so such a key is read from the store each time.
    // Otherwise a kept revision 4 is reused while the store still says 4, and a 5 makes `read` run
    // once and replaces the store, revision and value together.
    if (revision == 0 || revision != k.revision || &s != k.store) k = {&s, revision, read(s, key)};
    return k.value;
}

// Every sound reads these two.
Kept<float> gSoundVolume;
Kept<bool> gSoundOn;

}  // namespace

float Settings::soundVolume() {
    return kept(gSoundVolume, "soundVolume",
                [](engine::KeyValueStore& s, std::string_view key) { return s.getFloat(key, 1.f); });
}
void Settings::soundVolume(float value) {
    // The kept copy needs no update here: the next getter call compares revisions and picks up the
    // change.
    store().setFloat("soundVolume", value);
}
float Settings::musicVolume() {
    return store().getFloat("musicVolume", 1.f);
}
void Settings::musicVolume(float value) {
    store().setFloat("musicVolume", value);
    // Comes after the write, so that a player reading the setting in response finds the new value.
    MusicPlayer::SettingsChanged();
}

bool Settings::isHapticsOn() {
    return getInverted("isHapticsOn");
}
void Settings::isHapticsOn(bool value) {
    setInverted("isHapticsOn", value);
}
bool Settings::isNotifications() {
    return getInverted("isNotifications");
}
void Settings::isNotifications(bool value) {
    setInverted("isNotifications", value);
}
bool Settings::isSoundFx() {
    return getInverted("isSoundFx");
}
void Settings::isSoundFx(bool value) {
    setInverted("isSoundFx", value);
}
bool Settings::isMusicFx() {
    return getInverted("isMusicFx");
}
void Settings::isMusicFx(bool value) {
    setInverted("isMusicFx", value);
}

bool Settings::isCCPA_GDPR() {
    return store().getInt("CCPA", 0) == 1;
}
void Settings::isCCPA_GDPR(bool value) {
    store().setInt("CCPA", value ? 1 : 0);
}

bool UserSettings::SoundOn() const {
    // getSwitch fetches the current store itself, which is the same one `kept` has just checked,
    // so the lambda leaves its store argument unused.
    return kept(gSoundOn, "SoundOn",
                [](engine::KeyValueStore&, std::string_view key) { return getSwitch(key); });
}
void UserSettings::SoundOn(bool value) {
    setSwitch("SoundOn", value);
}
bool UserSettings::MusicOn() const {
    return getSwitch("MusicOn");
}
void UserSettings::MusicOn(bool value) {
    setSwitch("MusicOn", value);
    MusicPlayer::SettingsChanged();
}
bool UserSettings::VibrateOn() const {
    return getSwitch("VibrateOn");
}
void UserSettings::VibrateOn(bool value) {
    setSwitch("VibrateOn", value);
}
float UserSettings::LevelListPosition() const {
    return store().getFloat("LevelListPosition", 1.f);
}
void UserSettings::LevelListPosition(float value) {
    store().setFloat("LevelListPosition", value);
}

// These calls share one store with the settings above, so a key such as "SoundOn" used here is
// that same setting.
int PlayerInfo::GetInt(std::string_view key, int defaultVal) {
    return store().getInt(key, defaultVal);
}
void PlayerInfo::SetInt(std::string_view key, int val) {
    store().setInt(key, val);
}
std::string PlayerInfo::GetString(std::string_view key, std::string_view defaultVal) {
    return store().getString(key, defaultVal);
}
void PlayerInfo::SetString(std::string_view key, std::string_view str) {
    store().setString(key, str);
}
// `str` is the default returned for an absent key.
float PlayerInfo::GetFloat(std::string_view key, float str) {
    return store().getFloat(key, str);
}
void PlayerInfo::SetFloat(std::string_view key, float str) {
    store().setFloat(key, str);
}
