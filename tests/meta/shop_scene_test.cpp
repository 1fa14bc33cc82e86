// The skin shop on the game's own "Shop" scene and skins, reached from the home screen.

#include "core/character.h"
#include "elements/dog_animator.h"
#include "meta/scene_master.h"
#include "meta/settings.h"
#include "meta/shop_scene.h"
#include "meta/skin_preview.h"
#include "rooms_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

using testing_support::RoomsTest;

// The skins in the order of the shop's pages, which makes the index the page number from 0.
// "Bulldog" at 0 is the one a fresh install wears.
const std::vector<std::string> kSkins = {"Bulldog", "Corgi",  "Dalmatian", "Husky",
                                         "Poodle",  "Kitty", "Bunny",     "Panda"};
constexpr const char* kPages = "ShopCanvas/Pages/Content/";

class ShopScreen : public RoomsTest {
protected:
    // Sets `scene`, which the other helpers dereference, so it comes first in a test. Coins and
    // skins are usually set up before it, so that the screen starts from them.
    void openShop() {
        open("Shop");
        scene = world().findObjectOfType<ShopScene>();
        ASSERT_TRUE(scene);
    }
    std::string page(const std::string& skin) { return kPages + skin; }
    /// The preview models that are shown.
    std::vector<std::string> previewsShown() {
        std::vector<std::string> names;
        // An entry may have no model, so each pointer is checked before its active state.
        for (auto& [name, model] : scene->previewModels)
            if (model && model->activeSelf()) names.push_back(name);
        return names;
    }
    // The button stays clickable even when the price can't be paid, so its image's alpha tells the
    // two cases apart: 1 when the gems suffice, 0.5 when not.
    float unlockAlpha() {
        return scene->unlockButton->gameObject().getComponent<engine::ui::Image>()->color.a;
    }
    void ownEverything() {
        // Unlocking with true also wears each skin in turn, so the first skin is put back on
        // afterwards to leave a known one worn.
        for (const auto& skin : kSkins)
            if (!shop().Owned(skin)) shop().Unlock(skin, true);
        shop().SetCurrentSkin("Bulldog");
    }
    ShopScene* scene = nullptr;
};

TEST_F(ShopScreen, TheHomeScreensButtonOpensTheShopBehindTheShield) {
    open("Home");
    ASSERT_TRUE(tap("HomeCanvas/Shop"));
    LoadingPanel* overlay = SceneMaster::Instance()->loadingPanel.get();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->shieldObject->activeSelf());
    EXPECT_FALSE(overlay->loadingObject->activeSelf());
    step(2);
    EXPECT_TRUE(loaded("Shop"));
    EXPECT_FALSE(loaded("Home")) << "the shop replaces every scene";
    // The shield covers the change of scene for 1.5 s; with the two frames before, this wait goes
    // just past its end.
    seconds(1.5f);
    EXPECT_FALSE(overlay->shieldObject->activeSelf());
}

TEST_F(ShopScreen, AFreshInstallWearsTheFirstSkinAndShowsTheOthersLocked) {
    openShop();
    ASSERT_EQ(scene->itemViews.size(), kSkins.size());
    for (size_t i = 0; i < kSkins.size(); ++i) {
        SCOPED_TRACE(kSkins[i]);
        EXPECT_EQ(scene->itemViews[i]->Id, kSkins[i]);
        EXPECT_EQ(scene->itemViews[i]->icon->sprite, "Skins/Preview/" + kSkins[i]);
        bool first = i == 0;
        EXPECT_EQ(shown(page(kSkins[i]) + "/Owned"), first);
        EXPECT_EQ(shown(page(kSkins[i]) + "/Locked"), !first);
        EXPECT_EQ(shown(page(kSkins[i]) + "/Worn"), first);
    }
    EXPECT_EQ(previewsShown(), std::vector<std::string>{"Bulldog"});
    EXPECT_EQ(scene->previewModels.size(), kSkins.size());
    // Every object below the preview is checked, not just the model's root, since each object has
    // a layer of its own.
    find("PreviewStage/Preview")->walk([](engine::GameObject& o) {
        EXPECT_EQ(o.layer(), kUILayer) << o.name();
        return true;
    });
    EXPECT_EQ(scene->priceText->text, "1500");
    EXPECT_FLOAT_EQ(unlockAlpha(), 0.5f) << "no gems to pay with";
    EXPECT_TRUE(scene->unlockButton->interactable) << "it stays clickable";
    EXPECT_FALSE(scene->getCoinButton->interactable) << "no rewarded video is ready";
    // Eight pages have seven gaps between them, so page i rests at the normalized position i / 7.
    // The content is eight pages of 1080 units, 8640 in all.
    EXPECT_EQ(scene->pageCount, 8);
    EXPECT_FLOAT_EQ(scene->interval, 1.f / 7.f);
    EXPECT_FLOAT_EQ(scene->contentWidth, 8 * 1080.f);
}

