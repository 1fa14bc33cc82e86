/*
 * Works out which level numbers are bonus levels and which asset each one plays, and swaps the
 * runner's body for the blob. WearBlobBody checks all it needs before it changes the runner, then
 * hides her look, puts the copy under her head, sets the blob up and tells it how many hits to
 * make room for. That number comes from HarmfulHits, which reads the obstacles as they stand, so
 * the level's elements must have had their Init by then.
 */
#include "elements/bonus_level.h"

#include "core/character.h"
#include "elements/blob.h"
#include "elements/box_obstacles.h"
#include "elements/collectibles.h"
#include "elements/obstacles.h"
#include "elements/player_behavior_controller.h"
#include "elements/player_contact.h"
#include "engine/log.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(BonusLevel, "BonusLevel");

bool BonusLevel::IsBonusLevel(int level) {
    // The period is 11, ten regular levels and the bonus level itself. Level 0 would also pass the
    // remainder test, hence the check for a positive level.
    return level > 0 && level % (regularLevelsBetween + 1) == 0;
}

const engine::GameObject* BonusLevel::AssetFor(int level) {
    if (!IsBonusLevel(level)) return nullptr;
    // Level 11 gives turn 0 and level 22 turn 1. The remainder wraps the turn over the assets
    // there are, and the 1 added makes the names start at Bonus1.
    const int turn = level / (regularLevelsBetween + 1) - 1;
    const std::string path = "Levels/Bonus" + std::to_string(turn % bonusLevelCount + 1);
    const engine::GameObject* asset = engine::resources().loadObject(path);
    if (!asset) engine::log::warn("There is no bonus level '{}': level {} is played", path, level);
    return asset;
}

Blob* BonusLevel::WearBlobBody(Character& character) {
    const engine::GameObject* model = blobCharacter.get();
    engine::GameObject* head = character.Head();
    // Finding a Blob in the model here is what lets the copy's Blob be used below without a check.
    if (!model || !model->getComponentInChildren<Blob>(true) || !head) {
        engine::log::error("Bonus level '{}' has no blob character to wear", gameObject().name());
        return nullptr;
    }
    // The runner's own body: her look (the meter's animated model) and her contact shapes.
    PlayerBehaviorController* wealth = character.playerBehaviorController.get();
    engine::Animator* look = wealth ? wealth->anim.get() : nullptr;
    // The look is hidden only if it sits below the head and is not the head itself: hiding the
    // head would hide the blob copy put under it as well.
    if (look && look->transform().isChildOf(head->transform()) && &look->gameObject() != head)
        look->gameObject().setActive(false);
    // This runs before the copy is made, so contact shapes that come with the blob are not
    // switched off here.
    for (OnPlayerHit* relay : character.gameObject().getComponentsInChildren<OnPlayerHit>(true)) {
        std::vector<engine::Collider*> shapes;
        relay->gameObject().getComponents(shapes);
        for (engine::Collider* shape : shapes) shape->setEnabled(false);
    }

    engine::GameObject* copy = engine::world().instantiate(*model, &head->transform());
    copy->transform().setLocalPosition(engine::Vec3(0.f));
    copy->transform().setLocalRotation(engine::identityRotation());
    Blob* blob = copy->getComponentInChildren<Blob>(true);
    blob->Init();
    blob->MakeRoomForHits(HarmfulHits());
    return blob;
}

size_t BonusLevel::HarmfulHits() const {
    size_t hits = 0;
    for (const Element* e : gameObject().getComponentsInChildren<Element>(true)) {
        // Columns of height 3, 0 and 2 add 5 hits. A column's height is 0 until BoxObstacle::Init
        // has set it.
        if (const auto* box = dynamic_cast<const BoxObstacle*>(e)) {
            // One hit for every box standing.
            for (const auto& column : box->columns)
                if (column) hits += static_cast<size_t>(std::max(column->Height(), 0));
        } else if (const auto* row = dynamic_cast<const CubeObstacle*>(e)) {
            // Values 2, -1 and 1 add 3 hits; without the lower bound of 0 a negative value would
            // turn into a huge unsigned count.
            for (int value : row->values) hits += static_cast<size_t>(std::max(value, 0));
        } else if (dynamic_cast<const MaterialObstacle*>(e) || dynamic_cast<const BreakObstacle*>(e) ||
                   dynamic_cast<const FastFoodElement*>(e)) {
            ++hits;
        }
    }
    return hits;
}
