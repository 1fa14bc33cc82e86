// The reward-skin room and the chest room on the game's own scenes and skins.

#include "meta/chest_room.h"
#include "meta/reward_skin.h"
#include "meta/settings.h"
#include "meta/skin_preview.h"
#include "rooms_fixture.h"

#include <set>

namespace {

using testing_support::RoomsTest;

class RewardRoom : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        Settings::isCCPA_GDPR(true);
    }
    // Null once the room has been left, so tests keep no pointer across the scene change.
    RewardSkin* room() { return world().findObjectOfType<RewardSkin>(); }
};

TEST_F(RewardRoom, ShowsTheSkinInProgressWithTheBalance) {
    profile().Coins(730);
    open("RewardSkin");
    ASSERT_TRUE(room());
    // Index 0 is the first skin, which every player owns: the next one is on offer.
    EXPECT_EQ(room()->skinInProgress, "Corgi");
    EXPECT_EQ(room()->globalGemText->text, "730");
    engine::Transform& wraper = *room()->skinWraper;
    // Exactly one model may hang under the wrapper; a second would mean that a preview was left
    // behind or built twice.
    ASSERT_EQ(wraper.childCount(), 1);
    engine::GameObject& model = wraper.child(0)->gameObject();
    EXPECT_EQ(model.name(), "Corgi");
    EXPECT_TRUE(model.activeInHierarchy());
    // Visits the parts of the model as well as its root, since a layer set on the root alone would
    // leave the parts on another one.
    model.walk([](engine::GameObject& o) {
        EXPECT_EQ(o.layer(), kUILayer) << o.name();
        return true;
    });
    // No frame is stepped between the assignment and the check, so the label has to follow the
    // balance at once.
    profile().Coins(800);
    EXPECT_EQ(room()->globalGemText->text, "800");
}

TEST_F(RewardRoom, ASkippedSkinStillMovesTheBarOnToTheNextSkin) {
    profile().CreateNewSkinProgress();  // index 1: the second skin
    profile().SkinProgress(1.f);
    open("RewardSkin");
    EXPECT_EQ(room()->skinInProgress, "Corgi");
    ASSERT_TRUE(tap("RewardCanvas/Skip"));
    step(3);
    EXPECT_TRUE(loaded("Gameplay"));
    EXPECT_FALSE(loaded("RewardSkin"));
    EXPECT_FALSE(shop().Owned("Corgi"));
    EXPECT_FLOAT_EQ(profile().SkinProgress(), 0.f);
    // The index moves from 1 to 2 although Corgi was not won, so a declined skin is passed over
    // and Dalmatian comes up next.
    EXPECT_EQ(profile().UnlockSkinIndex(), 2);
    EXPECT_EQ(shop().SkinInProgress(profile().UnlockSkinIndex()), "Dalmatian");
}

// withAds is not called here, so no video can be shown. The claim must then leave the room open
// and the index at 0.
TEST_F(RewardRoom, WithoutARewardedVideoTheClaimGivesNothing) {
    open("RewardSkin");
    ASSERT_TRUE(tap("RewardCanvas/Claim"));
    step(3);
    EXPECT_TRUE(loaded("RewardSkin"));
    EXPECT_FALSE(shop().Owned("Corgi"));
    EXPECT_EQ(profile().UnlockSkinIndex(), 0);
}

class ChestVisit : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        Settings::isCCPA_GDPR(true);
    }
    // The keys are set before the scene loads because the room reads them on opening. The room
    // pointer is renewed on each visit, as the previous one belongs to a scene that has been
    // replaced.
    void visit(int keys = 3) {
        profile().KeyAmount(keys);
        open("ChestRoom");
        room = world().findObjectOfType<ChestRoom>();
        ASSERT_TRUE(room);
    }
    std::string chest(int n) { return "ChestCanvas/Chests/Chest" + std::to_string(n); }
    ChestItemView& view(int n) { return *find(chest(n))->getComponent<ChestItemView>(); }
    /// The colours of the key icons, as 'w' (held) and 'b' (spent).
    std::string keyIcons() {
        std::string out;
        for (auto& key : room->keys) {
            engine::Color c = key->color;
            // Held keys are exactly white. Spent ones are black at an alpha of 0.2, compared with
            // a tolerance because 0.2 has no exact float form. Another colour becomes '?', so a
            // wrong tint shows up in the failed comparison.
            if (c == engine::Color::white())
                out += 'w';
            else if (c.r == 0.f && c.g == 0.f && c.b == 0.f && std::abs(c.a - 0.2f) < 1e-6f)
                out += 'b';
            else
                out += '?';
        }
        return out;
    }
    // The amount must be a plain number, since stoi throws on other text.
    int shownGems(int n) { return std::stoi(find(chest(n) + "/Gems/Amount")->getComponent<engine::ui::Text>()->text); }
    ChestRoom* room = nullptr;
};

