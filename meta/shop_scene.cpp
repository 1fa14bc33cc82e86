/*
 * Runs a paged shop screen whose page i, skin name i and scroll position i stand for the same
 * skin. Enabling it collects the pages and names, builds one preview model per skin, measures the
 * scroll and turns to the worn skin. After that onFrame pulls a slow scroll onto the nearest page,
 * and ShowPage turns a scroll position into dots, arrows and preview. The scroll steps share
 * pageCount and interval, which InitScroll has to set first. Buying goes through ShopManager and
 * Profile, and a coin event redraws the price and button.
 */
#include "meta/shop_scene.h"

#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "meta/skin_preview.h"
#include "services/ads.h"
#include "services/rewarded_video_button.h"
#include "services/utils.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(ShopScene, "ShopScene");

namespace {
constexpr float kShopLoadingTime = 1.5f;
}  // namespace

void ShopScene::visitFields(engine::FieldVisitor& v) {
    v.field("rewardCoinAmount", rewardCoinAmount);
    v.field("unlockButton", unlockButton);
    v.field("getCoinButton", getCoinButton);
    v.field("priceText", priceText);
    v.field("previewTransform", previewTransform);
    v.field("scroll", scroll);
    v.field("dots", dots);
    v.field("navs", navs);
    v.field("pageWidth", pageWidth);
    v.field("snapVelocity", snapVelocity);
    v.field("snapForce", snapForce);
}

void ShopScene::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("UnlockRandom", [this] { UnlockRandom(); });
    v.handler("GetCoin", [this] { GetCoin(); });
    v.handler("Close", [this] { Close(); });
    v.handler("PreviousPage", [this] { PreviousPage(); });
    v.handler("NextPage", [this] { NextPage(); });
}

void ShopScene::onEnable() {
    Show();
}

// Show subscribes afresh at each enable, so the subscription is dropped here and a hidden shop
// does not redraw on coin events.
void ShopScene::onDisable() {
    coinChange_.reset();
}

void ShopScene::Show() {
    itemViews.clear();
    for (ShopItemView* page : gameObject().getComponentsInChildren<ShopItemView>())
        itemViews.emplace_back(page);
    ShopManager* shop = ShopManager::Instance();
    playerSkins.clear();
    playerSkins.reserve(9);
    if (shop && shop->Data()) playerSkins = shop->Data()->skinList;

    MakePreviews();

    // Page i is skin i, also when an earlier skin has no model to show.
    size_t pages = std::min(itemViews.size(), playerSkins.size());
    for (size_t i = 0; i < pages; ++i) {
        ShopItemView* page = itemViews[i].get();
        if (!page) continue;
        page->Init(playerSkins[i]);
        // The handler tests this Ref on each call; a bare this would dangle if a page called after
        // the scene was gone.
        engine::Ref<ShopScene> self(this);
        page->OnSelect = [self](const std::string& id) {
            if (self) self->OnItemSelected(id);
        };
        if (shop && page->Id == shop->CurrentSkin()) ShowPreview(page->Id);
    }

    if (priceText) priceText->text = std::to_string(ShopManager::UNLOCK_RANDOM_PRICE());
    // Says why while no video can be shown.
    RewardedVideoButton::Of(getCoinButton.get());
    RefreshUI();
    // Has to come before TurnToWornPage, which computes its position from the interval and
    // pageCount set here.
    InitScroll();
    // Matches no page, so the next ShowPage sets the preview even for the page shown last time;
    // MakePreviews has just replaced the models.
    pageShown_ = -1;
    TurnToWornPage();
    coinChange_ =
        EventSubscription::Listen<&ShopScene::OnCoinChange>(GameEvent::OnCoinChange, this);
}

void ShopScene::MakePreviews() {
    engine::Transform* parent = previewTransform.get();
    if (!parent) return;
    // Shown again: the models of the last showing go first.
    for (auto& [name, model] : previewModels)
        if (model) engine::world().destroy(model.get());
    previewModels.clear();
    // The same bound as in Show: names beyond the last page get no model, and pages beyond the
    // last name are left alone.
    size_t count = std::min(itemViews.size(), playerSkins.size());
    for (size_t i = 0; i < count; ++i)
        if (engine::GameObject* model = MakeSkinPreview(playerSkins[i], *parent))
            previewModels[playerSkins[i]] = model;
    kestrum::Utils::SetLayerRecursively(&parent->gameObject(), kUILayer);
}

