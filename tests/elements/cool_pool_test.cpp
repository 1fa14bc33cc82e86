/*
 * Checks the pool of reusable objects at two scales. The first tests call it directly by tag:
 * filling, spawning, giving back at once or after a delay, and clearing. The soak test then plays
 * 200 runs over a road of pickups and compares the number of objects under the pool after each, so
 * that any growth from run to run shows.
 */
#include "elements/cool_pool.h"
#include "harness/run_session.h"
#include "elements/element_run.h"

#include <fmt/format.h>

namespace {

using element_testing::ElementRun;
using element_testing::Prefab;

class Pool : public testing_support::EngineTest {
protected:
    CoolPool& pool() { return *CoolPool::Instance(); }
    // Made on first use and kept for the test, so that repeated fillings of a tag get the same
    // template.
    engine::GameObject* templ() {
        if (!template_) template_ = make("Spark");
        return template_;
    }
    size_t pooled(const std::string& tag) { return pool().pooledDict[tag].size(); }

private:
    engine::GameObject* template_ = nullptr;
};

TEST_F(Pool, ThreeSpawnsFromAPoolOfTwoMakeAThirdAndAnotherInitKeepsThemAll) {
    pool().Init("fx", *templ(), 2);
    ASSERT_EQ(pooled("fx"), 2u);
    for (const auto& o : pool().pooledDict["fx"]) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->parent(), &pool().gameObject());
    }
    engine::GameObject* a = pool().Spawn("fx");
    engine::GameObject* b = pool().Spawn("fx");
    engine::GameObject* c = pool().Spawn("fx");
    EXPECT_TRUE(a && b && c && a != b && b != c && a != c);
    EXPECT_TRUE(c->activeSelf());
    // Objects in use stay in the tag's list, so the count is 3 although all three are out.
    EXPECT_EQ(pooled("fx"), 3u);
    pool().Despawn("fx", b, 0.f);
    EXPECT_EQ(pool().Spawn("fx"), b);  // reused before a new one is made

    // Asking for 1 when there are 3 does not shrink the pool, but it does hide the objects still
    // in use.
    pool().Init("fx", *templ(), 1);
    EXPECT_EQ(pooled("fx"), 3u);
    for (const auto& o : pool().pooledDict["fx"]) EXPECT_FALSE(o->activeSelf());
}

TEST_F(Pool, ADelayedDespawnHidesOnlyWhatStillExists) {
    pool().Init("fx", *templ(), 2);
    engine::GameObject* kept = pool().Spawn("fx");
    engine::GameObject* doomed = pool().Spawn("fx");
    pool().Despawn("fx", kept, 0.5f);
    pool().Despawn("fx", doomed, 0.5f);
    // Destroyed while its delayed return is pending: the return must pass over it and still hide
    // the other.
    world().destroy(doomed);
    // The delay of 0.5 s is 30 frames. After 29 the object is still shown, and two more carry it
    // past the end.
    step(29);
    EXPECT_TRUE(kept->activeSelf());
    step(2);
    EXPECT_FALSE(kept->activeSelf());
    pool().Init("fx", *templ(), 1);  // drops the destroyed entry
    EXPECT_EQ(pooled("fx"), 1u);
}

TEST_F(Pool, UnknownTagsAndAClearedPoolGiveNothing) {
    EXPECT_EQ(pool().Spawn("none"), nullptr);
    pool().Init("empty", *templ(), 0);
    // A tag filled with no objects gives none, whereas the pool of two above grew when it ran out.
    EXPECT_EQ(pool().Spawn("empty"), nullptr);
    pool().Init("fx", *templ(), 2);
    engine::GameObject* shown = pool().Spawn("fx");
    // Returning an object under a tag it does not belong to leaves it shown.
    pool().Despawn("other", shown, 0.f);
    EXPECT_TRUE(shown->activeSelf());
    pool().Clear();
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(shown->parent(), &pool().gameObject());  // kept, unreferenced
    EXPECT_EQ(pool().Spawn("fx"), nullptr);
}

/// Levels full of pickups, run one after the other on the shipped finish lines.
class PoolSoak : public ElementRun {
protected:
    void SetUp() override {
        ElementRun::SetUp();
        const std::filesystem::path real = RUNNER_CONTENT_DIR;
        for (int k = 0; k < 3; ++k) {
            const std::string name = fmt::format("FinishLine_{}.json", k);
            std::filesystem::copy(real / name, content.root() / name,
                                  std::filesystem::copy_options::overwrite_existing);
        }
        std::vector<std::string> pickups;
        // The kinds repeat every four: 12 coins, 6 keys and 6 foods. They lie from 10 to 10 + 2.5
        // * 23 = 67.5, within the road's 80.
        for (int i = 0; i < 24; ++i) {
            const char* kinds[] = {"Coin", "Coin", "Key", "HealthyFood"};
            const char* types[] = {"CoinElement", "CoinElement", "KeyElement",
                                   "healthyFoodElement"};
            pickups.push_back(Prefab(fmt::format("Elements/{}", kinds[i % 4]), types[i % 4],
                                     10.f + 2.5f * static_cast<float>(i)));
        }
        writeRoad(1, 80, pickups);
    }
    size_t underPool() { return CoolPool::Instance()->gameObject().children().size(); }
};

TEST_F(PoolSoak, TwoHundredRunsKeepTheObjectsUnderThePoolConstant) {
    std::vector<size_t> counts;
    RunSummary first;
    for (int run = 0; run < 200; ++run) {
        // The number of balloon pops depends on the finish line, so a different line in some run
        // would change the count without any leak.
        engine->random().setSeed(7);  // the same finish line every time
        RunSession session(1, 120.f);
        RunSummary summary = session.play();
        if (run == 0) first = summary;
        counts.push_back(underPool());
    }
    EXPECT_EQ(first.result, "win");
    // 12 sparkles of coins, 6 of keys, and the pop of every balloon reached.
    EXPECT_EQ(counts.front(), 12u + 6u + static_cast<size_t>(first.multiplier - 1));
    // Every run must end with the count of the first, which means that later runs add nothing
    // lasting under the pool.
    EXPECT_EQ(std::count(counts.begin(), counts.end(), counts.front()), 200);
}

}  // namespace
