/*
 * Turns a level number into a resource path and loads it.
 */
#include "track/asset_manager.h"

#include "meta/profile.h"

ENGINE_REGISTER_COMPONENT(AssetManager, "AssetManager");

const engine::GameObject* AssetManager::GetLevel() {
    // Profile level 10 loads Level10, 11 loads Level1.
    return GetLevel(AssetNumber(Profile::Instance()->data.level));
}

const engine::GameObject* AssetManager::GetLevel(int level) {
    return engine::resources().loadObject("Levels/Level" + std::to_string(level));
}