TEST_F(ShopScreen, OneGemShortUnlocksNothing) {
    profile().Coins(1499);
    openShop();
    EXPECT_FLOAT_EQ(unlockAlpha(), 0.5f);
    ASSERT_TRUE(tap("ShopCanvas/Unlock"));
    EXPECT_EQ(profile().Coins(), 1499);
    EXPECT_EQ(shop().data.owned, std::vector<std::string>{"Bulldog"});
    // A refused unlock must not write either: the record is still absent from the store.
    EXPECT_FALSE(store.hasKey("shop_save"));
}

TEST_F(ShopScreen, ThePriceOfARandomUnlockGrowsWithTheCollection) {
    profile().Coins(1500);
    openShop();
    EXPECT_FLOAT_EQ(unlockAlpha(), 1.f);
    ASSERT_TRUE(tap("ShopCanvas/Unlock"));
    EXPECT_EQ(profile().Coins(), 0);
    ASSERT_EQ(shop().data.owned.size(), 2u);
    // The skin is drawn at random, so the test takes its name from the record: the new one is
    // added behind "Bulldog".
    const std::string won = shop().data.owned[1];
    EXPECT_NE(won, "Bulldog");
    EXPECT_EQ(shop().CurrentSkin(), won) << "the new skin is worn";
    EXPECT_EQ(previewsShown(), std::vector<std::string>{won});
    EXPECT_TRUE(shown(page(won) + "/Worn"));
    EXPECT_FALSE(shown(page(won) + "/Locked"));
    EXPECT_FALSE(shown(page("Bulldog") + "/Worn"));
    EXPECT_EQ(scene->priceText->text, "3000");
    EXPECT_FLOAT_EQ(unlockAlpha(), 0.5f);
    EXPECT_EQ(saved().owned, (std::vector<std::string>{"Bulldog", won}));
    EXPECT_EQ(saved().currentSkin, won);

    // 1500 + 3000 + ... + 9000 gems buy the six skins left; then the price is 225000.
    profile().Coins(1500 * (2 + 3 + 4 + 5 + 6 + 7));
    // `n` is the number of skins owned before the tap, so the prices run from 2 * 1500 = 3000 to 7
    // * 1500 = 10500. They add up to 27 * 1500 = 40500 gems, and a balance of exactly 0 at the end
    // shows that each price was taken in full.
    for (int n = 2; n < 8; ++n) {
        EXPECT_EQ(scene->priceText->text, std::to_string(n * 1500));
        ASSERT_TRUE(tap("ShopCanvas/Unlock"));
    }
    EXPECT_EQ(profile().Coins(), 0);
    EXPECT_TRUE(shop().IsFullSkin());
    EXPECT_EQ(scene->priceText->text, "225000");
    // The order of the unlocks is random, so both lists are sorted. Equal lists also rule out a
    // skin given twice.
    std::vector<std::string> owned = shop().data.owned;
    std::sort(owned.begin(), owned.end());
    std::vector<std::string> all = kSkins;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(owned, all) << "each unlock is a skin not owned before";
}

TEST_F(ShopScreen, WithEverySkinOwnedARandomUnlockDoesNothing) {
    ownEverything();
    // Enough for the price of 225000 several times over, so only the complete collection can be
    // what stops the purchase.
    profile().Coins(1000000);
    openShop();
    EXPECT_EQ(ShopManager::UNLOCK_RANDOM_PRICE(), 225000);
    ASSERT_TRUE(tap("ShopCanvas/Unlock"));
    EXPECT_EQ(profile().Coins(), 1000000);
    EXPECT_EQ(shop().data.owned.size(), kSkins.size());
}

TEST_F(ShopScreen, AnOwnedPageIsWornAtOnceALockedOneDoesNothing) {
    // Owned but not worn, so the later tap on its page has something to change.
    shop().Unlock("Dalmatian", false);
    shop().SetCurrentSkin("Bulldog");
    openShop();
    ASSERT_TRUE(tap("ShopCanvas/Next"));
    // The pages get two frames to move, so that the tap lands on the page now in view: "Corgi" is
    // page 1 and "Dalmatian" page 2, counted from 0.
    step(2);
    ASSERT_TRUE(tap(page("Corgi")));  // locked
    EXPECT_EQ(shop().CurrentSkin(), "Bulldog");
    EXPECT_EQ(previewsShown(), std::vector<std::string>{"Bulldog"});

    ASSERT_TRUE(tap("ShopCanvas/Next"));
    step(2);
    ASSERT_TRUE(tap(page("Dalmatian")));
    EXPECT_EQ(shop().CurrentSkin(), "Dalmatian");
    EXPECT_EQ(saved().currentSkin, "Dalmatian");
    EXPECT_EQ(previewsShown(), std::vector<std::string>{"Dalmatian"});
    EXPECT_TRUE(shown(page("Dalmatian") + "/Worn"));
    EXPECT_FALSE(shown(page("Bulldog") + "/Worn"));
}

