// The skin shop on the game's own "Shop" scene and skins, reached from the home screen.

#include "support/colour_contrast.h"
#include "core/character.h"
#include "elements/dog_animator.h"
#include "meta/scene_master.h"
#include "meta/settings.h"
#include "meta/shop_scene.h"
#include "meta/skin_preview.h"
#include "engine/ui/layout.h"
#include "rooms_fixture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using testing_support::RoomsTest;

// In the order of the shop's row, so an index here is also a page number. The tests rely on the
// first one being owned and worn on a fresh install.
const std::vector<std::string> kSkins = {"Bulldog", "Corgi",  "Dalmatian", "Husky",
                                         "Poodle",  "Kitty", "Bunny",     "Panda"};
constexpr const char* kPages = "ShopCanvas/Pages/Content/";

class ShopScreen : public RoomsTest {
protected:
    void openShop() {
        open("Shop");
        // Looked up anew on each opening, since loading the shop again replaces the scene the old
        // pointer belonged to.
        scene = world().findObjectOfType<ShopScene>();
        ASSERT_TRUE(scene);
    }
    std::string page(const std::string& skin) { return kPages + skin; }
    /// The preview models that are shown.
    std::vector<std::string> previewsShown() {
        std::vector<std::string> names;
        for (auto& [name, model] : scene->previewModels)
            if (model && model->activeSelf()) names.push_back(name);
        return names;
    }
    float unlockAlpha() {
        // The face's alpha is how the shop shows whether the balance pays: 1 when it does, 0.5
        // when not. The button stays clickable in both cases.
        return scene->unlockButton->gameObject().getComponent<engine::ui::Image>()->color.a;
    }
    void ownEverything() {
        // Skins already owned are passed over. Unlocking with `true` also wears the skin, hence
        // the return to Bulldog at the end.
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
    // Returning true keeps the walk going, so the layer is checked on the models' descendants and
    // not just on the top object.
    find("PreviewStage/Preview")->walk([](engine::GameObject& o) {
        EXPECT_EQ(o.layer(), kUILayer) << o.name();
        return true;
    });
    // The price is 1500 for each skin owned, and a fresh install owns one.
    EXPECT_EQ(scene->priceText->text, "1500");
    EXPECT_FLOAT_EQ(unlockAlpha(), 0.5f) << "no gems to pay with";
    EXPECT_TRUE(scene->unlockButton->interactable) << "it stays clickable";
    EXPECT_FALSE(scene->getCoinButton->interactable) << "no rewarded video is ready";
    EXPECT_EQ(scene->pageCount, 8);
    // Eight pages have seven gaps between them. Position 0 is the first page and 1 the last, so
    // neighbours lie 1/7 apart, while the content is eight pages of 1080 wide, 8640 in all.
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
    // Neither opening the shop nor the refused purchase may write a shop record.
    EXPECT_FALSE(store.hasKey("shop_save"));
}

TEST_F(ShopScreen, ThePriceOfARandomUnlockGrowsWithTheCollection) {
    profile().Coins(1500);
    openShop();
    EXPECT_FLOAT_EQ(unlockAlpha(), 1.f);
    ASSERT_TRUE(tap("ShopCanvas/Unlock"));
    EXPECT_EQ(profile().Coins(), 0);
    ASSERT_EQ(shop().data.owned.size(), 2u);
    // New skins are appended, so the one just won stands behind Bulldog. Which one it is depends
    // on chance, so the rest of the test goes by this name.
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
    // `n` is the number of skins owned before the tap. The prices run from 3000 at two to 10500 at
    // seven, 40500 together, which is exactly the balance set above, so it must end at 0.
    for (int n = 2; n < 8; ++n) {
        EXPECT_EQ(scene->priceText->text, std::to_string(n * 1500));
        ASSERT_TRUE(tap("ShopCanvas/Unlock"));
    }
    EXPECT_EQ(profile().Coins(), 0);
    EXPECT_TRUE(shop().IsFullSkin());
    EXPECT_EQ(scene->priceText->text, "225000");
    // Sorted copies are compared because the order of the wins is random. Equal lists mean that no
    // unlock was spent on a skin owned before.
    std::vector<std::string> owned = shop().data.owned;
    std::sort(owned.begin(), owned.end());
    std::vector<std::string> all = kSkins;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(owned, all) << "each unlock is a skin not owned before";
}

TEST_F(ShopScreen, WithEverySkinOwnedARandomUnlockDoesNothing) {
    ownEverything();
    profile().Coins(1000000);
    openShop();
    // The balance of a million covers this price, so what stops the purchase is that no skin is
    // left, not a lack of gems.
    EXPECT_EQ(ShopManager::UNLOCK_RANDOM_PRICE(), 225000);
    ASSERT_TRUE(tap("ShopCanvas/Unlock"));
    EXPECT_EQ(profile().Coins(), 1000000);
    EXPECT_EQ(shop().data.owned.size(), kSkins.size());
}

TEST_F(ShopScreen, AnOwnedPageIsWornAtOnceALockedOneDoesNothing) {
    shop().Unlock("Dalmatian", false);
    // Dalmatian is owned but not worn, and the worn skin is on the first page, so the two presses
    // of Next below pass the locked Corgi and then reach Dalmatian.
    shop().SetCurrentSkin("Bulldog");
    openShop();
    ASSERT_TRUE(tap("ShopCanvas/Next"));
    step(2);
    ASSERT_TRUE(tap(page("Corgi")));  // locked
    EXPECT_EQ(shop().CurrentSkin(), "Bulldog");
    EXPECT_TRUE(shown(page("Bulldog") + "/Worn"));
    // The model follows the page being looked at, even a locked one, while the worn mark stays
    // with Bulldog.
    EXPECT_EQ(previewsShown(), std::vector<std::string>{"Corgi"}) << "the page in view";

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
    // Exactly one pet is expected: the worn skin has to take the place of any other, not walk
    // beside it.
    EXPECT_EQ(pets, std::vector<std::string>{"Husky"});
}

class PageSnap : public ShopScreen {
protected:
    /// Puts the pages at `position` at rest, the pointer up.
    void restAt(float position) {
        // The speed is cleared first, because pages that are still gliding fast are not snapped
        // and a leftover speed would spoil the position set next.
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
    restAt(start);
    step();
    // The way left is 0.3 of a page, about 0.0429. One frame covers 5/6 of it and leaves 0.0071,
    // the next leaves 0.0012, so the rest shrinks by a factor of six per frame. This fits a share
    // of 50 times the frame time, which at 1/60 s is 5/6.
    float gap = 3.f * interval - start;
    EXPECT_NEAR(position(), 3.f * interval - gap / 6.f, 1e-4f);
    step();
    EXPECT_NEAR(position(), 3.f * interval - gap / 36.f, 1e-4f);
    step(30);
    EXPECT_NEAR(position(), 3.f * interval, 1e-4f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(scene->dots[i]->activeSelf(), i == 3) << "dot " << i;
    // On a page in the middle both arrows show, as there is a neighbour on either side.
    EXPECT_TRUE(scene->navs[0]->activeSelf());
    EXPECT_TRUE(scene->navs[1]->activeSelf());
}

TEST_F(PageSnap, AtTheEndsOnlyTheInwardArrowIsShown) {
    openShop();
    // 0.02 is 0.14 of a page from the first one, and 0.97 below is page 6.79 of 7, so these settle
    // on the first and the last page.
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
    platform.input.hold({540.f, 100.f});
    step(3);
    // A snap would have moved the pages by five sixths of the way in the first frame, so staying
    // within 1e-5 over three frames shows that it waits for the pointer.
    EXPECT_NEAR(position(), start, 1e-5f) << "held";
    platform.input.release();
    // The content flies left, towards the last page.
    scene->scroll->velocity = {-400.f, 0.f};
    step();
    EXPECT_GT(position(), start) << "it glides on, not back to the nearer page";
}

TEST_F(PageSnap, AReleasedSwipeComesToRestOnAPage) {
    openShop();
    drag({900.f, 790.f}, {500.f, 790.f}, 12);
    // Three seconds leave time for the glide to die down and for the snap to finish after it.
    seconds(3.f);
    // Times seven turns the position into a page number, which must be whole once the pages rest.
    float pages = position() * 7.f;
    EXPECT_NEAR(pages, std::round(pages), 1e-3f);
    // Without this, a swipe that fell back to the first page would pass too, since 0 is also a
    // whole number.
    EXPECT_GE(std::round(pages), 1.f);
}

TEST_F(ShopScreen, AtFiftyFramesASnapCompletesInOneFrame) {
    // The old engine is destroyed before the new one is built on the same platform, so the two do
    // not exist at once. The shop is opened afterwards, because `scene` must belong to the new
    // engine.
    engine.reset();
    engine::Services services = platform.services();
    // Every frame now lasts 0.02 s, so a snap covering 50 times the frame time reaches its full
    // way in one step.
    services.frameClock = [] { return 0.02f; };
    engine = std::make_unique<engine::Engine>(services);
    openShop();
    float interval = 1.f / 7.f;
    scene->scroll->velocity = engine::Vec2(0.f);
    // Page 4.4 is nearer to page 4, so the snap goes backwards here, while the test at sixty
    // frames goes forwards.
    scene->scroll->setHorizontalNormalizedPosition(4.4f * interval);
    step();
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 4.f * interval, 1e-5f);
}

TEST_F(ShopScreen, TheArrowsTurnOnePageAtATime) {
    openShop();
    ASSERT_TRUE(tap("ShopCanvas/Next"));
    ASSERT_TRUE(tap("ShopCanvas/Next"));
    step(2);
    // Two presses in a row must add up to two pages, so the second one may not start again from
    // the first page.
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 2.f / 7.f, 1e-4f);
    ASSERT_TRUE(tap("ShopCanvas/Previous"));
    step(2);
    EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), 1.f / 7.f, 1e-4f);
}

