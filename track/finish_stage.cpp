/*
 * Chooses the building's look from the runner's wealth each time the stage is enabled. The wealth
 * status has to be settled by then, because later changes show only at the next enabling.
 */
#include "track/finish_stage.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "elements/player_behavior_controller.h"

ENGINE_REGISTER_COMPONENT(FinishStage, "FinishStage");

void FinishStage::PreloadMaterials() {
    // The results are dropped here; the calls are made for the loading alone.
    if (Hrenderer) Hrenderer->sharedMaterials();
    for (const std::string& path : houseMaterial) engine::loadMaterial(path);
}

void FinishStage::onEnable() {
    Gameplay* game = Gameplay::Instance;
    if (!game || !game->character || !game->character->playerBehaviorController) return;
    int index = 0;
    switch (game->character->playerBehaviorController->welthStatus) {
        case welthStatus::Poor:
        case welthStatus::BelowNormal:
            index = 0;
            break;
        case welthStatus::Normal:
        case welthStatus::BelewRich:
            index = 1;
            break;
        case welthStatus::Rich:
        case welthStatus::Business:
        case welthStatus::Bling:
            index = 2;
            break;
    }
    // A list too short for the chosen index leaves the building's current material in place.
    if (Hrenderer && size_t(index) < houseMaterial.size())
        Hrenderer->setSharedMaterial(engine::loadMaterial(houseMaterial[size_t(index)]));
}
