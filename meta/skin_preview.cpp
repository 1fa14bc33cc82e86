#include "meta/skin_preview.h"

#include "meta/shop_manager.h"
#include "services/utils.h"

engine::GameObject* MakeSkinPreview(const std::string& skinName, engine::Transform& parent) {
    ShopManager* shop = ShopManager::Instance();
    const engine::GameObject* model = shop ? shop->GetSkinModel(skinName) : nullptr;
    if (!model) return nullptr;
    engine::GameObject* copy = engine::world().instantiate(*model, &parent);
    copy->setName(skinName);
    kestrum::Utils::SetLayerRecursively(copy, kUILayer);
    return copy;
}