// Hides all models before showing one. A skin without a model has no entry in the map, so its id
// leaves nothing visible.
void ShopScene::ShowPreview(const std::string& id) {
    for (auto& [name, model] : previewModels)
        if (model) model->setActive(false);
    auto it = previewModels.find(id);
    if (it != previewModels.end() && it->second) it->second->setActive(true);
}

// The pages refresh first because TurnToWornPage asks them which one is selected. The preview is
// set here directly, since ShowPage skips it when the page is already in view.
void ShopScene::OnItemSelected(const std::string& id) {
    ShopManager* shop = ShopManager::Instance();
    for (auto& page : itemViews)
        if (page) page->Refresh();
    for (auto& page : itemViews)
        if (page && shop && page->Id == shop->CurrentSkin()) ShowPreview(id);
    TurnToWornPage();
}

// Takes the first selected page; with none selected the scroll stays where it is.
void ShopScene::TurnToWornPage() {
    for (size_t i = 0; i < itemViews.size(); ++i)
        if (itemViews[i] && itemViews[i]->IsSelected()) {
            TurnToPage(static_cast<int>(i));
            return;
        }
}

// Divides the position by the page distance and rounds. With five pages the interval is 0.25, so
// 0.6 gives 2.4 and page 2. The clamp covers a scroll pulled past its ends: -0.2 gives -1, then
// page 0.
int ShopScene::PageInView() const {
    const engine::ui::ScrollRect* view = scroll.get();
    if (!view || pageCount < 2) return 0;
    float page = engine::roundHalfEven(view->horizontalNormalizedPosition() / interval);
    return std::clamp(static_cast<int>(page), 0, pageCount - 1);
}

void ShopScene::TurnToPage(int index) {
    engine::ui::ScrollRect* view = scroll.get();
    if (!view) return;
    float position = pageCount < 2 ? 0.f : static_cast<float>(index) * interval;
    // Leftover speed would carry the scroll off the page just set.
    view->velocity = engine::Vec2(0.f);
    view->setHorizontalNormalizedPosition(position);
    ShowPage(position);
}

// Undoes index * interval: with five pages, position 0.5 gives index 2. pageShown_ keeps the
// preview from being switched again on each frame of the snap.
void ShopScene::ShowPage(float position) {
    int index = static_cast<int>(engine::roundHalfEven(static_cast<float>(pageCount - 1) * position));
    for (size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) dots[i]->setActive(static_cast<int>(i) == index);
    // One page step, 1 / (n - 1), is larger than this edge, so at rest only the outer pages lose
    // an arrow. With five pages the edge is 0.2: page 1 at 0.25 shows both arrows, page 4 at 1
    // hides the right one.
    float edge = 1.f / static_cast<float>(pageCount);
    if (navs.size() > 0 && navs[0]) navs[0]->setActive(position > edge);
    if (navs.size() > 1 && navs[1]) navs[1]->setActive(position < 1.f - edge);
    // The model above the pages is the one of the page in view.
    if (index == pageShown_ || index < 0 || size_t(index) >= itemViews.size()) return;
    pageShown_ = index;
    if (const ShopItemView* page = itemViews[size_t(index)].get()) ShowPreview(page->Id);
}

void ShopScene::OnCoinChange(GameEvent, engine::Component*, const EventParam&) {
    RefreshUI();
}

// A balance below the price only dims the picture to half alpha; the button can still be pressed,
// and UnlockRandom checks the balance itself.
void ShopScene::RefreshUI() {
    Profile* profile = Profile::Instance();
    int price = ShopManager::UNLOCK_RANDOM_PRICE();
    if (engine::ui::Button* unlock = unlockButton.get())
        if (auto* picture = unlock->gameObject().getComponent<engine::ui::Image>())
            picture->color = {1.f, 1.f, 1.f, profile && profile->Coins() < price ? 0.5f : 1.f};
    if (priceText) priceText->text = std::to_string(price);
}

