#pragma once
// The skin shop: one page per skin with the model of the page in view shown above them; wear
// an owned skin, unlock a random new one for gems, or earn gems with a rewarded video. The
// pages open on the worn skin and turn to every skin worn or unlocked.

#include "base/event_subscription.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "meta/scene_master.h"
#include "meta/shop_item_view.h"

#include <map>
#include <string>
#include <vector>

class ShopScene : public Scene {
public:
    /// The skin pages, in the order of the scene; found when the screen is shown.
    std::vector<engine::Ref<ShopItemView>> itemViews;
    /// Gems paid for one rewarded video.
    int rewardCoinAmount = 500;
    engine::Ref<engine::ui::Button> unlockButton;
    engine::Ref<engine::ui::Button> getCoinButton;
    engine::Ref<engine::ui::Text> priceText;
    /// Parent of the preview models.
    engine::Ref<engine::Transform> previewTransform;
    std::vector<std::string> playerSkins;
    std::map<std::string, engine::Ref<engine::GameObject>> previewModels;
    engine::Ref<engine::ui::ScrollRect> scroll;
    /// Page indicator dots.
    std::vector<engine::Ref<engine::GameObject>> dots;
    /// The left and right arrows.
    std::vector<engine::Ref<engine::GameObject>> navs;
    float pageWidth = 1080.f;
    float contentWidth = 0.f;
    /// Normalised distance between two pages.
    float interval = 0.f;
    int pageCount = 1;
    /// The snap waits until the scroll is at most this fast.
    float snapVelocity = 50.f;
    /// Snap rate per second.
    float snapForce = 50.f;

    /// Refreshes the pages and turns to the worn one.
    void OnItemSelected(const std::string& id);
    /// Shows the preview model of `id` alone.
    void ShowPreview(const std::string& id);
    /// The page nearest the scroll's position.
    int PageInView() const;
    /// Puts page `index` in view at rest, with its dot and its preview.
    void TurnToPage(int index);
    /// Unlocks a random skin not owned yet, when the balance pays for it.
    void UnlockRandom();
    /// Pays `rewardCoinAmount` gems for a rewarded video.
    void GetCoin();
    void Close();
    void RefreshUI();
    void InitScroll();
    /// The arrows: one page to either side.
    void PreviousPage() { ScrollByPages(-1); }
    void NextPage() { ScrollByPages(1); }

    bool IsPressed() const;
    bool WasReleased() const;

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;
    void onFrame() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void Show();
    void OnCoinChange(GameEvent, engine::Component* sender, const EventParam& param);
    void ScrollByPages(int pages);
    void MakePreviews();
    void TurnToWornPage();
    /// Dots and arrows for the scroll at `position`; the preview follows a new page in view.
    void ShowPage(float position);

    int pageShown_ = -1;
    EventSubscription coinChange_;
};
