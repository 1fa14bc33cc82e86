#include "meta/scene_master.h"

ENGINE_REGISTER_COMPONENT(SceneMaster, "SceneMaster");
ENGINE_REGISTER_COMPONENT(Scene, "Scene");

void SceneMaster::OpenScene(SceneID scene) {
    engine::world().loadSceneAsync(engine::enumName(scene), engine::LoadMode::Additive);
}

void SceneMaster::OpenScene(const std::string& SceneName) {
    engine::world().loadScene(SceneName, engine::LoadMode::Single);
}

void SceneMaster::CloseScene(SceneID scene) {
    std::string name = engine::enumName(scene);
    engine::World& w = engine::world();
    for (int i = 0; i < w.sceneCount(); ++i)
        if (w.sceneAt(i).name() == name) w.unloadSceneAsync(w.sceneAt(i));
}

void SceneMaster::ReloadScene(SceneID scene) {
    engine::world().loadSceneAsync(engine::enumName(scene), engine::LoadMode::Single);
}
