/*
 * Checks the shop's record of owned, new and worn skins, the price of a random unlock, and the
 * JSON kept under "shop_save". The content is a catalogue of three skins, of which only "B" has a
 * model file. Unlocking writes the record at once, while reading a fresh or broken one writes
 * nothing. The price is 1500 for each skin owned and jumps to 225000 once the catalogue is
 * complete.
 */
#include "meta/shop_manager.h"
#include "platform/common/sqlite_store.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::TempContent;

class ShopRecord : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The catalogue must be on disk before the engine starts on this folder. Its first entry
        // is the skin a fresh shop owns and wears.
        content.write(
            "ShopData.json",
            R"({"name": "ShopData", "components": [{"type": "ShopData", "skinList": ["Bulldog", "B", "C"]}]})");
        content.write("Skins/B.json", R"({"name": "B"})");
        platform.setStore(&store);
        start(content.root());
    }
    ShopManager& shop() { return *ShopManager::Instance(); }
    TempContent content;
    platform::SqliteStore store;
};

TEST_F(ShopRecord, AFreshInstallOwnsAndWearsTheFirstSkin) {
    EXPECT_EQ(shop().CurrentSkin(), "Bulldog");
    EXPECT_TRUE(shop().Owned("Bulldog"));
    EXPECT_EQ(ShopManager::UNLOCK_RANDOM_PRICE(), 1500);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Init shop data!"), 1);
    EXPECT_FALSE(store.hasKey("shop_save"));  // not written until something changes
}

TEST_F(ShopRecord, UnlockingWearsAndWritesTheRecord) {
    shop().Unlock("B", true);
    EXPECT_EQ(shop().CurrentSkin(), "B");
    EXPECT_EQ(ShopManager::UNLOCK_RANDOM_PRICE(), 3000);
    // The full text is compared, because this is the format that later runs have to read back.
    EXPECT_EQ(store.getString("shop_save", ""),
              R"({"owned":["Bulldog","B"],"newUnlocks":[],"rvLocks":[],"currentSkin":"B"})");
    // Unlocked without being worn, "C" counts as new until SetCurrentSkin puts it on.
    shop().Unlock("C", false);
    EXPECT_TRUE(shop().HasNew());
    shop().SetCurrentSkin("C");
    EXPECT_FALSE(shop().IsNew("C"));
    EXPECT_TRUE(shop().IsFullSkin());
    EXPECT_EQ(ShopManager::UNLOCK_RANDOM_PRICE(), 225000);
    // With all three owned nothing is left to give, and the empty string says so.
    EXPECT_EQ(shop().RandomRewardSkin(), "");
}

// `owned` comes on top of "Bulldog", which every fresh shop has. `index` may lie outside the list:
// -1 gives "C", the last entry, although "B" is the first one not owned.
struct ProgressCase {
    std::vector<std::string> owned;
    int index;
    std::string expected;
};

class SkinProgress : public ShopRecord, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(SkinProgress, FillsTheListedSkinOrTheFirstNotOwned) {
    for (const auto& s : GetParam().owned) shop().Unlock(s, true);
    EXPECT_EQ(shop().SkinInProgress(GetParam().index), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinProgress,
                         ::testing::Values(ProgressCase{{}, 0, "B"}, ProgressCase{{}, 4, "B"},
                                           ProgressCase{{"B"}, 1, "C"},
                                           ProgressCase{{"B", "C"}, 2, ""},
                                           ProgressCase{{}, -1, "C"}));

TEST_F(ShopRecord, SkinNamesFromTheRecordNeverLeaveTheSkinsFolder) {
    EXPECT_NE(shop().GetSkinModel("B"), nullptr);
    // "ShopData.json" does exist one level above "Skins", so the null comes from refusing the
    // name, not from a file that isn't there.
    EXPECT_EQ(shop().GetSkinModel("../ShopData"), nullptr);
    EXPECT_EQ(shop().GetSkinModel("Preview/B"), nullptr);
    EXPECT_EQ(shop().GetSkinPreview("../../etc/passwd"), "");
    EXPECT_EQ(shop().GetSkinPreview("B"), "Skins/Preview/B");
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "not a plain name"), 2);
}

TEST_F(ShopRecord, AnUnreadableRecordGivesAFreshShopUntilTheNextChange) {
    store.setString("shop_save", "not json");
    // A second engine on the same store, since the one from SetUp started before the broken text
    // was written.
    start(content.root());
    EXPECT_EQ(shop().CurrentSkin(), "Bulldog");
    EXPECT_TRUE(shop().Owned("Bulldog"));
    EXPECT_EQ(ShopManager::UNLOCK_RANDOM_PRICE(), 1500) << "not free for a shop that owns nothing";
    EXPECT_EQ(logs.count(engine::log::Level::Error, "shop_save"), 1);
    EXPECT_EQ(store.getString("shop_save", ""), "not json") << "kept until the next change";
    shop().Unlock("C", true);
    EXPECT_EQ(store.getString("shop_save", ""),
              R"({"owned":["Bulldog","C"],"newUnlocks":[],"rvLocks":[],"currentSkin":"C"})");
}

}  // namespace