/// What the shop shows of the page in view: its card, the model above and the dot below
/// all name the same skin.
class ShopAgreement : public ShopScreen {
protected:
    // A failed ASSERT leaves just this helper and the calling test goes on. The two range checks
    // come first because the index is used on `kSkins` right after them.
    void expectInView(const std::string& skin) {
        int index = scene->PageInView();
        ASSERT_GE(index, 0);
        ASSERT_LT(size_t(index), kSkins.size());
        EXPECT_EQ(kSkins[size_t(index)], skin) << "the card in view";
        EXPECT_NEAR(scene->scroll->horizontalNormalizedPosition(), float(index) / 7.f, 1e-4f)
            << "the page rests in the middle";
        EXPECT_EQ(previewsShown(), std::vector<std::string>{skin}) << "the model above";
        for (size_t i = 0; i < kSkins.size(); ++i)
            EXPECT_EQ(scene->dots[i]->activeSelf(), int(i) == index) << "dot " << i;
    }
};

TEST_F(ShopAgreement, TheShopOpensOnTheWornSkinsPage) {
    // Pages in the middle, where the pages used to jump to the nearer end of the row.
    for (const std::string worn : {"Bulldog", "Corgi", "Husky", "Kitty", "Panda"}) {
        SCOPED_TRACE(worn);
        // Bulldog is owned from the start, so it is not unlocked again. The shop is opened five
        // times in one engine, so a page left over from the last opening would show up as well.
        if (!shop().Owned(worn)) shop().Unlock(worn, true);
        shop().SetCurrentSkin(worn);
        openShop();
        expectInView(worn);
        EXPECT_TRUE(shown(page(worn) + "/Worn"));
    }
}

