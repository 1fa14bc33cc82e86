/*
 * Drives the settings screen by taps and drags and compares three things: the widgets shown, the
 * keys in the store and the scene that follows. Tests put values in the store first, then `open`
 * loads the screen, which reads them as it starts. The switches are right at once, but the volumes
 * and their icons are filled only half a second later, so tests that need them step 30 or 31
 * frames first. Lookups go by object path and find active objects only, so a null result means
 * hidden or absent.
 */
#include "meta/player_data_settings.h"

#include "meta/profile.h"
#include "meta/settings.h"
#include "meta/shop_manager.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/widget_path.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;

namespace {

// A plain C string, so one side of each `+` must be a std::string; that is why some calls wrap
// their literal in one.
constexpr const char* kPanel = "SettingsCanvas/SafeArea/Panel/";

class SettingsScreen : public EngineTest {
protected:
    void SetUp() override {
        // The store is handed over before the base SetUp, so that the engine started there works
        // on it from its first read.
        platform.setStore(&store);
        EngineTest::SetUp();
    }
    /// Loads the screen and lets it start.
    void open() {
        world().loadScene("SettingsScene");
        step(2);
    }
    engine::GameObject* find(const std::string& path) {
        return platform::headless::findObjectByPath(world(), path);
    }
    /// Whether the "On" side of a switch row is the one shown.
    bool shownOn(const std::string& row) {
        // Each side is looked up by path, and a hidden object is not found. Checking both sides
        // catches a row that shows neither or both, which a look at "On" alone would miss.
        bool on = find(kPanel + row + "/Switch/On") != nullptr;
        bool off = find(kPanel + row + "/Switch/Off") != nullptr;
        EXPECT_NE(on, off) << row << ": exactly one side is shown";
        return on;
    }
    // Use it only for a row that has a slider on the open screen: both lookups are dereferenced
    // directly.
    engine::ui::Slider& slider(const std::string& row) {
        return *find(kPanel + row + "/Slider")->getComponent<engine::ui::Slider>();
    }
    std::string icon(const std::string& row) {
        engine::GameObject* o = find(kPanel + row + "/Icon");
        // A missing icon gives a text no sprite has, so the comparison fails with a readable
        // message instead of a null access.
        return o ? o->getComponent<engine::ui::Image>()->sprite : "(no icon)";
    }
    /// Drags the slider of `row` to the far left.
    void slideToZero(const std::string& row) {
        auto centre = platform::headless::widgetCentre(world(), kPanel + row + "/Slider",
                                                       engine->input().screenSize());
        ASSERT_TRUE(centre);
        // The drag keeps the height of the slider's centre and ends at the left edge of the
        // screen, so the value stops at its minimum of exactly 0 wherever the slider begins.
        drag(*centre, {0.f, centre->y}, 5);
    }
    platform::SqliteStore store;
};

}  // namespace

TEST_F(SettingsScreen, AFreshInstallShowsFullVolumesAndEverySwitchButConsentOn) {
    open();
    EXPECT_TRUE(shownOn("Vibration"));
    EXPECT_TRUE(shownOn("Notifications"));
    EXPECT_FALSE(shownOn("Consent"));
    step(30);  // the volumes are filled half a second after the screen starts
    EXPECT_FLOAT_EQ(slider("Sound").value(), 1.f);
    EXPECT_FLOAT_EQ(slider("Music").value(), 1.f);
    EXPECT_EQ(icon("Sound"), "Textures/Icons/SoundOn");
    EXPECT_EQ(icon("Music"), "Textures/Icons/MusicOn");
    EXPECT_FALSE(store.hasKey("soundVolume")) << "opening the screen stores nothing";
}

