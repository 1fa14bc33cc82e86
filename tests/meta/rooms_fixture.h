#pragma once
// The game's own shop, reward-skin and chest room scenes on the shipped content, over an
// in-memory store kept across the test's engines.

#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/widget_path.h"
#include "support/engine_fixture.h"

#include <string>

namespace testing_support {

class RoomsTest : public EngineTest {
protected:
    void SetUp() override {
        platform.setStore(&store);
        EngineTest::SetUp();
    }

    /// Loads the scene in single mode, as the game opens these rooms, and lets it start.
    void open(const std::string& scene) {
        world().loadScene(scene);
        step(2);
    }
    engine::GameObject* find(const std::string& path) {
        return platform::headless::findObjectByPath(world(), path);
    }
    /// Whether the object at `path` is shown (found among active objects only).
    bool shown(const std::string& path) { return find(path) != nullptr; }
    bool loaded(const std::string& scene) { return world().findScene(scene) != nullptr; }
    void seconds(float s) { step(static_cast<int>(s * 60.f + 0.5f)); }

    Profile& profile() { return *Profile::Instance(); }
    ShopManager& shop() { return *ShopManager::Instance(); }
    /// The shop record as stored.
    ShopSave saved() {
        ShopSave s;
        ShopSave::FromJson(store.getString(ShopManager::SAVE_NAME, ""), s);
        return s;
    }

    platform::SqliteStore store;
};

}  // namespace testing_support
