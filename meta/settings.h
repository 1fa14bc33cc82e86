#pragma once
// The player's settings: single keys of the key-value store, read and written on every
// access, except the sound volume and "SoundOn", which every sound reads: those are kept in
// memory for as long as the store says their keys are unchanged, however they were written.
// "Inverted" switches store 0 when the feature is on. The music follows a new music volume or
// "MusicOn" as soon as it is stored.

#include "base/singleton.h"

#include <string>
#include <string_view>

class Settings {
public:
    static float soundVolume();
    static void soundVolume(float value);
    static float musicVolume();
    static void musicVolume(float value);
    // Inverted switches.
    static bool isHapticsOn();
    static void isHapticsOn(bool value);
    static bool isNotifications();
    static void isNotifications(bool value);
    static bool isSoundFx();
    static void isSoundFx(bool value);
    static bool isMusicFx();
    static void isMusicFx(bool value);
    /// Consent given: only a stored 1 counts.
    static bool isCCPA_GDPR();
    static void isCCPA_GDPR(bool value);
};

/// Switches that are on while their stored value is above 0 (on when absent).
class UserSettings : public Singleton<UserSettings> {
public:
    bool SoundOn() const;
    void SoundOn(bool value);
    bool MusicOn() const;
    void MusicOn(bool value);
    bool VibrateOn() const;
    void VibrateOn(bool value);
    float LevelListPosition() const;
    void LevelListPosition(float value);
};

/// Direct pass-through to the key-value store.
class PlayerInfo {
public:
    static int GetInt(std::string_view key, int defaultVal);
    static void SetInt(std::string_view key, int val);
    static std::string GetString(std::string_view key, std::string_view defaultVal);
    static void SetString(std::string_view key, std::string_view str);
    static float GetFloat(std::string_view key, float str);
    static void SetFloat(std::string_view key, float str);
};