TEST_F(ChestVisit, FiveKeysBecomeThree) {
    visit(5);
    // The surplus is cut from the profile itself, not just from the icons.
    EXPECT_EQ(profile().KeyAmount(), 3);
    EXPECT_EQ(keyIcons(), "www");
    // The index counts openings from 0. A minimum of 4 puts the best prize at the fifth opening or
    // later, out of reach of the three keys a visit starts with. An index of 9 would need a tenth
    // opening.
    EXPECT_GE(room->bestPrizeIndex, 4);
    EXPECT_LE(room->bestPrizeIndex, 9);
    EXPECT_TRUE(shown("ChestCanvas/Guide"));
    EXPECT_FALSE(shown("ChestCanvas/Close"));
    EXPECT_FALSE(shown("ChestCanvas/Get3Key"));
}

TEST_F(ChestVisit, ThreeOpeningsPayGemsThenTheRoomOffersMoreKeysOrTheWayOut) {
    profile().Coins(100);
    visit();
    int paid = 0;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(shown("ChestCanvas/Close")) << "not before the third opening";
        // The prize is random, so it is measured as the change in the balance and then compared
        // with the amount written on the chest.
        int before = profile().Coins();
        ASSERT_TRUE(tap(chest(n)));
        int gems = profile().Coins() - before;
        // Gem prizes come in five sizes, from 50 to 250 in steps of 50.
        EXPECT_TRUE(gems == 50 || gems == 100 || gems == 150 || gems == 200 || gems == 250) << gems;
        EXPECT_EQ(shownGems(n), gems);
        EXPECT_FALSE(shown(chest(n) + "/Closed"));
        EXPECT_TRUE(shown(chest(n) + "/Gems"));
        EXPECT_FALSE(shown(chest(n) + "/Item"));
        EXPECT_FALSE(shown(chest(n) + "/Special"));
        EXPECT_EQ(room->gemText->text, std::to_string(profile().Coins()));
        paid += gems;
    }
    EXPECT_EQ(profile().Coins(), 100 + paid);
    EXPECT_EQ(profile().KeyAmount(), 0);
    EXPECT_EQ(keyIcons(), "bbb");
    EXPECT_EQ(room->openCount, 3);
    EXPECT_TRUE(shown("ChestCanvas/Close"));
    EXPECT_TRUE(shown("ChestCanvas/Get3Key"));
    EXPECT_FALSE(shown("ChestCanvas/Guide"));
    EXPECT_TRUE(shown(chest(4) + "/Closed")) << "the others stay closed";
}

TEST_F(ChestVisit, AKeylessPressOnlySaysThatAKeyIsNeeded) {
    visit();
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(tap(chest(n)));
    int coins = profile().Coins();
    // Drops the messages of the three openings, so the one found next must come from the press
    // without a key.
    logs.clear();
    ASSERT_TRUE(tap(chest(4)));
    EXPECT_TRUE(logs.contains("Need more key"));
    EXPECT_EQ(profile().Coins(), coins);
    EXPECT_EQ(profile().KeyAmount(), 0);
    EXPECT_EQ(room->openCount, 3);
    EXPECT_TRUE(shown(chest(4) + "/Closed"));
}

TEST_F(ChestVisit, AnOpenedChestPressedAgainCostsAKeyAndHoldsANewPrize) {
    visit();
    ASSERT_TRUE(tap(chest(5)));
    int coins = profile().Coins();
    // The chest is already open, yet the press is charged like a first one: keys go from 3 to 1
    // over the two presses. This is still just the second opening, so it cannot hold the best
    // prize and must pay gems.
    ASSERT_TRUE(tap(chest(5)));
    EXPECT_EQ(profile().KeyAmount(), 1);
    EXPECT_EQ(room->openCount, 2);
    // The balance was read after the first opening, so the difference is the second prize alone,
    // and the chest must now show that amount.
    EXPECT_EQ(profile().Coins() - coins, shownGems(5));
    EXPECT_TRUE(shown(chest(5) + "/Gems"));
}

