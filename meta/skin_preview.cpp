/*
 * Copies a skin's model into the scene and moves whole object trees to one layer.
 */
#include "meta/skin_preview.h"

#include "meta/shop_manager.h"

void SetLayerRecursively(engine::GameObject* object, int layer) {
    if (!object) return;
    object->walk([layer](engine::GameObject& o) {
        o.setLayer(layer);
        return true;
    });
}

engine::GameObject* MakeSkinPreview(const std::string& skinName, engine::Transform& parent) {
    ShopManager* shop = ShopManager::Instance();
    const engine::GameObject* model = shop ? shop->GetSkinModel(skinName) : nullptr;
    if (!model) return nullptr;
    // The loaded model is const, so the name and layer are set on the copy.
    engine::GameObject* copy = engine::world().instantiate(*model, &parent);
    copy->setName(skinName);
    SetLayerRecursively(copy, kUILayer);
    return copy;
}