// Draws from the names the shop reports as not owned and leaves before paying when there are none.
// Payment sits inside the page match, so a drawn skin without a page costs nothing. The refresh
// comes last to show the state after both payment and unlock.
void ShopScene::UnlockRandom() {
    ShopManager* shop = ShopManager::Instance();
    Profile* profile = Profile::Instance();
    if (!shop || !profile || profile->Coins() < ShopManager::UNLOCK_RANDOM_PRICE()) return;
    std::vector<std::string> candidates;
    for (const auto& skin : playerSkins)
        if (!shop->Owned(skin)) candidates.push_back(skin);
    if (candidates.empty()) return;
    const std::string skin = candidates[static_cast<size_t>(
        engine::random().range(0, static_cast<int>(candidates.size())))];
    for (auto& page : itemViews) {
        if (!page || page->Id != skin) continue;
        // The price of the collection before it grows; one page pays once.
        profile->Coins(profile->Coins() - ShopManager::UNLOCK_RANDOM_PRICE());
        page->Unlock();
        break;
    }
    RefreshUI();
}

void ShopScene::GetCoin() {
    if (!AdManager::Instance) return;
    // Copied so that the callback needs nothing of this scene, which may be gone when the video
    // ends; the profile is looked up again then too.
    int amount = rewardCoinAmount;
    AdManager::Instance->ShowRewardedVideoAd([amount](bool rewarded) {
        if (!rewarded) return;
        if (Profile* profile = Profile::Instance()) profile->Coins(profile->Coins() + amount);
    });
}

void ShopScene::Close() {
    SceneMaster* master = SceneMaster::Instance();
    master->ShowLoading(kShopLoadingTime, true);
    master->OpenScene(std::string("Gameplay"));
}

void ShopScene::InitScroll() {
    engine::ui::ScrollRect* view = scroll.get();
    if (!view) return;
    // Nothing listens for the value itself; the snap reads the position every frame.
    view->onValueChanged.addListener([](float) {});
    contentWidth = view->contentWidth();
    engine::ui::UIRect* content = view->content.get();
    // Counts the children of the content, while ShowPage uses the same index into itemViews, so
    // the content needs one child per page in the same order.
    pageCount = content ? content->transform().childCount() : 0;
    // Five pages lie four steps apart, giving 0.25. One page divides by zero, which is why the
    // users of interval test pageCount < 2 first.
    interval = 1.f / static_cast<float>(pageCount - 1);
}

bool ShopScene::IsPressed() const {
    return engine::input().pointerHeld();
}

bool ShopScene::WasReleased() const {
    return engine::input().pointerReleased();
}

void ShopScene::onFrame() {
    engine::ui::ScrollRect* view = scroll.get();
    if (!view || IsPressed()) return;
    // A fast flick runs on freely until it has slowed down to snapVelocity.
    if (glm::length(view->velocity) > snapVelocity) return;
    if (WasReleased()) view->velocity = engine::Vec2(0.f);
    // One page has nowhere to snap to.
    if (pageCount < 2) return;
    float p = view->horizontalNormalizedPosition();
    float page = engine::roundHalfEven(p / interval);
    // The clamp keeps a long frame from overshooting. With a snapForce of 50, a frame of 1/60 s
    // covers about 0.83 of the remaining way, so 0.30 moves to about 0.258 on its way to 0.25;
    // from 0.02 s on it lands at once.
    float rate = engine::clamp01(snapForce * engine::time().deltaTime());
    float position = p + (page * interval - p) * rate;
    view->setHorizontalNormalizedPosition(position);
    ShowPage(position);
}

// Steps from the nearest page and stops at the ends: one page left of page 0 stays at 0. Dots,
// arrows and preview follow in onFrame, which calls ShowPage once the pointer is up.
void ShopScene::ScrollByPages(int pages) {
    engine::ui::ScrollRect* view = scroll.get();
    if (!view || pageCount < 2) return;
    float page = engine::roundHalfEven(view->horizontalNormalizedPosition() / interval);
    float target = std::clamp(page + static_cast<float>(pages), 0.f,
                              static_cast<float>(pageCount - 1));
    view->velocity = engine::Vec2(0.f);
    view->setHorizontalNormalizedPosition(target * interval);
}