TEST_F(ShopAgreement, EveryRandomUnlockTurnsToTheNewSkin) {
    // Seven unlocks at 1500 to 10500 cost 42000, which this pays exactly.
    profile().Coins(1500 * (1 + 2 + 3 + 4 + 5 + 6 + 7));
    openShop();
    for (size_t n = 1; n < kSkins.size(); ++n) {
        ASSERT_TRUE(tap("ShopCanvas/Unlock"));
        // The last entry is the skin just won, as new ones are appended.
        const std::string won = shop().data.owned.back();
        SCOPED_TRACE(won);
        ASSERT_EQ(shop().data.owned.size(), n + 1);
        // Checked straight after the tap and again 30 frames later, because the snap could still
        // pull the pages away from a page that was right at first.
        expectInView(won);
        EXPECT_TRUE(shown(page(won) + "/Worn"));
        EXPECT_FALSE(shown(page(won) + "/Locked"));
        step(30);
        expectInView(won);  // and it stays there
    }
}

TEST_F(ShopAgreement, ASkinClaimedInTheRewardRoomIsThePageTheShopOpensOn) {
    Settings::isCCPA_GDPR(true);
    withAds();
    // Full progress is what the reward room needs to have a skin to give. The skin is claimed
    // there and not unlocked by hand, so the shop has to open on what the claim itself recorded.
    profile().SkinProgress(1.f);
    open("RewardSkin");
    ASSERT_TRUE(tap("RewardCanvas/Claim"));
    step(3);
    // Corgi is the first skin of the row that a fresh install does not own.
    ASSERT_EQ(shop().CurrentSkin(), "Corgi");
    openShop();
    expectInView("Corgi");
}