TEST_F(SettingsScreen, StoredChoicesAreShownWithTheIconsHalfASecondLater) {
    store.setFloat("soundVolume", 0.f);
    store.setFloat("musicVolume", 0.4f);
    // The haptics and notification keys are inverted: 0 or no value means on, so this 1 turns
    // vibration off. Consent is not inverted, and its 1 means given.
    store.setInt("isHapticsOn", 1);
    store.setInt("isNotifications", 7);  // anything but 0 is off
    store.setInt("CCPA", 1);
    open();
    EXPECT_FALSE(shownOn("Vibration"));
    EXPECT_FALSE(shownOn("Notifications"));
    EXPECT_TRUE(shownOn("Consent"));
    EXPECT_EQ(icon("Sound"), "Textures/Icons/SoundOn") << "the icons wait half a second";
    // Half a second is 30 frames at 60 per second; the extra one puts the fill safely in the past.
    step(31);
    EXPECT_FLOAT_EQ(slider("Sound").value(), 0.f);
    EXPECT_FLOAT_EQ(slider("Music").value(), 0.4f);
    EXPECT_EQ(icon("Sound"), "Textures/Icons/SoundOff");
    EXPECT_EQ(icon("Music"), "Textures/Icons/MusicOn");
}

// On a fresh install the first press stores 1 for each of the three rows and the second stores 0.
// What is shown differs: the two inverted switches go off at 1, while consent goes on.
TEST_F(SettingsScreen, EachSwitchFlipsItsStoredKeyBothWays) {
    struct Case {
        const char* row;
        const char* key;
        int fresh;  // the key after one press on a fresh install
        bool onAfterOne;
    };
    const Case cases[] = {
        {"Vibration", "isHapticsOn", 1, false},
        {"Notifications", "isNotifications", 1, false},
        {"Consent", "CCPA", 1, true},
    };
    open();
    step(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(tap(kPanel + std::string(c.row) + "/Switch"));
        EXPECT_EQ(store.getInt(c.key, -1), c.fresh);
        EXPECT_EQ(shownOn(c.row), c.onAfterOne);
        ASSERT_TRUE(tap(kPanel + std::string(c.row) + "/Switch"));
        EXPECT_EQ(store.getInt(c.key, -1), 0);
        EXPECT_EQ(shownOn(c.row), !c.onAfterOne);
    }
    // Each key was left at 0 by its second press, which reads as on for the inverted pair and as
    // off for consent.
    EXPECT_TRUE(Settings::isHapticsOn());
    EXPECT_TRUE(Settings::isNotifications());
    EXPECT_FALSE(Settings::isCCPA_GDPR());
}

TEST_F(SettingsScreen, TheSoundSliderAtZeroIsStoredAndMutedOnClose) {
    open();
    step(31);
    slideToZero("Sound");
    EXPECT_FLOAT_EQ(store.getFloat("soundVolume", -1.f), 0.f);
    // Moving one slider stores both volumes: the music key was absent before, and would read as -1
    // here if only the sound had been written.
    EXPECT_FLOAT_EQ(store.getFloat("musicVolume", -1.f), 1.f);
    EXPECT_EQ(icon("Sound"), "Textures/Icons/SoundOn") << "moving a slider leaves the icons";
    // Closing updates the icons before the screen goes.
    world().findObjectOfType<PlayerData_Settings>()->OnCloseButtonClick();
    EXPECT_EQ(icon("Sound"), "Textures/Icons/SoundOff");
    EXPECT_EQ(icon("Music"), "Textures/Icons/MusicOn");
    step(2);
    EXPECT_EQ(world().findScene("SettingsScene"), nullptr);
    EXPECT_FLOAT_EQ(Settings::soundVolume(), 0.f);
}

// Until the fill, the music slider does not show the stored 0.25 yet. As a move stores both
// volumes, taking the music value from its slider at this point would overwrite the player's
// choice.
TEST_F(SettingsScreen, ASliderMovedBeforeTheVolumesAreFilledKeepsTheOtherVolume) {
    store.setFloat("musicVolume", 0.25f);
    open();
    slideToZero("Sound");  // within the first half second
    EXPECT_FLOAT_EQ(store.getFloat("musicVolume", -1.f), 0.25f);
    EXPECT_FLOAT_EQ(store.getFloat("soundVolume", -1.f), 0.f);
}

