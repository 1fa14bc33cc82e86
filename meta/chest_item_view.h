#pragma once
// One chest of the chest room, a button. Its children, by position: 0 the marker of the
// chest that holds the best prize, 1 the closed chest, 2 the gems (child 0 carries their
// text), 3 the skin (child 0 is the slot that holds the skin's model, child 1 may show the
// skin's picture).

#include "engine/ui/widgets.h"

#include <string>

class ChestItemView : public engine::Component {
public:
    /// One prize: gems, or a skin when it has both a name and a model.
    struct ChestItemData {
        int gem = 0;
        std::string itemId;
        engine::Ref<engine::GameObject> itemPreview;

        bool IsSkin() const { return !itemId.empty() && itemPreview; }
    };

    ChestItemData data;

    /// Stores the prize and closes the chest again, the marker shown when `isSpecial`.
    void SetData(ChestItemData _data, bool isSpecial);
    /// Shows what the chest holds.
    void Open();

private:
    engine::GameObject* part(int index) const;
    engine::GameObject* partChild(int index, int child) const;
};