TEST_F(ShopAgreement, TurningThePagesShowsTheModelOfThePageInView) {
    shop().Unlock("Husky", true);
    openShop();
    expectInView("Husky");
    // Husky is page 3, so Next leads to Poodle on page 4 and two presses of Previous lead to
    // Dalmatian on page 2.
    ASSERT_TRUE(tap("ShopCanvas/Next"));
    step(2);
    expectInView("Poodle");
    ASSERT_TRUE(tap("ShopCanvas/Previous"));
    ASSERT_TRUE(tap("ShopCanvas/Previous"));
    step(2);
    expectInView("Dalmatian");
    // A swipe to the left brings a later page.
    drag({900.f, 790.f}, {300.f, 790.f}, 12);
    seconds(3.f);
    // How far the swipe carries is left open: it must pass page 2, and whichever page it rests on
    // must agree with the model and the dot.
    EXPECT_GT(scene->PageInView(), 2);
    expectInView(kSkins[size_t(scene->PageInView())]);
    EXPECT_EQ(shop().CurrentSkin(), "Husky") << "looking wears nothing";
    // Balance changes leave the page where it is.
    profile().Coins(900);
    step(2);
    // A new balance makes the shop refresh its price and button, which must not turn the pages
    // back to the worn skin.
    expectInView(kSkins[size_t(scene->PageInView())]);
}

using testing_support::contrast;

TEST_F(ShopScreen, TheUnlockButtonsTextReadsOnItsFaceWhetherTheBalancePaysOrNot) {
    openShop();
    engine::ui::Image& face = *scene->unlockButton->gameObject().getComponent<engine::ui::Image>();
    const std::string file = std::string(RUNNER_CONTENT_DIR) + "/" + face.sprite + ".png";
    int width = 0, height = 0, channels = 0;
    // Freed by the library's own function through the deleter. Asking for four channels makes each
    // pixel four bytes whatever the file holds, so `channels` is not used for the addressing
    // below.
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> picture(
        stbi_load(file.c_str(), &width, &height, &channels, 4), stbi_image_free);
    ASSERT_TRUE(picture) << file;
    // The camera's background is taken as the colour that shows through the face where it is not
    // opaque.
    const engine::Color backdrop = world().findObjectOfType<engine::Camera>()->backgroundColor;
    const engine::Vec2 screen = engine->input().screenSize();
    const auto button = engine::ui::screenRectOf(scene->unlockButton->gameObject(), screen);
    ASSERT_TRUE(button);

    // Every pixel of the face behind each text, as drawn at the face's two alphas.
    for (const char* label : {"ShopCanvas/Unlock/Label", "ShopCanvas/Unlock/Price/Amount"}) {
        SCOPED_TRACE(label);
        engine::GameObject* object = find(label);
        ASSERT_TRUE(object);
        const engine::Color ink = object->getComponent<engine::ui::Text>()->color;
        const auto rect = engine::ui::screenRectOf(*object, screen);
        ASSERT_TRUE(rect);
        for (float alpha : {0.5f, 1.f}) {
            // Contrast ratios end at 21, so the first pixel behind the text replaces this start
            // value.
            float worst = 100.f;
            for (int py = 0; py < height; ++py)
                for (int px = 0; px < width; ++px) {
                    // Maps the centre of a picture pixel onto the button, over which the face is
                    // stretched. Picture rows count from the top and screen heights from the
                    // bottom, so the row is turned over: in a picture 100 high, row 0 lands at
                    // 99.5 of 100.
                    engine::Vec2 at = button->min + (engine::Vec2(px + 0.5f, height - py - 0.5f) /
                                                     engine::Vec2(width, height)) *
                                                        button->size();
                    if (!rect->contains(at)) continue;
                    const unsigned char* p = picture.get() + (size_t(py) * width + px) * 4;
                    // The picture's own alpha times that of the face. An opaque pixel on a face at
                    // 0.5 is thus half its colour and half backdrop, which is why the paler face
                    // needs its own check.
                    float a = p[3] / 255.f * alpha;
                    engine::Color drawn{p[0] / 255.f * a + backdrop.r * (1.f - a),
                                        p[1] / 255.f * a + backdrop.g * (1.f - a),
                                        p[2] / 255.f * a + backdrop.b * (1.f - a)};
                    worst = std::min(worst, contrast(ink, drawn));
                }
            // 4.5 to 1 is the ratio WCAG asks of normal-sized text at level AA. The worst pixel
            // has to reach it, not the average.
            EXPECT_GE(worst, 4.5f) << "face at alpha " << alpha;
        }
    }
}

