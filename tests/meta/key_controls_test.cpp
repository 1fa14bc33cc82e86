// The player's keys: kept in the store, handed to the input, and chosen on the settings
// screen's card of keys (the game's own "SettingsScene").

#include "meta/key_controls.h"
#include "meta/player_data_settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/widget_path.h"
#include "support/engine_fixture.h"

namespace {

using engine::BoundKey;
using engine::KeyBindings;
using testing_support::EngineTest;

// Checks key choices at two levels, both on a store owned by the fixture. The first tests call
// KeyControls directly and compare three places that must agree: what Load returns, what the input
// holds, and what the store keeps. The later ones open the card on the settings screen, click a
// key's button and send named key presses, so that the same choices pass through the widgets. A
// test that needs stored keys writes them before it calls Load or Apply.
class KeyChoices : public EngineTest {
protected:
    void SetUp() override {
        // Handed over ahead of the base SetUp, so that the store is in place for whatever that
        // brings up.
        platform.setStore(&memory);
        EngineTest::SetUp();
    }
    engine::KeyValueStore& store() { return engine->store(); }
    platform::SqliteStore memory;
    // The arguments follow the order of names: left, right, jump, pause. Swapped ones would still
    // compile and give a wrong expectation.
    KeyBindings keys(const char* left, const char* right, const char* jump, const char* pause) {
        KeyBindings k;
        k.names = {left, right, jump, pause};
        return k;
    }
};

TEST_F(KeyChoices, AFreshInstallHasTheArrowKeysSpaceAndP) {
    EXPECT_EQ(KeyControls::Load(), keys("Left", "Right", "Space", "P"));
    KeyControls::Apply();
    EXPECT_EQ(engine->input().keyBindings(), keys("Left", "Right", "Space", "P"));
}

TEST_F(KeyChoices, StoredChoicesReachTheInput) {
    store().setString("keyLeft", "A");
    store().setString("keyJump", "W");
    // Only two of the four keys are stored, so Right and P have to come from the defaults: each
    // key falls back by itself.
    KeyControls::Apply();
    EXPECT_EQ(engine->input().keyBindings(), keys("A", "Right", "W", "P"));
}

struct BadStoredKey {
    const char* name;
    std::string stored;
};

class UnusableStoredKey : public KeyChoices, public ::testing::WithParamInterface<BadStoredKey> {};

TEST_P(UnusableStoredKey, KeepsThatKeysDefaultAndSaysSo) {
    // A good choice beside the bad one: D has to survive, as an unusable value costs only its own
    // key.
    store().setString("keyRight", "D");
    store().setString("keyPause", GetParam().stored);
    EXPECT_EQ(KeyControls::Load(), keys("Left", "D", "Space", "P"));
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "keyPause"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stored, UnusableStoredKey,
                         ::testing::Values(BadStoredKey{"Empty", ""},
                                           BadStoredKey{"Escape", "escape"},
                                           BadStoredKey{"TooLong", std::string(40, 'x')},
                                           BadStoredKey{"ControlCharacter", "P\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyChoices, StoredChoicesThatShareAKeyAllGoBackToTheDefaults) {
    store().setString("keyLeft", "J");
    // J and j differ only in case and still count as one key, so neither is kept: left and jump
    // both go back.
    store().setString("keyJump", "j");
    EXPECT_EQ(KeyControls::Load(), keys("Left", "Right", "Space", "P"));
    EXPECT_TRUE(logs.contains("share a key"));
}

TEST_F(KeyChoices, ChoosingStoresAndAppliesAndAKeyTakenFromAnotherSwaps) {
    EXPECT_TRUE(KeyControls::Choose(BoundKey::Left, "J"));
    EXPECT_EQ(store().getString("keyLeft", ""), "J");
    // Apply is not called here: Choose itself brings the input up to date.
    EXPECT_EQ(engine->input().keyBindings(), keys("J", "Right", "Space", "P"));
    // Space goes to the left; the jump takes the left's J, so no key is left without one.
    EXPECT_TRUE(KeyControls::Choose(BoundKey::Left, "Space"));
    EXPECT_EQ(engine->input().keyBindings(), keys("Space", "Right", "J", "P"));
    // The other half of the swap is stored too. Otherwise the store would hold Space for the left
    // beside the jump's default Space, and the two would share a key.
    EXPECT_EQ(store().getString("keyJump", ""), "J");
}

TEST_F(KeyChoices, AKeyThatCannotBeChosenChangesNothing) {
    EXPECT_FALSE(KeyControls::Choose(BoundKey::Pause, "Escape"));
    EXPECT_FALSE(KeyControls::Choose(BoundKey::Pause, ""));
    EXPECT_FALSE(store().hasKey("keyPause"));
    // A default-built KeyBindings holds the default keys, so it stands for a fresh install.
    EXPECT_EQ(KeyControls::Load(), KeyBindings{});
}

class KeyCard : public EngineTest {
protected:
    void SetUp() override {
        platform.setStore(&memory);
        EngineTest::SetUp();
        world().loadScene("SettingsScene");
        step(2);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on an
        // open card.
        ASSERT_TRUE(tap("SettingsCanvas/SafeArea/Panel/Controls/Open"));
    }
    bool shown(const std::string& path) {
        return platform::headless::findObjectByPath(world(), path) != nullptr;
    }
    std::string caption(const char* key) {
        engine::GameObject* o =
            platform::headless::findObjectByPath(world(), std::string(kCard) + key + "/Key/Text");
        // A missing widget gives a readable mismatch instead of a null dereference.
        return o ? o->getComponent<engine::ui::Text>()->text : "(none)";
    }
    // Ends in a slash so that a key's name can follow directly.
    static constexpr const char* kCard = "SettingsCanvas/SafeArea/ControlsCard/Card/";
    platform::SqliteStore memory;
};

TEST_F(KeyCard, ShowsEveryKeyAndTakesTheNextKeyPressedForTheOneClicked) {
    EXPECT_TRUE(shown(kCard));
    EXPECT_EQ(caption("Left"), "Left");
    EXPECT_EQ(caption("Right"), "Right");
    EXPECT_EQ(caption("Jump"), "Space");
    EXPECT_EQ(caption("Pause"), "P");
    ASSERT_TRUE(tap(std::string(kCard) + "Jump/Key"));
    EXPECT_EQ(caption("Jump"), "Press a key");
    // The card goes on waiting over idle frames; the click that began the wait is not taken as the
    // answer.
    step(5);
    platform.input.pressKeyNamed("W");
    step();
    EXPECT_EQ(caption("Jump"), "W");
    EXPECT_EQ(engine->store().getString("keyJump", ""), "W");
    EXPECT_EQ(engine->input().keyBindings()[BoundKey::Jump], "W");
    // The next key pressed, with no key clicked, changes nothing.
    platform.input.pressKeyNamed("Q");
    step();
    EXPECT_EQ(KeyControls::Load()[BoundKey::Jump], "W");
    ASSERT_TRUE(tap(std::string(kCard) + "Done"));
    EXPECT_FALSE(shown(kCard));
}

TEST_F(KeyCard, EscapeKeepsTheOldKey) {
    ASSERT_TRUE(tap(std::string(kCard) + "Pause/Key"));
    // Escape is sent as an engine key and by name before the same frame, so the card meets both
    // forms at once.
    platform.input.tapKey(engine::Key::Escape);
    platform.input.pressKeyNamed("Escape");
    step();
    EXPECT_EQ(caption("Pause"), "P");
    // If the card were still waiting, K would become the pause key.
    platform.input.pressKeyNamed("K");
    step();
    EXPECT_EQ(caption("Pause"), "P") << "no longer waiting";
    EXPECT_FALSE(engine->store().hasKey("keyPause"));
}

TEST_F(KeyCard, ResettingProgressBringsBackTheDefaultKeys) {
    ASSERT_TRUE(tap(std::string(kCard) + "Left/Key"));
    platform.input.pressKeyNamed("A");
    step();
    ASSERT_EQ(caption("Left"), "A");
    world().findObjectOfType<PlayerData_Settings>()->OnResetConfirm();
    step();
    // The card stayed open during the reset, so its caption has to follow without being opened
    // again.
    EXPECT_EQ(caption("Left"), "Left");
    EXPECT_EQ(engine->input().keyBindings(), KeyBindings{});
}

}  // namespace
