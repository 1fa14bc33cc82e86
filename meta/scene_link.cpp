/*
 * Hands the configured name to the scene master's string overload, which replaces the loaded
 * scenes.
 */
#include "meta/scene_link.h"

#include "meta/scene_master.h"

ENGINE_REGISTER_COMPONENT(SceneLink, "SceneLink");

void SceneLink::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("Open", [this] { Open(); });
}

void SceneLink::Open() {
    SceneMaster::Instance()->OpenScene(sceneName);
}