TEST_F(ChestVisit, TheBestPrizeIsASkinNotOwnedYet) {
    visit();
    ASSERT_TRUE(room->itemPreview);
    ASSERT_TRUE(room->itemPreviewMini);
    const std::string& skin = room->rewardSkin;
    EXPECT_FALSE(shop().Owned(skin));
    EXPECT_EQ(room->bestPrize.itemId, skin);
    // The prize carries a gem figure even when it is a skin. It is not paid out: opening the chest
    // with a skin leaves the balance alone.
    EXPECT_EQ(room->bestPrize.gem, 10);
    // There are two models of the skin. The large one stands in the showcase, and the small one
    // belongs to the prize and moves into the chest that holds it.
    EXPECT_TRUE(room->bestPrize.itemPreview == room->itemPreviewMini);
    EXPECT_EQ(room->itemPreview->name(), skin);
    EXPECT_TRUE(room->itemPreview->transform().isChildOf(room->bestPrizeWraper->transform()));
    EXPECT_EQ(room->itemPreview->layer(), kUILayer);
    EXPECT_EQ(room->itemPreviewMini->layer(), kUILayer);
    EXPECT_FALSE(shown("Showcase/Prize/Gems"));
}

TEST_F(ChestVisit, WithEverySkinOwnedTheBestPrizeIsFiveHundredToAThousandGems) {
    for (const char* s : {"Corgi", "Dalmatian", "Husky", "Poodle", "Kitty", "Bunny", "Panda"})
        shop().Unlock(s, true);
    std::set<int> prizes, indices;
    // Repeats the random draw until each outcome should have turned up. With six equally likely
    // values, the chance of missing a given one in 120 visits is (5/6)^120, about 3 in ten
    // billion.
    for (int i = 0; i < 120; ++i) {
        visit();
        // With no skin left to give, the name is empty and the prize falls back to gems.
        EXPECT_EQ(room->rewardSkin, "");
        EXPECT_FALSE(room->bestPrize.IsSkin());
        EXPECT_TRUE(shown("Showcase/Prize/Gems"));
        prizes.insert(room->bestPrize.gem);
        indices.insert(room->bestPrizeIndex);
    }
    EXPECT_EQ(prizes, (std::set<int>{500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(indices, (std::set<int>{4, 5, 6, 7, 8, 9}));
}

TEST_F(ChestVisit, LeavingShowsTheIndicatorForThreeSecondsAndOpensTheGame) {
    visit();
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(tap(chest(n)));
    ASSERT_TRUE(tap("ChestCanvas/Close"));
    // The overlay belongs to the scene master and not to the room, so the pointer stays good after
    // the chest room is unloaded.
    LoadingPanel* overlay = SceneMaster::Instance()->loadingPanel.get();
    EXPECT_TRUE(overlay->loadingObject->activeSelf());
    EXPECT_FALSE(overlay->shieldObject->activeSelf());
    step(2);
    EXPECT_TRUE(loaded("Gameplay"));
    EXPECT_FALSE(loaded("ChestRoom"));
    // Two frames and 2.9 seconds make about 2.93 seconds, just short of three. The further 0.2
    // brings it to about 3.13, past the end.
    seconds(2.9f);
    EXPECT_TRUE(overlay->loadingObject->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(overlay->loadingObject->activeSelf());
}

TEST_F(RewardRoom, ARewardedVideoGivesAndWearsTheSkinThenTheBarStartsAgain) {
    withAds();
    profile().SkinProgress(1.f);
    open("RewardSkin");
    ASSERT_TRUE(tap("RewardCanvas/Claim"));
    EXPECT_EQ(platform.videoAds.shown, std::vector<std::string>{kRewarded});
    step(3);
    EXPECT_TRUE(shop().Owned("Corgi"));
    EXPECT_EQ(shop().CurrentSkin(), "Corgi");
    // Wearing the skin must reach the saved record too, or it would be lost at the next launch.
    EXPECT_EQ(saved().currentSkin, "Corgi");
    EXPECT_TRUE(loaded("Gameplay"));
    EXPECT_FALSE(loaded("RewardSkin"));
    EXPECT_FLOAT_EQ(profile().SkinProgress(), 0.f);
    // Accepting moves the index on by one, just as skipping does.
    EXPECT_EQ(profile().UnlockSkinIndex(), 1);
}

TEST_F(RewardRoom, ASkippedVideoGivesNothingAndTheRoomStays) {
    withAds();
    platform.videoAds.answer = engine::AdResult::Skipped;
    open("RewardSkin");
    ASSERT_TRUE(tap("RewardCanvas/Claim"));
    step(3);
    EXPECT_FALSE(shop().Owned("Corgi"));
    EXPECT_TRUE(loaded("RewardSkin"));
    EXPECT_EQ(profile().UnlockSkinIndex(), 0);
}

TEST_F(RewardRoom, SkippingAsksForAnInterstitial) {
    withAds();
    open("RewardSkin");
    ASSERT_TRUE(tap("RewardCanvas/Skip"));
    // Counted before a frame is stepped, so the request has to be made by the tap itself.
    EXPECT_EQ(interstitials(), 1);
    step(3);
    EXPECT_TRUE(loaded("Gameplay"));
}

class ChestVisitWithVideos : public ChestVisit {
protected:
    /// Opens the chests of `numbers`, in order.
    void openAll(std::initializer_list<int> numbers) {
        for (int n : numbers) ASSERT_TRUE(tap(chest(n))) << n;
    }
    // The offer button must be showing, which takes three spent keys first. The reward arrives
    // when the video ends, a couple of frames after the tap.
    void moreKeys() {
        ASSERT_TRUE(tap("ChestCanvas/Get3Key"));
        step(2);  // the video ends
    }
};

TEST_F(ChestVisitWithVideos, OneVideoReachesABestPrizeAtTheFifthOpening) {
    withAds();
    visit();
    // Replaces the random draw. Counting from 0, index 4 is the fifth opening: three with the
    // first keys, the fourth after the video, then this one.
    room->bestPrizeIndex = 4;
    // Copied, so the later checks do not depend on what the room does with its own member once the
    // prize is given.
    const std::string skin = room->rewardSkin;
    ASSERT_FALSE(skin.empty());
    openAll({1, 2, 3});
    moreKeys();
    EXPECT_EQ(profile().KeyAmount(), 3);
    EXPECT_EQ(keyIcons(), "www");
    EXPECT_FALSE(shown("ChestCanvas/Get3Key"));
    EXPECT_TRUE(shown("ChestCanvas/Close"));
    openAll({4});
    int coins = profile().Coins();
    openAll({5});
    EXPECT_EQ(profile().Coins(), coins) << "the skin pays no gems";
    EXPECT_TRUE(shown(chest(5) + "/Special"));
    EXPECT_TRUE(shown(chest(5) + "/Item"));
    EXPECT_FALSE(shown(chest(5) + "/Gems"));
    // The small model is moved into the opened chest, and its position is reset so that it sits
    // exactly on the slot.
    EXPECT_TRUE(room->itemPreviewMini->transform().isChildOf(find(chest(5) + "/Item/Slot")->transform()));
    EXPECT_EQ(room->itemPreviewMini->transform().localPosition(), engine::Vec3(0.f));
    EXPECT_EQ(find(chest(5) + "/Item/Picture")->getComponent<engine::ui::Image>()->sprite,
              "Skins/Preview/" + skin);
    EXPECT_TRUE(shop().Owned(skin));
    EXPECT_EQ(shop().CurrentSkin(), skin);
    EXPECT_EQ(saved().currentSkin, skin);
    // The sixth opening shows that the best prize is given once and that ordinary prizes follow
    // it.
    openAll({6});
    EXPECT_FALSE(shown(chest(6) + "/Special"));
    EXPECT_EQ(profile().KeyAmount(), 0);
    // Six openings leave room for three more, so a second video is offered.
    EXPECT_TRUE(shown("ChestCanvas/Get3Key"));
}

TEST_F(ChestVisitWithVideos, TwoVideosGiveNineOpeningsAndThenNoMoreOffer) {
    withAds();
    visit();
    // Nine openings use indices 0 to 8, so 9 lies just past the last one.
    room->bestPrizeIndex = 9;  // never reached
    openAll({1, 2, 3});
    moreKeys();
    openAll({4, 5, 6});
    moreKeys();
    openAll({7, 8, 9});
    EXPECT_EQ(room->openCount, 9);
    EXPECT_EQ(profile().KeyAmount(), 0);
    // The offer ends with the count of openings and not with the keys: the keys are at 0 here, as
    // they were after three and six openings, when the offer did appear.
    EXPECT_FALSE(shown("ChestCanvas/Get3Key")) << "nine openings are the most";
    EXPECT_TRUE(shown("ChestCanvas/Close"));
    EXPECT_FALSE(shop().Owned(room->rewardSkin)) << "this visit had no best prize";
    for (int n = 1; n <= 9; ++n) EXPECT_FALSE(shown(chest(n) + "/Special")) << n;
}

TEST_F(ChestVisitWithVideos, AVideoNotWatchedToTheEndGivesNoKeys) {
    withAds();
    platform.videoAds.answer = engine::AdResult::Skipped;
    visit();
    openAll({1, 2, 3});
    moreKeys();
    EXPECT_EQ(profile().KeyAmount(), 0);
    // The offer stays up, so the player can try another video.
    EXPECT_TRUE(shown("ChestCanvas/Get3Key"));
}

TEST_F(ChestVisitWithVideos, LeavingAsksForAnInterstitial) {
    withAds();
    visit();
    openAll({1, 2, 3});
    ASSERT_TRUE(tap("ChestCanvas/Close"));
    // Asked for by the tap itself, before the room is unloaded.
    EXPECT_EQ(interstitials(), 1);
}

}  // namespace