TEST_F(ShopScreen, ThePriceStandsBesideItsGemNotOverIt) {
    openShop();
    const engine::Vec2 screen = engine->input().screenSize();
    auto gem = engine::ui::screenRectOf(*find("ShopCanvas/Unlock/Price/Icon"), screen);
    auto price = engine::ui::screenRectOf(*find("ShopCanvas/Unlock/Price/Amount"), screen);
    ASSERT_TRUE(gem && price);
    // The gem is a square turned by 45 degrees: its corners reach half its diagonal out.
    float gemRight = gem->center().x + gem->size().x * std::sqrt(0.5f);
    // The gem's rectangle is measured unturned, so its own right edge would be too far in. A gem
    // 40 wide reaches 28.3 from its centre, not 20.
    EXPECT_GE(price->min.x, gemRight) << "the price is written from its left edge";
    EXPECT_LT(price->min.x - gemRight, gem->size().x) << "and right beside the gem";
    EXPECT_NEAR(price->center().y, gem->center().y, 1.f);
}

class ShopNotice : public RoomsTest {};

TEST_F(ShopNotice, TheBadgeShowsWhileASkinWaitsToBeWorn) {
    open("Home");
    EXPECT_FALSE(shown("HomeCanvas/Shop/Notice"));
    // Unlocked with `false`, the skin is owned but not worn, which is the state the badge stands
    // for. Home is opened again after each change, so the test asks for the right badge on opening
    // and not for a live update.
    shop().Unlock("Panda", false);
    open("Home");
    EXPECT_TRUE(shown("HomeCanvas/Shop/Notice"));
    shop().SetCurrentSkin("Panda");
    open("Home");
    EXPECT_FALSE(shown("HomeCanvas/Shop/Notice"));
}

TEST_F(ShopScreen, ARewardedVideoPaysFiveHundredGems) {
    // The video must be ready before the shop opens, as the button is expected to be usable
    // straight away.
    withAds();
    profile().Coins(1200);
    openShop();
    EXPECT_TRUE(scene->getCoinButton->interactable);
    EXPECT_FLOAT_EQ(unlockAlpha(), 0.5f);
    ASSERT_TRUE(tap("ShopCanvas/GetCoin"));
    step(2);
    // 1200 and 500 make 1700, which passes the first price of 1500, so the face must turn opaque
    // without the shop being opened again.
    EXPECT_EQ(profile().Coins(), 1700);
    EXPECT_FLOAT_EQ(unlockAlpha(), 1.f) << "the balance now pays for an unlock";

    // A video that was shown but skipped pays nothing, so the balance stays at 1700.
    platform.videoAds.answer = engine::AdResult::Skipped;
    ASSERT_TRUE(tap("ShopCanvas/GetCoin"));
    step(2);
    EXPECT_EQ(profile().Coins(), 1700);
}

}  // namespace
