// A shop record the player (or a broken disk) damaged: the shop starts as on a fresh install
// from what it could read, says so in the log, and the profile is not touched.

#include "meta/shop_scene.h"
#include "rooms_fixture.h"

namespace {

using testing_support::RoomsTest;

// One row of the table: the text stored as the shop's record, and what the shop must make of it.
struct DamagedRecord {
    // Becomes the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    std::string stored;
    std::vector<std::string> owned;  // what the shop keeps
    std::string worn;
};

// 10,485,760 characters. Its row uses it three times, so that record is over 30 MB.
const std::string kHuge(10u << 20, 'A');

class DamagedShopRecord : public RoomsTest, public ::testing::WithParamInterface<DamagedRecord> {};

TEST_P(DamagedShopRecord, LoadsAsAFreshShopAndLeavesTheProfileAlone) {
    const DamagedRecord& c = GetParam();
    const std::string profileText =
        R"({"vip":false,"firstOpen":false,"rateShowed":false,"coins":4321,"level":7,)"
        R"("currentSkin":"Bulldog","ownedSkins":[],"skinProgress":0.5,"unlockSkinIndex":2,"keyAmount":1})";
    // Both records must be in the store before the start, so that nothing is loaded from an empty
    // one.
    store.setString("user.dat", profileText);
    store.setString("shop_save", c.stored);
    start();
    // Drops what the start logged. The error counted below must therefore come from the calls that
    // follow, when the shop is first asked for its data.
    logs.clear();

    EXPECT_EQ(shop().data.owned, c.owned);
    EXPECT_EQ(shop().CurrentSkin(), c.worn);
    EXPECT_FALSE(shop().HasNew()) << "no damaged name waits to be worn";
    EXPECT_GE(logs.count(engine::log::Level::Error, "shop_save"), 1);
    EXPECT_EQ(profile().Coins(), 4321);
    EXPECT_EQ(profile().Level(), 7);
    EXPECT_EQ(profile().UnlockSkinIndex(), 2);
    // Compared as text, so even rewriting the profile with equal values in another layout would
    // fail.
    EXPECT_EQ(store.getString("user.dat", ""), profileText);

    // The shop works on: its pages, the price of what it owns, a wear.
    open("Shop");
    ShopScene* scene = world().findObjectOfType<ShopScene>();
    ASSERT_TRUE(scene);
    // The price grows by 1500 per owned skin: 1500 in the rows that keep one, 3000 in the row that
    // keeps two. A rejected name must not raise it.
    EXPECT_EQ(scene->priceText->text, std::to_string(1500 * c.owned.size()));
    EXPECT_TRUE(shown("ShopCanvas/Pages/Content/" + c.worn + "/Worn"));
    // Bulldog is owned in every row, so this tap always wears it; in the last row it replaces
    // Corgi.
    ASSERT_TRUE(tap("ShopCanvas/Pages/Content/Bulldog"));
    EXPECT_EQ(saved().currentSkin, "Bulldog");
    // The wear writes the record again, now holding only the names that were kept.
    EXPECT_EQ(saved().owned, c.owned);
    EXPECT_EQ(store.getString("user.dat", ""), profileText);
}

// In the first four rows no stored name is usable, so Bulldog alone remains. "Preview/Corgi" is
// refused although it ends in a real skin's name. The last row shows that names are judged one by
// one: the bad one goes, while Corgi stays owned and worn.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedShopRecord,
    ::testing::Values(
        DamagedRecord{"NotJson", "owned: Bulldog, Corgi", {"Bulldog"}, "Bulldog"},
        DamagedRecord{"WrongTypes", R"({"owned":"Bulldog","newUnlocks":7,"rvLocks":{},"currentSkin":3})",
                      {"Bulldog"}, "Bulldog"},
        DamagedRecord{"NamesLeadingOutOfTheSkins",
                      R"({"owned":["../../../etc/passwd","Preview/Corgi"],"newUnlocks":["../Scenes/Shop"],)"
                      R"("rvLocks":[],"currentSkin":"../../../etc/passwd"})",
                      {"Bulldog"}, "Bulldog"},
        DamagedRecord{"ATenMegabyteName",
                      R"({"owned":[")" + kHuge + R"("],"newUnlocks":[")" + kHuge +
                          R"("],"rvLocks":[],"currentSkin":")" + kHuge + R"("})",
                      {"Bulldog"}, "Bulldog"},
        DamagedRecord{"OneBadNameAmongGoodOnes",
                      R"({"owned":["Bulldog","Corgi","../Scenes/Shop"],"newUnlocks":[],"rvLocks":[],)"
                      R"("currentSkin":"Corgi"})",
                      {"Bulldog", "Corgi"}, "Corgi"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomsTest, ClearingThePlayersDataLeavesOnlyTheFirstSkinInTheNextShopSave) {
    shop().Unlock("Poodle", true);
    shop().Unlock("Panda", false);
    ASSERT_EQ(saved().owned, (std::vector<std::string>{"Bulldog", "Poodle", "Panda"}));
    // Called while the shop still holds three skins in memory. If it cleared only the store, the
    // next save would bring Poodle and Panda back.
    Profile::ClearUserData();
    open("Shop");
    // Wearing a skin forces a save, so the record read below was written after the clearing.
    ASSERT_TRUE(tap("ShopCanvas/Pages/Content/Bulldog"));
    EXPECT_EQ(saved().owned, std::vector<std::string>{"Bulldog"});
    EXPECT_EQ(saved().newUnlocks, std::vector<std::string>{});
    EXPECT_EQ(saved().currentSkin, "Bulldog");
    EXPECT_TRUE(shown("ShopCanvas/Pages/Content/Poodle/Locked"));
}

}  // namespace
