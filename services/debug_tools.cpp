/*
 * Instantiates the loaded "DebugTools" object in the world and marks the copy to survive scene
 * loads before handing it to the caller.
 */
#include "services/debug_tools.h"

#include "engine/engine.h"
#include "engine/log.h"

engine::GameObject* EnableDebugTools() {
    const engine::GameObject* tools = engine::resources().loadObject("DebugTools");
    if (!tools) {
        engine::log::error("The debug tools cannot be loaded");
        return nullptr;
    }
    engine::GameObject* made = engine::world().instantiate(*tools);
    engine::world().surviveLoads(made);
    return made;
}
