/*
 * Switches a part's scenery to one theme and loads level assets by number.
 */
#include "track/environment.h"

#include "meta/profile.h"

ENGINE_REGISTER_COMPONENT(EnvironmentPart, "EnvironmentPart");
ENGINE_REGISTER_COMPONENT(AssetManager, "AssetManager");

void EnvironmentPart::ActiveTheme(EnvironmentTheme theme) {
    int variant = theme == EnvironmentTheme::Water ? 3 : static_cast<int>(theme);
    for (size_t i = 0; i < themes.size(); ++i)
        if (engine::GameObject* o = themes[i].get()) o->setActive(static_cast<int>(i) == variant);
}

const engine::GameObject* AssetManager::GetLevel() {
    // Level numbers wrap round the ten assets: level 10 gives (9 % 10) + 1 = 10, level 11 gives 1
    // again.
    return GetLevel(AssetNumber(Profile::Instance()->data.level));
}

const engine::GameObject* AssetManager::GetLevel(int level) {
    return engine::resources().loadObject("Levels/Level" + std::to_string(level));
}
