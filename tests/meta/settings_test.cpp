/*
 * Checks how raw stored numbers turn into settings and how settings are written back. The first
 * tests put values straight into the fixture's store under a key, read them through the getters,
 * then use the setters and look at the raw number. The later ones put a read-counting store behind
 * the engine and check that the sound volume and the sound switch are kept between reads. Such a
 * kept value must still follow each change of its key, be read afresh when the store cannot report
 * changes, and not pass from one engine's store to the next.
 */
#include "meta/settings.h"

#include "meta/store_fixture.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

using testing_support::StoreTest;

namespace {

// Ties a store key to the getter and setter that should use it. The accessors are overloaded by
// argument, so the tables wrap them in lambdas without captures, which convert to these plain
// pointers.
struct Switch {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

// Reads `key` after storing `value` (nothing stored for none).
template <class Get>
bool readWith(engine::KeyValueStore& store, const char* key, std::optional<int> value, Get get) {
    // The key is deleted first, so that no value means truly absent even after an earlier call
    // stored one.
    store.deleteKey(key);
    if (value) store.setInt(key, *value);
    return get();
}

}  // namespace

using SettingsTest = StoreTest;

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
        // Any number other than zero is off, negative ones included, so -4 reads like 1.
        EXPECT_FALSE(readWith(memory, s.key, -4, s.get));

        s.set(false);
        // The fallback of -1 tells a missing key from a stored 0 or 1. The setter writes 1 for
        // off, the reverse of the user switches further down.
        EXPECT_EQ(memory.getInt(s.key, -1), 1);
        EXPECT_FALSE(s.get());
        s.set(true);
        EXPECT_EQ(memory.getInt(s.key, -1), 0);
        EXPECT_TRUE(s.get());
    }
}

// Consent holds for exactly 1. Unlike the switches, an absent key, a larger number or a negative
// one counts as no.
TEST_F(SettingsTest, ConsentCountsOnlyForAStoredOne) {
    auto consent = [] { return Settings::isCCPA_GDPR(); };
    EXPECT_FALSE(readWith(memory, "CCPA", std::nullopt, consent));
    for (int value : {0, 2, -1, 100})
        EXPECT_FALSE(readWith(memory, "CCPA", value, consent)) << value;
    EXPECT_TRUE(readWith(memory, "CCPA", 1, consent));
    // The value has the right size but the wrong type: reading an int where a float is stored
    // yields the fallback, not a converted 1.
    memory.setFloat("CCPA", 1.f);
    EXPECT_FALSE(Settings::isCCPA_GDPR()) << "a float is not the stored flag";

    Settings::isCCPA_GDPR(true);
    EXPECT_EQ(memory.getInt("CCPA", -1), 1);
    Settings::isCCPA_GDPR(false);
    EXPECT_EQ(memory.getInt("CCPA", -1), 0);
}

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
        // Off covers zero and everything below it, so -1 is off here while 3 is on. For the
        // inverted switches 3 would be off.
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
    // Written past the setter, so a getter that trusts what it last returned would still say 1.
    memory.setFloat("soundVolume", 0.25f);
    EXPECT_EQ(Settings::soundVolume(), 0.25f);
    Settings::musicVolume(0.5f);
    EXPECT_EQ(memory.getFloat("musicVolume", 1.f), 0.5f);
    EXPECT_EQ(PlayerInfo::GetInt("SelectedLevel", 0), 0);
    memory.setInt("SelectedLevel", 4);
    EXPECT_EQ(PlayerInfo::GetInt("SelectedLevel", 0), 4);
}

namespace {

/// A store in memory that counts its reads, and can say it cannot tell what changed.
class ReadCountingStore final : public engine::KeyValueStore {
public:
    // When false, revision() answers 0 for each key, which the settings must take as "cannot
    // tell", not as "unchanged".
    bool tells = true;
    // Counts the three typed getters. Asking for a revision or whether a key exists is free, so a
    // check for changes does not show up here.
    int reads = 0;