TEST_F(SettingsScreen, ConsentTurnedOffBringsTheConsentPromptBackAtTheNextRun) {
    struct Case {
        bool consentAfter;
        const char* sceneAfterClose;
    };
    // Both rounds start from stored consent, set again because the first round leaves it off. One
    // press withdraws it and closing leads to "CCPAScene"; a second press restores it and closing
    // leads to "Gameplay".
    for (const Case c : {Case{false, "CCPAScene"}, Case{true, "Gameplay"}}) {
        SCOPED_TRACE(c.sceneAfterClose);
        store.setInt("CCPA", 1);
        open();
        step(31);
        ASSERT_TRUE(tap(kPanel + std::string("Consent/Switch")));
        if (c.consentAfter) {
            ASSERT_TRUE(tap(kPanel + std::string("Consent/Switch")));
        }
        ASSERT_TRUE(tap("SettingsCanvas/SafeArea/Close"));
        step(5);
        EXPECT_NE(world().findScene(c.sceneAfterClose), nullptr);
        // The other destination must not be loaded as well.
        EXPECT_EQ(world().findScene(c.consentAfter ? "CCPAScene" : "Gameplay"), nullptr);
    }
}

TEST_F(SettingsScreen, AProgressResetAsksFirstAndThenErasesEverything) {
    // Each value differs from what a fresh install shows, so that the erasing can be seen in every
    // one of them.
    store.setInt("CCPA", 1);
    store.setInt("isHapticsOn", 1);
    store.setFloat("soundVolume", 0.3f);
    Profile::Instance()->Coins(900);
    Profile::Instance()->Level(12);
    ShopManager::Instance()->Unlock("Rabbit", true);
    step();
    open();
    step(31);
    const std::string ask = "SettingsCanvas/SafeArea/ResetConfirmation";
    EXPECT_EQ(find(ask), nullptr) << "hidden until asked for";

    ASSERT_TRUE(tap(kPanel + std::string("Reset")));
    ASSERT_NE(find(ask), nullptr);
    ASSERT_TRUE(tap(ask + "/Card/Cancel"));
    EXPECT_EQ(find(ask), nullptr);
    EXPECT_EQ(Profile::Instance()->Coins(), 900) << "cancelled: nothing erased";

    // The confirmation has to come up again after a cancel, and only its "Erase" button may clear
    // anything.
    ASSERT_TRUE(tap(kPanel + std::string("Reset")));
    ASSERT_TRUE(tap(ask + "/Card/Erase"));
    EXPECT_EQ(find(ask), nullptr);
    // The live Profile and ShopManager must be reset along with the store; otherwise their old
    // values would stay in use and could be written back.
    EXPECT_EQ(Profile::Instance()->Coins(), 0);
    EXPECT_EQ(Profile::Instance()->Level(), 1);
    EXPECT_FALSE(ShopManager::Instance()->Owned("Rabbit"));
    EXPECT_FALSE(store.hasKey("CCPA"));
    EXPECT_FALSE(store.hasKey("soundVolume"));
    // The screen shows what the store now holds.
    EXPECT_FALSE(shownOn("Consent"));
    EXPECT_TRUE(shownOn("Vibration"));
    EXPECT_FLOAT_EQ(slider("Sound").value(), 1.f);
    ASSERT_NE(engine->toasts().current(), nullptr);
    // A few frames later the stored profile must still hold no coins. A missing or unreadable
    // record counts as an empty one.
    step(3);
    EXPECT_EQ(
        UserData::FromJson(store.getString(Profile::SAVE_NAME, "")).value_or(UserData{}).coins, 0);
}

TEST_F(SettingsScreen, TheHomeScreensSettingsButtonOpensIt) {
    world().loadScene("Home");
    step(2);
    ASSERT_TRUE(tap("HomeCanvas/Settings"));
    step(3);
    EXPECT_NE(world().findScene("SettingsScene"), nullptr);
    EXPECT_EQ(world().findScene("Home"), nullptr);
}
