/*
 * Shows one prize chest by switching its child objects on and off. SetData fills the hidden prize
 * part and leaves the chest closed; Open then swaps the closed part for the skin or the gems, so
 * SetData has to run first. Both choose the side by whether the stored model reference resolves,
 * not by the item id.
 */
#include "meta/chest_item_view.h"

#include "meta/shop_manager.h"

ENGINE_REGISTER_COMPONENT(ChestItemView, "ChestItemView");

namespace {
enum Part { kSpecial, kClosed, kGems, kItem };

void show(engine::GameObject* o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

// A missing child comes back as null, which show() ignores, so a chest laid out with fewer parts
// still works.
engine::GameObject* ChestItemView::part(int index) const {
    engine::Transform* t = transform().child(index);
    return t ? &t->gameObject() : nullptr;
}

engine::GameObject* ChestItemView::partChild(int index, int child) const {
    engine::GameObject* p = part(index);
    engine::Transform* t = p ? p->transform().child(child) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void ChestItemView::SetData(ChestItemData _data, bool isSpecial) {
    data = std::move(_data);
    show(part(kSpecial), isSpecial);
    show(part(kClosed), true);
    show(part(kGems), false);
    show(part(kItem), false);
    if (engine::GameObject* model = data.itemPreview.get()) {
        if (engine::GameObject* slot = partChild(kItem, 0)) {
            engine::Transform& t = model->transform();
            t.setParent(&slot->transform(), false);
            // Reset after the move, so the model sits at the slot's origin whatever local values
            // it had under its former parent.
            t.setLocalPosition(engine::Vec3(0.f));
            t.setLocalScale(engine::Vec3(1.f));
            t.setLocalRotation(engine::identityRotation());
        }
        engine::GameObject* pictureObject = partChild(kItem, 1);
        auto* picture = pictureObject ? pictureObject->getComponent<engine::ui::Image>() : nullptr;
        ShopManager* shop = ShopManager::Instance();
        std::string path = shop ? shop->GetSkinPreview(data.itemId) : std::string();
        // Without a .png at the preview path the picture keeps the sprite it already has.
        if (picture && !path.empty() && engine::resources().exists(path, ".png"))
            picture->sprite = path;
    } else if (engine::GameObject* label = partChild(kGems, 0)) {
        if (auto* text = label->getComponent<engine::ui::Text>())
            text->text = std::to_string(data.gem);
    }
}

void ChestItemView::Open() {
    show(part(kClosed), false);
    bool model = data.itemPreview.get() != nullptr;
    show(part(kItem), model);
    show(part(kGems), !model);
}
