/*
 * Switches a part's scenery variants by list index; null entries are skipped but still hold their
 * place.
 */
#include "track/environment.h"

ENGINE_REGISTER_COMPONENT(EnvironmentPart, "EnvironmentPart");

void EnvironmentPart::ActiveTheme(EnvironmentTheme theme) {
    int variant = theme == EnvironmentTheme::Water ? 3 : static_cast<int>(theme);
    for (size_t i = 0; i < themes.size(); ++i)
        if (engine::GameObject* o = themes[i].get()) o->setActive(static_cast<int>(i) == variant);
}