TEST_F(ShopScreen, TheWornSkinWalksWithTheRunnerBackInTheGame) {
    // Consent is stored first so that leaving the shop leads to the run and not to the consent
    // prompt.
    Settings::isCCPA_GDPR(true);
    shop().Unlock("Husky", true);
    openShop();
    ASSERT_TRUE(tap("ShopCanvas/Close"));
    LoadingPanel* overlay = SceneMaster::Instance()->loadingPanel.get();
    EXPECT_TRUE(overlay->shieldObject->activeSelf());
    step(3);
    ASSERT_TRUE(loaded("Gameplay"));
    EXPECT_FALSE(loaded("Shop"));
    Character* runner = world().findObjectOfType<Character>();
    ASSERT_TRUE(runner);
    std::vector<std::string> pets;
    for (DogAnimator* pet : runner->gameObject().getComponentsInChildren<DogAnimator>())
        pets.push_back(pet->gameObject().name());
    // Comparing the whole list also shows that the runner has a single pet, with no default one
    // left beside it.
    EXPECT_EQ(pets, std::vector<std::string>{"Husky"});
}

// Tests how the pages settle on the nearest page when nothing moves them. Positions are
// normalized: 0 is the first page, 1 the last, and neighbours are 1/7 apart.
class PageSnap : public ShopScreen {
protected:
    /// Puts the pages at `position` at rest, the pointer up.
    void restAt(float position) {
        // The velocity has to be cleared, because pages that still glide fast are not snapped.
        scene->scroll->velocity = engine::Vec2(0.f);
        scene->scroll->setHorizontalNormalizedPosition(position);
    }
    float position() { return scene->scroll->horizontalNormalizedPosition(); }
};

TEST_F(PageSnap, AtSixtyFramesEachFrameCoversFiveSixthsOfTheWay) {
    openShop();
    float interval = 1.f / 7.f;
    // Between the third and fourth page, nearer the fourth.
    float start = 2.7f * interval;
    // With the start at 2.7/7 = 0.3857 and page 3 at 3/7 = 0.4286, the gap is 0.0429. Each frame
    // leaves a sixth of what remained: 0.0071 after one frame and 0.0012 after two.
    restAt(start);
    step();
    float gap = 3.f * interval - start;
    EXPECT_NEAR(position(), 3.f * interval - gap / 6.f, 1e-4f);
    step();
    EXPECT_NEAR(position(), 3.f * interval - gap / 36.f, 1e-4f);
    step(30);
    EXPECT_NEAR(position(), 3.f * interval, 1e-4f);
    // Exactly one dot is lit, the one of the page at rest; away from both ends the two arrows are
    // shown.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(scene->dots[i]->activeSelf(), i == 3) << "dot " << i;
    EXPECT_TRUE(scene->navs[0]->activeSelf());
    EXPECT_TRUE(scene->navs[1]->activeSelf());
}

TEST_F(PageSnap, AtTheEndsOnlyTheInwardArrowIsShown) {
    openShop();
    // 0.02 * 7 = 0.14 pages, nearest to page 0. Further down, 0.97 * 7 = 6.79 is nearest to page
    // 7, the last one.
    restAt(0.02f);
    step(30);
    EXPECT_NEAR(position(), 0.f, 1e-4f);
    EXPECT_FALSE(scene->navs[0]->activeSelf());
    EXPECT_TRUE(scene->navs[1]->activeSelf());
    EXPECT_TRUE(scene->dots[0]->activeSelf());
    restAt(0.97f);
    step(30);
    EXPECT_NEAR(position(), 1.f, 1e-4f);
    EXPECT_TRUE(scene->navs[0]->activeSelf());
    EXPECT_FALSE(scene->navs[1]->activeSelf());
    EXPECT_TRUE(scene->dots[7]->activeSelf());
}

TEST_F(PageSnap, AHeldPointerOrAFastGlideIsNotSnapped) {
    openShop();
    float start = 2.7f / 7.f;
    restAt(start);
    // The pages are at rest, so the held pointer alone must keep them from snapping to page 3.
    platform.input.hold({540.f, 100.f});
    step(3);
    EXPECT_NEAR(position(), start, 1e-5f) << "held";
    platform.input.release();
    // The content flies left, towards the last page.
    scene->scroll->velocity = {-400.f, 0.f};
    step();
    EXPECT_GT(position(), start) << "it glides on, not back to the nearer page";
}