    bool hasKey(std::string_view key) override { return inner.hasKey(key); }
    int getInt(std::string_view key, int d) override {
        ++reads;
        return inner.getInt(key, d);
    }
    float getFloat(std::string_view key, float d) override {
        ++reads;
        return inner.getFloat(key, d);
    }
    std::string getString(std::string_view key, std::string_view d) override {
        ++reads;
        return inner.getString(key, d);
    }
    void setInt(std::string_view key, int v) override { inner.setInt(key, v); }
    void setFloat(std::string_view key, float v) override { inner.setFloat(key, v); }
    void setString(std::string_view key, std::string_view v) override { inner.setString(key, v); }
    bool copyKey(std::string_view from, std::string_view to) override {
        return inner.copyKey(from, to);
    }
    bool sameValue(std::string_view a, std::string_view b) override {
        return inner.sameValue(a, b);
    }
    void deleteKey(std::string_view key) override { inner.deleteKey(key); }
    void deleteAll() override { inner.deleteAll(); }
    uint64_t revision(std::string_view key) const override { return tells ? inner.revision(key) : 0; }

    // Tests also write to this directly. The wrapper then sees no call, but the revision it passes
    // on still moves.
    platform::SqliteStore inner;
};

class KeptSoundSettings : public ::testing::Test {
protected:
    KeptSoundSettings() {
        // The store has to be set before services() is taken, as the engine is built from what
        // that returns.
        platform.setStore(&store);
        engine.emplace(platform.services());
    }
    /// The two settings every sound reads.
    std::pair<float, bool> heard() { return {Settings::soundVolume(), UserSettings::Instance()->SoundOn()}; }

    // Declared before the platform and the engine, so it is destroyed after both of them and
    // outlives what uses it.
    ReadCountingStore store;
    platform::headless::HeadlessPlatform platform;
    std::optional<engine::Engine> engine;
};

TEST_F(KeptSoundSettings, AreReadOnceAndThenFromMemory) {
    EXPECT_EQ(heard(), std::make_pair(1.f, true));
    // The first heard() fills the kept values. How many reads that took does not matter here, just
    // that no more follow.
    const int reads = store.reads;
    for (int i = 0; i < 100; ++i) heard();
    EXPECT_EQ(store.reads, reads);
    // Another key changing leaves them be.
    store.setString("user.dat", "{}");
    heard();
    EXPECT_EQ(store.reads, reads);
}

TEST_F(KeptSoundSettings, FollowEveryWayTheStoreChanges) {
    heard();
    // The changes run in order on one store, each starting from what the last one left. SoundOn is
    // off after its setter, so the copied 1 shows as a change, and the deleted volume falls from
    // 0.25 back to 1.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"setter", [] { Settings::soundVolume(0.5f); }},
        {"switch setter", [] { UserSettings::Instance()->SoundOn(false); }},
        {"straight into the store", [this] { store.inner.setFloat("soundVolume", 0.25f); }},
        {"copied", [this] {
             store.inner.setInt("old", 1);
             store.inner.copyKey("old", "SoundOn");
         }},
        {"deleted", [this] { store.inner.deleteKey("soundVolume"); }},
        {"all deleted", [this] {
             store.inner.setFloat("soundVolume", 0.75f);
             store.inner.setInt("SoundOn", 0);
             // Makes the settings keep 0.75 and off first, so that deleting everything has stale
             // values to expose.
             heard();
             store.inner.deleteAll();
         }},
    };
    for (const auto& [how, change] : changes) {
        change();
        // Taken from the inner store with the getters' own fallbacks, so the expected pair does
        // not pass through the kept values being tested.
        const std::pair<float, bool> fresh{store.inner.getFloat("soundVolume", 1.f),
                                           store.inner.getInt("SoundOn", 1) > 0};
        EXPECT_EQ(heard(), fresh) << how;
    }
}

TEST_F(KeptSoundSettings, AStoreThatCannotTellIsReadEveryTime) {
    store.tells = false;
    heard();
    const int reads = store.reads;
    heard();
    // One read for the volume and one for the switch, each time they are asked for.
    EXPECT_EQ(store.reads, reads + 2);
    store.inner.setFloat("soundVolume", 0.3f);
    EXPECT_EQ(heard().first, 0.3f);
}

TEST(KeptSoundSettingsOfTwoStores, NeverMixUp) {
    // Two engines one after the other, their stores at the same place: each hears its own.
    for (float volume : {0.2f, 0.9f}) {
        // Each round makes one write to a new store, so address and revision may both look the
        // same as in the round before. The second round must still hear 0.9, not the 0.2 kept from
        // the first.
        std::optional<platform::SqliteStore> store(std::in_place);
        store->setFloat("soundVolume", volume);
        platform::headless::HeadlessPlatform platform;
        platform.setStore(&*store);
        engine::Engine engine(platform.services());
        EXPECT_EQ(Settings::soundVolume(), volume);
    }
}

}  // namespace
