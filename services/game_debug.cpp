/*
 * Averages the real frame time on each frame, shown or not, and draws it with two level buttons
 * while `debug` is set. A button changes the profile's level, marks the profile for saving and
 * reloads the gameplay scene.
 */
#include "services/game_debug.h"

#include "meta/profile.h"
#include "meta/scene_master.h"

#include <fmt/format.h>

ENGINE_REGISTER_COMPONENT(GameDebug, "GameDebug");

void GameDebug::onFrame() {
    // Moves a tenth of the way to the newest value: from 0, steady 20 ms frames give 2 ms, then
    // 3.8 ms.
    deltaTime += (engine::time().unscaledDeltaTime() - deltaTime) * 0.1f;
}

void GameDebug::onGui(engine::ImmediateGui& gui) {
    if (!debug) return;
    engine::Vec2 screen = gui.screenSize();
    float w = screen.x, h = screen.y;
    // Two percent of the height, rounded down: 1080 gives 21.
    int size = int(h) * 2 / 100;
    float fps = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
    gui.label({0.f, 0.f, w, float(size)},
              fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.f, fps), size,
              {0.f, 0.f, 0.5f, 1.f});
    if (gui.button({w - 150.f, h - 70.f, 150.f, 70.f}, "Next", 50)) SkipLevels(1);
    if (gui.button({0.f, h - 70.f, 150.f, 70.f}, "Prev", 50)) SkipLevels(-1);
}

void GameDebug::SkipLevels(int by) {
    Profile* profile = Profile::Instance();
    if (!profile) return;
    profile->data.level += by;
    profile->needSave = true;
    SceneMaster::Instance()->ReloadScene(SceneID::Gameplay);
}
