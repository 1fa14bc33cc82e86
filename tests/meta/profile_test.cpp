/*
 * Checks how the player's record is loaded, changed, saved and erased. The cases change the live
 * profile, let frames pass with step() and then look at the store from two sides: `store` counts
 * the writes and `memory` holds the resulting text. The setters tried here write nothing
 * themselves; the end of the frame or a pause does, so counts are read before and after such a
 * point. The relaunch case needs a record that outlives its engine and therefore builds its own
 * engines over a database file.
 */
#include "meta/profile.h"

#include "base/event_manager.h"
#include "meta/shop_manager.h"
#include "meta/store_fixture.h"
#include "platform/temp_dir.h"

#include <fstream>


using testing_support::StoreTest;

namespace {

class CoinListener : public engine::Component {
public:
    // The arguments are ignored: the test needs only the number of posts, so a post with an
    // unchanged balance counts too.
    void OnCoin(GameEvent, engine::Component*, const EventParam&) { ++calls; }
    int calls = 0;
};

// A missing key or refused text gives a default record, so 0 coins from here can mean either an
// erased record or a stored zero.
UserData stored(engine::KeyValueStore& store) {
    return UserData::FromJson(store.getString(Profile::SAVE_NAME, "")).value_or(UserData{});
}

}  // namespace

using ProfileTest = StoreTest;

TEST_F(ProfileTest, FirstLaunchGivesANewRecordAndWarnsOnce) {
    Profile* p = Profile::Instance();
    EXPECT_TRUE(p->Initialized);
    EXPECT_EQ(p->Level(), 1);
    EXPECT_EQ(p->Coins(), 0);
    EXPECT_EQ(p->KeyAmount(), 0);
    EXPECT_EQ(p->SkinProgress(), 0.f);
    EXPECT_EQ(p->UnlockSkinIndex(), 0);
    EXPECT_TRUE(p->FirstOpen());

    // More frames and a second Instance() call must neither make another record nor repeat the
    // warning.
    step(3);
    EXPECT_EQ(Profile::Instance(), p);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Init game data!"), 1);
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 0)
        << "a new record waits for a change, a pause or quit";
}

struct StoredRecord {
    const char* name;
    const char* text;
    UserData expected;
    int warnings;  // one per member of the wrong type
};

// Lets a case name only the members that differ from the defaults. The parameter is a plain
// function pointer, so the lambdas passed in cannot capture.
UserData record(void (*change)(UserData&)) {
    UserData d;
    change(d);
    return d;
}

class ProfileStoredRecord : public StoreTest, public ::testing::WithParamInterface<StoredRecord> {};

TEST_P(ProfileStoredRecord, LoadsWhatItCanAndKeepsDefaultsForTheRest) {
    // The text has to be stored before the profile is first asked for, because that is when it is
    // loaded.
    memory.setString(Profile::SAVE_NAME, GetParam().text);
    Profile* p = Profile::Instance();
    // Comparing the JSON of both records covers all the members it holds in one check.
    EXPECT_EQ(p->data.ToJson(), GetParam().expected.ToJson());
    // This warning belongs to a missing record. Text that is empty or unreadable still counts as a
    // record, so it must not appear.
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Init game data!"), 0);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Profile record:"), GetParam().warnings);

    step(2);
    EXPECT_EQ(memory.getString(Profile::SAVE_NAME, ""), GetParam().text)
        << "kept until the next write";
}

// WrongTypes gives five warnings: coins is a string, keyAmount is not whole, vip is a number,
// ownedSkins holds a number, and unlockSkinIndex does not fit an int. The skin list is refused as
// a whole, while level still loads as 4. Unknown members are passed over silently.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileStoredRecord,
    ::testing::Values(
        StoredRecord{"NotJson", "user data, not json {", UserData{}, 0},
        StoredRecord{"Empty", "", UserData{}, 0},
        StoredRecord{"NotAnObject", "[1,2]", UserData{}, 0},
        StoredRecord{
            "WithoutKeyAmount",
            R"({"vip":true,"firstOpen":false,"rateShowed":true,"coins":120,"level":7,)"
            R"("currentSkin":"Cat","ownedSkins":["Bulldog","Cat"],"skinProgress":0.5,"unlockSkinIndex":2})",
            record([](UserData& d) {
                // keyAmount is left out here as in the text: a missing member keeps its default
                // and gives no warning.
                d.vip = true;
                d.firstOpen = false;
                d.rateShowed = true;
                d.coins = 120;
                d.level = 7;
                d.currentSkin = "Cat";
                d.ownedSkins = {"Bulldog", "Cat"};
                d.skinProgress = 0.5f;
                d.unlockSkinIndex = 2;
            }),
            0},
        StoredRecord{"WrongTypes",
                     R"({"coins":"lots","level":4,"keyAmount":2.5,"vip":1,"ownedSkins":["A",3],)"
                     R"("unlockSkinIndex":99999999999})",
                     record([](UserData& d) { d.level = 4; }), 5},
        StoredRecord{"UnknownMembers", R"({"level":3,"gems":99,"extra":{"a":[1]}})",
                     record([](UserData& d) { d.level = 3; }), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, EveryCoinsAssignmentPostsOnCoinChange) {
    Profile* p = Profile::Instance();
    auto* listener = engine->world().createObject("Listener")->addComponent<CoinListener>();
    EventManager::Instance()->AddListener(
        GameEvent::OnCoinChange, EventManager::OnEvent::Bind<&CoinListener::OnCoin>(listener));

    // Assigning the same value still posts, so listeners cannot take the event as proof that the
    // balance differs.
    p->Coins(p->Coins());
    EXPECT_EQ(listener->calls, 1);
    p->Coins(5);
    EXPECT_EQ(listener->calls, 2);
    p->Level(3);
    p->KeyAmount(1);
    EXPECT_EQ(listener->calls, 2);
}

TEST_F(ProfileTest, SeveralChangesInAFrameGiveOneWriteAtItsEnd) {
    Profile* p = Profile::Instance();
    p->Level(2);
    p->Coins(10);
    p->KeyAmount(1);
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 0);

    step();
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 1);
    EXPECT_FALSE(p->needSave);
    UserData d = stored(memory);
    EXPECT_EQ(d.level, 2);
    EXPECT_EQ(d.coins, 10);
    EXPECT_EQ(d.keyAmount, 1);

    step(3);
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 1) << "nothing changed since";

    // Moving to the next skin also marks the record as changed, although no setter is called here.
    p->CreateNewSkinProgress();
    step();
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 2);
}