TEST_F(PageSnap, AReleasedSwipeComesToRestOnAPage) {
    openShop();
    // The drag covers 400 of a page's 1080 units, about 0.37 of a page and less than half. Coming
    // to rest on page 1 or beyond therefore also takes the glide after the release.
    drag({900.f, 790.f}, {500.f, 790.f}, 12);
    seconds(3.f);
    float pages = position() * 7.f;
    // Times seven the position becomes a page number, which must be whole once the pages rest.
    EXPECT_NEAR(pages, std::round(pages), 1e-3f);
    EXPECT_GE(std::round(pages), 1.f);
}

TEST_F(ShopScreen, AtFiftyFramesASnapCompletesInOneFrame) {
    // The old engine is destroyed before another is built on the same platform. Objects of the old
    // world go with it, so the shop is opened only afterwards.
    engine.reset();
    engine::Services services = platform.services();
    // A fixed frame of 0.02 s. A snap covers 5/6 of the way in 1/60 s, a rate of 50 per second,
    // and 50 * 0.02 = 1 is the whole way, so one frame ends exactly on page 4.
    services.frameClock = [] { return 0.02f; };
    engine = std::make_unique<engine::Engine>(services);
    openShop();
    float interval = 1.f / 7.f;
    scene->scroll->velocity = engine::Vec2(0.f);
    scene->scroll->setHorizontalNormalizedPosition(4.4f * interval);
    step();
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 4.f * interval, 1e-5f);
}

TEST_F(ShopScreen, TheArrowsTurnOnePageAtATime) {
    openShop();
    ASSERT_TRUE(tap("ShopCanvas/Next"));
    // No extra frames are stepped between the two taps, yet both must count and lead to page 2.
    ASSERT_TRUE(tap("ShopCanvas/Next"));
    step(2);
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 2.f / 7.f, 1e-4f);
    ASSERT_TRUE(tap("ShopCanvas/Previous"));
    step(2);
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 1.f / 7.f, 1e-4f);
}

TEST_F(ShopScreen, WearingASkinJumpsThePagesToTheNearerEnd) {
    // Page 6 of 8 (centre at 6.5 / 8 of the content) rounds to the end; page 2 to the start.
    shop().Unlock("Kitty", true);
    // Unlocked without being worn, so "Kitty" is still the worn skin when the shop opens.
    shop().Unlock("Dalmatian", false);
    openShop();
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 1.f, 1e-4f);
    shop().SetCurrentSkin("Dalmatian");
    // The skin was changed through the manager and not by a tap on a page, so the screen is
    // refreshed by hand.
    scene->RefreshUI();
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 0.f, 1e-4f);
}

class ShopNotice : public RoomsTest {};

TEST_F(ShopNotice, TheBadgeShowsWhileASkinWaitsToBeWorn) {
    open("Home");
    EXPECT_FALSE(shown("HomeCanvas/Shop/Notice"));
    // Passing false leaves the skin owned but not worn, which is what the badge reports.
    shop().Unlock("Panda", false);
    // The home screen is loaded again after each change, so the badge is read from a newly started
    // scene.
    open("Home");
    EXPECT_TRUE(shown("HomeCanvas/Shop/Notice"));
    shop().SetCurrentSkin("Panda");
    open("Home");
    EXPECT_FALSE(shown("HomeCanvas/Shop/Notice"));
}

TEST_F(ShopScreen, ARewardedVideoPaysFiveHundredGems) {
    // The ads are made ready before the shop opens, so its video button is enabled from the start.
    withAds();
    profile().Coins(1200);
    openShop();
    EXPECT_TRUE(scene->getCoinButton->interactable);
    EXPECT_FLOAT_EQ(unlockAlpha(), 0.5f);
    ASSERT_TRUE(tap("ShopCanvas/GetCoin"));
    step(2);
    // 1200 + 500 = 1700, which is over the 1500 for the next unlock; the button has to brighten
    // without the shop being opened again.
    EXPECT_EQ(profile().Coins(), 1700);
    EXPECT_FLOAT_EQ(unlockAlpha(), 1.f) << "the balance now pays for an unlock";

    // A video that was skipped ends without the reward, so the balance stays as it was.
    platform.videoAds.answer = engine::AdResult::Skipped;
    ASSERT_TRUE(tap("ShopCanvas/GetCoin"));
    step(2);
    EXPECT_EQ(profile().Coins(), 1700);
}

}  // namespace
