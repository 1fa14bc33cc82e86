#pragma once
// One page of the shop: a skin's picture and whether it is owned, locked or worn.

#include "engine/ui/widgets.h"

#include <functional>
#include <string>

class ShopItemView : public engine::Component {
public:
    engine::Ref<engine::GameObject> ownedObject;
    engine::Ref<engine::GameObject> lockedObject;
    engine::Ref<engine::GameObject> selectedObject;
    engine::Ref<engine::ui::Image> icon;
    /// The skin's name.
    std::string Id;
    std::function<void(const std::string&)> OnSelect;

    void Init(const std::string& _id);
    void Refresh();
    bool IsOwned() const;
    bool IsSelected() const;
    /// An owned page is worn at once; a locked one does nothing.
    void OnClick();
    /// Owns and wears this page's skin.
    void Unlock();

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

private:
    void Select();
};