TEST_F(ProfileTest, PauseWritesAtOnceEvenWhenNothingChanged) {
    Profile* p = Profile::Instance();
    // With no change this frame writes nothing, so the single write counted below is the pause's
    // own.
    step();
    engine->pause(true);
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 1);
    EXPECT_TRUE(memory.hasKey(Profile::SAVE_NAME));
    engine->pause(false);
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 1);

    // The pause write leaves the dirty flag alone: a pending change is written again.
    p->Coins(3);
    // Write two comes from this pause and write three from the next frame, which still finds the
    // flag set.
    engine->pause(true);
    EXPECT_TRUE(p->needSave);
    EXPECT_EQ(stored(memory).coins, 3);
    step();
    EXPECT_EQ(store.writes(Profile::SAVE_NAME), 3);
}

TEST_F(ProfileTest, SkinProgressStartsOverOnTheNextSkin) {
    Profile* p = Profile::Instance();
    p->SkinProgress(1.f);
    p->CreateNewSkinProgress();
    // The second call starts from an empty bar and still moves the index on, from 1 to 2.
    p->CreateNewSkinProgress();
    EXPECT_EQ(p->SkinProgress(), 0.f);
    EXPECT_EQ(p->UnlockSkinIndex(), 2);
}

TEST(ProfileRelaunch, QuitClearsFirstOpenForTheNextLaunch) {
    testing_support::TempDir dir;
    const auto file = dir / "store.db";
    auto launch = [&](auto&& body) {
        // Locals are destroyed in reverse order, so the engine ends while the platform and the
        // store are still there to take its last write.
        platform::SqliteStore store(file);
        platform::headless::HeadlessPlatform platform;
        platform.setStore(&store);
        engine::Engine e(platform.services());
        body(e);
    };

    launch([](engine::Engine& e) {
        EXPECT_TRUE(Profile::Instance()->FirstOpen());
        Profile::Instance()->Coins(42);
        e.run(2);
        EXPECT_TRUE(Profile::Instance()->FirstOpen()) << "only quitting clears it";
    });
    // Capture starts only now because the first launch, with no record yet, is expected to warn.
    engine::log::Capture logs;
    launch([&](engine::Engine&) {
        Profile* p = Profile::Instance();
        EXPECT_FALSE(p->FirstOpen());
        EXPECT_EQ(p->Coins(), 42);
        EXPECT_EQ(logs.count(engine::log::Level::Warning, "Init game data!"), 0);
    });
}

TEST_F(ProfileTest, ClearUserDataErasesTheStoreAndTheOldRecordFiles) {
    testing_support::TempDir dir;
    // The erased files are looked for under this path, so it must point at the temporary folder
    // before the call.
    engine->app().setPersistentDataPath(dir.path());
    for (const char* name : {"user.dat", "shop_save", "keep.txt"}) std::ofstream(dir / name) << "x";
    memory.setInt("CCPA", 1);
    memory.setString("shop_save", "{}");
    Profile* p = Profile::Instance();
    p->Coins(50);
    step();

    Profile::ClearUserData();
    EXPECT_FALSE(memory.hasKey("CCPA"));
    EXPECT_FALSE(memory.hasKey("shop_save"));
    EXPECT_FALSE(memory.hasKey(Profile::SAVE_NAME));
    EXPECT_FALSE(std::filesystem::exists(dir / "user.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "shop_save"));
    EXPECT_TRUE(std::filesystem::exists(dir / "keep.txt"));

    // The live profile must not write the erased progress back.
    EXPECT_EQ(p->Coins(), 0);
    // A frame's end and quitting are both moments when the old balance could be saved again.
    step();
    engine->quit();
    EXPECT_EQ(stored(memory).coins, 0);
}

TEST_F(ProfileTest, ClearUserDataAlsoResetsTheLiveShop) {
    // The shop must be live before the erase: emptying the store alone would leave Rabbit in its
    // memory, and the next save would bring it back.
    ShopManager* shop = ShopManager::Instance();
    shop->Unlock("Rabbit", true);
    ASSERT_EQ(shop->CurrentSkin(), "Rabbit");

    Profile::ClearUserData();
    EXPECT_EQ(shop->CurrentSkin(), ShopManager::DEFAULT_SKIN);
    EXPECT_FALSE(shop->Owned("Rabbit"));
    // The next change saves a shop record that no longer holds the erased skin.
    shop->SetCurrentSkin(ShopManager::DEFAULT_SKIN);
    ShopSave saved;
    ASSERT_TRUE(ShopSave::FromJson(memory.getString(ShopManager::SAVE_NAME, ""), saved));
    EXPECT_EQ(saved.owned, std::vector<std::string>{ShopManager::DEFAULT_SKIN});
}
