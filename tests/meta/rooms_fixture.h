#pragma once
// The game's own shop, reward-skin and chest room scenes on the shipped content, over an
// in-memory store kept across the test's engines.

#include "meta/profile.h"
#include "meta/shop_manager.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/widget_path.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <string>

namespace testing_support {

class RoomsTest : public EngineTest {
protected:
    static constexpr const char* kConfigUrl = "http://config.test/ads.json";
    static constexpr const char* kRewarded = "Rewarded_Android";

    void SetUp() override {
        platform.setStore(&store);
        EngineTest::SetUp();
    }

    /// The game's ad manager, as the boot scene makes it, with rewarded videos ready and the
    /// remote configuration asking for an interstitial at every opportunity.
    void withAds() {
        engine->app().setSetting("adConfigUrl", kConfigUrl);
        platform.http.answer(kConfigUrl, R"({"frequency":1})");
        const engine::GameObject* boot = engine->resources().loadScene("Main");
        ASSERT_TRUE(boot);
        const engine::Transform* manager = boot->transform().find("AdManager");
        ASSERT_TRUE(manager);
        world().instantiate(manager->gameObject());
        platform.videoAds.setReady(kRewarded, true);
        platform.videoAds.setReady(platform::headless::ScriptedVideoAds::kDefaultPlacement, true);
        step(3);
    }
    /// Interstitials shown so far.
    long interstitials() {
        return std::count(platform.videoAds.shown.begin(), platform.videoAds.shown.end(),
                          platform::headless::ScriptedVideoAds::kDefaultPlacement);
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
