/*
 * Keeps one shop page in step with the shared skin record and turns clicks on it into changes of
 * that record. Init must run first, because it sets the name that the other calls look up. OnClick
 * and Unlock write through ShopManager and then call OnSelect, whose handler, set by ShopScene,
 * refreshes the pages.
 */
#include "meta/shop_item_view.h"

#include "meta/shop_manager.h"

ENGINE_REGISTER_COMPONENT(ShopItemView, "ShopItemView");

void ShopItemView::visitFields(engine::FieldVisitor& v) {
    v.field("ownedObject", ownedObject);
    v.field("lockedObject", lockedObject);
    v.field("selectedObject", selectedObject);
    v.field("icon", icon);
}

void ShopItemView::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OnClick", [this] { OnClick(); });
}

void ShopItemView::Init(const std::string& _id) {
    Id = _id;
    if (ShopManager* shop = ShopManager::Instance(); shop && icon) {
        std::string picture = shop->GetSkinPreview(Id);
        // A skin without a picture keeps the page's own.
        if (!picture.empty() && engine::resources().exists(picture, ".png")) icon->sprite = picture;
    }
    Refresh();
}

void ShopItemView::Refresh() {
    // The owned and locked objects are opposites, so one value drives both; without a ShopManager
    // the page counts as locked.
    bool owned = IsOwned();
    if (ownedObject) ownedObject->setActive(owned);
    if (lockedObject) lockedObject->setActive(!owned);
    if (selectedObject) selectedObject->setActive(IsSelected());
}

bool ShopItemView::IsOwned() const {
    ShopManager* shop = ShopManager::Instance();
    return shop && shop->Owned(Id);
}

bool ShopItemView::IsSelected() const {
    ShopManager* shop = ShopManager::Instance();
    return shop && Id == shop->CurrentSkin();
}

void ShopItemView::OnClick() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop || !IsOwned()) return;
    shop->SetCurrentSkin(Id);
    Select();
}

// Checks neither price nor ownership: ShopScene::UnlockRandom has done both before it calls this.
void ShopItemView::Unlock() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop) return;
    shop->Unlock(Id, true);
    shop->SetCurrentSkin(Id);
    Select();
}

void ShopItemView::Select() {
    // The handler may rebuild the screen; keep a copy of what it is told.
    if (auto handler = OnSelect) handler(Id);
}
