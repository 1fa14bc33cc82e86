/*
 * Opens the Home scene at a chosen level and checks when the rating prompt appears, which stars
 * light up and what sending does. The tests tap the real widgets by path, then read the outcome
 * from the scene, the toast, the opened links and a flag in the store. That flag carries the
 * answer from one opening of the scene to the next.
 */
#include "meta/rate.h"

#include "meta/profile.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/widget_path.h"
#include "support/engine_fixture.h"

using testing_support::EngineTest;

namespace {

constexpr const char* kCard = "RatePrompt/Content/Card/";

/// The home screen, where the prompt lives, opened at a level.
class RatePrompt : public EngineTest {
protected:
    // The store is attached before the base SetUp runs, so that the set-up already works with it.
    void SetUp() override {
        platform.setStore(&store);
        EngineTest::SetUp();
    }
    // The level must be set before the scene loads, because the prompt is judged as the scene
    // opens. The two frames let it settle.
    void openAt(int level) {
        Profile::Instance()->Level(level);
        world().loadScene("Home");
        step(2);
    }
    bool shown() { return find("RatePrompt/Content") != nullptr; }
    engine::GameObject* find(const std::string& path) {
        return platform::headless::findObjectByPath(world(), path);
    }
    // Returns zero-based indices although the widgets are numbered from 1, so four lit stars read
    // as 0, 1, 2, 3.
    std::vector<int> lit() {
        std::vector<int> out;
        for (int i = 0; i < 5; ++i)
            if (find(kCard + std::string("Stars/Star") + std::to_string(i + 1) + "/Lit"))
                out.push_back(i);
        return out;
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void star(int n) { ASSERT_TRUE(tap(kCard + std::string("Stars/Star") + std::to_string(n))); }
    void send() { ASSERT_TRUE(tap(kCard + std::string("Send"))); }
    std::string toast() {
        const std::string* t = engine->toasts().current();
        return t ? *t : "";
    }
    platform::SqliteStore store;
};

}  // namespace

TEST_F(RatePrompt, ShowsOnLevelEightOfAnInstallThatHasNotRated) {
    struct Case {
        int level;
        int stored;  // -1: no key
        bool shown;
    };
    // The level must be exactly 8, and a stored 1 is what silences the prompt: 0 and -5 still show
    // it, so a test for non-zero would be wrong.
    const Case cases[] = {{8, -1, true}, {7, -1, false}, {9, -1, false},
                          {8, 0, true},  {8, 1, false},  {8, -5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", stored " << c.stored);
        if (c.stored == -1)
            store.deleteKey(Rate::RATE_SHOWED_KEY);
        else
            store.setInt(Rate::RATE_SHOWED_KEY, c.stored);
        openAt(c.level);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_TRUE(lit().empty());
    }
}

TEST_F(RatePrompt, SendingWithoutAStarThanksAndNeverAsksAgain) {
    openAt(8);
    send();
    EXPECT_EQ(toast(), "Thank for rating!");
    EXPECT_FALSE(shown());
    EXPECT_EQ(store.getInt(Rate::RATE_SHOWED_KEY, -1), 1);
    EXPECT_TRUE(platform.links.opened.empty());
    // Reopening at the same level leaves the stored flag as the one thing that can hold the prompt
    // back.
    openAt(8);
    EXPECT_FALSE(shown());
}

TEST_F(RatePrompt, FourStarsOpenTheStorePageOfTheApp) {
    openAt(8);
    star(4);
    EXPECT_EQ(lit(), (std::vector<int>{0, 1, 2, 3}));
    send();
    EXPECT_EQ(platform.links.opened,
              std::vector<std::string>{"https://store.wealthrun.example/apps/details?id="
                                       "com.wealthrun.game"});
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(store.getInt(Rate::RATE_SHOWED_KEY, -1), 1);
    openAt(8);
    EXPECT_FALSE(shown());
}

TEST_F(RatePrompt, TheLastStarPressedCountsAndLightsOnlyUpToItself) {
    openAt(8);
    star(5);
    EXPECT_EQ(lit(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Lowers the rating from 5 to 2. Sending then thanks the player and opens no link, so the last
    // press decides, not the highest.
    star(2);
    EXPECT_EQ(lit(), (std::vector<int>{0, 1}));
    send();
    EXPECT_EQ(toast(), "Thank for rating!");
    EXPECT_TRUE(platform.links.opened.empty());
}

TEST_F(RatePrompt, WithoutAStorePagePrefixNoLinkIsOpened) {
    engine->app().setSetting(Rate::kStorePagePrefixSetting, "");
    openAt(8);
    star(5);
    send();
    EXPECT_TRUE(platform.links.opened.empty());
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "storePagePrefix"), 1);
    // The prompt counts as answered even though no page could be opened.
    EXPECT_EQ(store.getInt(Rate::RATE_SHOWED_KEY, -1), 1);
}
