/*
 * Checks how the settings accessors turn stored numbers into switches and volumes, and what their
 * setters write back. Three readings are told apart: inverted switches that are on at 0, consent
 * that counts only at exactly 1, and user switches that are on above 0. `readWith` brings a key
 * into a known state before each read, and the tests also change the store directly, so a getter
 * that kept its own copy would fail.
 */
#include "meta/settings.h"

#include "meta/store_fixture.h"

#include <optional>

using testing_support::StoreTest;

namespace {

// One switch as its key and a pair of plain function pointers. Only lambdas without captures
// convert to these, which is why the user switches call UserSettings::Instance() inside each
// lambda.
struct Switch {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

// Reads `key` after storing `value` (nothing stored for none).
template <class Get>
bool readWith(engine::KeyValueStore& store, const char* key, std::optional<int> value, Get get) {
    // Deleting first makes the case without a value really absent, whatever the previous read left
    // behind.
    store.deleteKey(key);
    if (value) store.setInt(key, *value);
    return get();
}

}  // namespace

using SettingsTest = StoreTest;

// The number works as an "off" flag: absent or 0 is on, and any other value is off, even the
// negative -4. The setters write just 0 and 1.
TEST_F(SettingsTest, InvertedSwitchesAreOnWhileTheStoredValueIsZero) {
    const Switch switches[] = {
        {"isHapticsOn", [] { return Settings::isHapticsOn(); },
         [](bool v) { Settings::isHapticsOn(v); }},
        {"isNotifications", [] { return Settings::isNotifications(); },
         [](bool v) { Settings::isNotifications(v); }},
        {"isSoundFx", [] { return Settings::isSoundFx(); }, [](bool v) { Settings::isSoundFx(v); }},
        {"isMusicFx", [] { return Settings::isMusicFx(); }, [](bool v) { Settings::isMusicFx(v); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE(readWith(memory, s.key, std::nullopt, s.get)) << "on for a fresh install";
        EXPECT_TRUE(readWith(memory, s.key, 0, s.get));
        EXPECT_FALSE(readWith(memory, s.key, 1, s.get));
        EXPECT_FALSE(readWith(memory, s.key, -4, s.get));

        s.set(false);
        // The fallback of -1 is a value the setter does not write, so a missing key cannot pass
        // for a stored one.
        EXPECT_EQ(memory.getInt(s.key, -1), 1);
        EXPECT_FALSE(s.get());
        s.set(true);
        EXPECT_EQ(memory.getInt(s.key, -1), 0);
        EXPECT_TRUE(s.get());
    }
}

TEST_F(SettingsTest, ConsentCountsOnlyForAStoredOne) {
    auto consent = [] { return Settings::isCCPA_GDPR(); };
    EXPECT_FALSE(readWith(memory, "CCPA", std::nullopt, consent));
    for (int value : {0, 2, -1, 100})
        EXPECT_FALSE(readWith(memory, "CCPA", value, consent)) << value;
    EXPECT_TRUE(readWith(memory, "CCPA", 1, consent));
    // The int 1 stored just before counted as consent, so the false that follows comes from the
    // float having taken its place: the same number in another type is not accepted.
    memory.setFloat("CCPA", 1.f);
    EXPECT_FALSE(Settings::isCCPA_GDPR()) << "a float is not the stored flag";

    Settings::isCCPA_GDPR(true);
    EXPECT_EQ(memory.getInt("CCPA", -1), 1);
    Settings::isCCPA_GDPR(false);
    EXPECT_EQ(memory.getInt("CCPA", -1), 0);
}

// Here the number has its plain sense, opposite to the inverted switches: 3 is on, 0 and -1 are
// off. An absent key is on in both groups.
TEST_F(SettingsTest, UserSwitchesAreOnAboveZeroAndWhenAbsent) {
    UserSettings* user = UserSettings::Instance();
    const Switch switches[] = {
        {"SoundOn", [] { return UserSettings::Instance()->SoundOn(); },
         [](bool v) { UserSettings::Instance()->SoundOn(v); }},
        {"MusicOn", [] { return UserSettings::Instance()->MusicOn(); },
         [](bool v) { UserSettings::Instance()->MusicOn(v); }},
        {"VibrateOn", [] { return UserSettings::Instance()->VibrateOn(); },
         [](bool v) { UserSettings::Instance()->VibrateOn(v); }},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.key);
        EXPECT_TRUE(readWith(memory, s.key, std::nullopt, s.get));
        EXPECT_TRUE(readWith(memory, s.key, 3, s.get));
        EXPECT_FALSE(readWith(memory, s.key, 0, s.get));
        EXPECT_FALSE(readWith(memory, s.key, -1, s.get));
        s.set(true);
        EXPECT_EQ(memory.getInt(s.key, -1), 1);
        s.set(false);
        EXPECT_EQ(memory.getInt(s.key, -1), 0);
    }
    EXPECT_EQ(user->LevelListPosition(), 1.f);
}

TEST_F(SettingsTest, ValuesComeFromTheStoreOnEveryRead) {
    EXPECT_EQ(Settings::soundVolume(), 1.f);
    EXPECT_EQ(Settings::musicVolume(), 1.f);
    // Written past Settings after a first read, so the next read returns 0.25 only if it goes to
    // the store again.
    memory.setFloat("soundVolume", 0.25f);
    EXPECT_EQ(Settings::soundVolume(), 0.25f);
    Settings::musicVolume(0.5f);
    EXPECT_EQ(memory.getFloat("musicVolume", 1.f), 0.5f);
    EXPECT_EQ(PlayerInfo::GetInt("SelectedLevel", 0), 0);
    memory.setInt("SelectedLevel", 4);
    EXPECT_EQ(PlayerInfo::GetInt("SelectedLevel", 0), 4);
}
