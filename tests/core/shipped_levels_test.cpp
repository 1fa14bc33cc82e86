// The ten levels the game ships: what they hold, how long they run, and how they play with
// and without steering.

#include "app/bot_input.h"
#include "harness/bot/level_reading.h"
#include "harness/bot/skill_profile.h"
#include "harness/run_session.h"
#include "elements/element.h"
#include "support/run_fixture.h"
#include "track/environment.h"
#include "track/environment_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

// What one run left behind, in a form two runs can be compared by. The sounds are names in the
// order they were played, without frame numbers, so the same sounds at other moments count as
// equal.
struct LevelOutcome {
    std::string result;
    int gems = 0, wealth = 0, multiplier = 0;
    std::vector<std::string> sounds;
};

// Runs against the shipped content instead of levels written by the fixture. Some tests play whole
// runs through Play, others read the level resources or lay out a copy of a level without running
// it.
class ShippedLevels : public testing_support::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        start(RUNNER_CONTENT_DIR);
    }
    // Plays one level from a fresh engine to its end. The seed goes to both the engine and the
    // bot, so the same arguments describe the same run. Without steering there is no input script
    // at all, and the character runs straight on.
    LevelOutcome Play(int level, bool steer, const bot::SkillProfile& player = bot::FlawlessPlayer(),
                      uint64_t seed = engine::EngineOptions{}.seed) {
        // The old engine is torn down before the new one is built on the same platform services.
        // The options start from defaults, so content root and seed are set again, and consent has
        // to be given again since no run starts without it.
        engine.reset();
        engine::EngineOptions options;
        options.contentRoot = RUNNER_CONTENT_DIR;
        options.seed = seed;
        engine = std::make_unique<engine::Engine>(platform.services(), options);
        setConsent(true);
        bot::RunBot bot(player, seed);
        platform.input.script = steer ? botInput(bot) : nullptr;
        // The platform outlives the engines and its list of sounds keeps growing over several
        // calls. Remembering its size here lets the loop below copy only this run's sounds.
        const size_t heard = platform.audio.played.size();
        RunSummary s = RunSession(level, 300.f).play();
        LevelOutcome o{s.result, s.earnedGem, s.wealth, s.multiplier, {}};
        for (size_t i = heard; i < platform.audio.played.size(); ++i)
            o.sounds.push_back(platform.audio.played[i].name);
        // The script works with the local bot, so it is taken off the platform before the bot goes
        // out of scope.
        platform.input.script = nullptr;
        return o;
    }
    // Gives the loaded resource itself, as const. Tests that call Init, which lays out the parts,
    // do so on an instantiated copy.
    const engine::GameObject& Asset(const std::string& path) {
        const engine::GameObject* o = engine->resources().loadObject(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    /// Kinds of element and other components in a resource.
    std::set<std::string> Kinds(const std::string& path) {
        std::set<std::string> kinds;
        Asset(path).walk([&](engine::GameObject& o) {
            for (const auto& c : o.components()) kinds.emplace(c->typeName());
            return true;
        });
        return kinds;
    }
};

TEST_F(ShippedLevels, TheBotWinsEachAndTheOutcomesDifferFromLevelToLevel) {
    // A set drops duplicates, so ten entries mean ten distinct outcomes. Multipliers and wealth
    // are also collected alone, because the tuples could differ in their sounds only.
    std::set<std::tuple<int, int, int, std::vector<std::string>>> outcomes;
    std::set<int> multipliers, wealth;
    for (int level = 1; level <= 10; ++level) {
        LevelOutcome o = Play(level, true);
        EXPECT_EQ(o.result, "win") << "level " << level;
        outcomes.emplace(o.gems, o.wealth, o.multiplier, o.sounds);
        multipliers.insert(o.multiplier);
        wealth.insert(o.wealth);
    }
    EXPECT_EQ(outcomes.size(), 10u);
    EXPECT_GT(multipliers.size(), 1u);
    EXPECT_GT(wealth.size(), 1u);
}

TEST_F(ShippedLevels, FromLevelThreeOnAnUnsteeredRunIsLost) {
    // The first two keep their deadly blocks beside the middle of the road; from the third
    // on one stands where a runner who does not steer goes, whatever the finish line.
    for (uint64_t seed : {1u, 2u, 3u})
        for (int level = 1; level <= 10; ++level)
            EXPECT_EQ(Play(level, false, bot::FlawlessPlayer(), seed).result, level < 3 ? "win" : "lose")
                << "level " << level << ", seed " << seed;
}

// Level 11 is the bonus level. Unlike the flawless default, this player is looked up by name, and
// four seeds over eleven levels make 44 runs, each of which has to be won.
TEST_F(ShippedLevels, AnExpertWinsEveryLevelAndTheBonusLevelOnSeveralSeeds) {
    const bot::SkillProfile& expert = *bot::FindSkillProfile("expert");
    for (uint64_t seed : {1u, 2u, 3u, 4u})
        for (int level = 1; level <= 11; ++level)
            EXPECT_EQ(Play(level, true, expert, seed).result, "win") << "level " << level << ", seed " << seed;
}

TEST_F(ShippedLevels, EachMeetsItsFirstCostlyAndFirstDeadlyElementAtItsOwnDistance) {
    // Runners of different levels who do not steer must not all stop at the same moment: no
    // two levels put their first harm of a kind within five units of each other.
    std::map<std::string, std::vector<std::pair<float, int>>> first;  // kind -> (distance, level)
    for (int level = 1; level <= 11; ++level) {
        const std::string asset = level == 11 ? "Levels/Bonus1" : fmt::format("Levels/Level{}", level);
        engine::GameObject* copy = world().instantiate(Asset(asset));
        Level* l = copy->getComponent<Level>();
        l->Init(0);
        std::map<std::string, float> nearest;
        // Distance from the start of the level to the start of the current part. With a first part
        // of 50 units, an element 12 units into the second one lies at 62.
        float start = 0.f;
        for (LevelPart* part : l->levelParts) {
            for (const Element* e : part->gameObject().getComponentsInChildren<Element>(true)) {
                // Elements without a worth, and those that are neither harmful nor deadly, are
                // left out of the comparison.
                auto worth = bot::WorthOf(*e);
                if (!worth || (worth->kind != bot::ThingKind::Harm && worth->kind != bot::ThingKind::Deadly))
                    continue;
                const std::string kind = worth->kind == bot::ThingKind::Deadly ? "deadly" : "costly";
                const float at = start + e->LocalPosition();
                // The count check must come first: nearest[kind] on a missing kind would insert 0,
                // and no real distance could then be smaller.
                if (!nearest.count(kind) || at < nearest[kind]) nearest[kind] = at;
            }
            // Added only after the part's elements are measured, since their positions count from
            // the part's own start.
            start += part->Length();
        }
        // A level adds at most one distance per kind, and none for a kind it does not have.
        for (const auto& [kind, at] : nearest) first[kind].emplace_back(at, level);
        world().destroy(copy);
        step();
    }
    // Every level has something that kills; on the bonus level only shrinking away loses.
    EXPECT_EQ(first["deadly"].size(), 10u);
    for (auto& [kind, found] : first) {
        // Once sorted by distance, comparing neighbours is enough: if each gap is at least 5, any
        // two levels are at least 5 apart. Distances 40, 46 and 52 pass, 40 and 44 do not.
        std::sort(found.begin(), found.end());
        for (size_t i = 1; i < found.size(); ++i)
            EXPECT_GE(found[i].first - found[i - 1].first, 5.f)
                << kind << ": levels " << found[i - 1].second << " and " << found[i].second;
    }
}

TEST_F(ShippedLevels, BetweenThemTheyUseEveryElementKind) {
    std::set<std::string> used;
    // Counts what the resources contain, not what a run meets. The bonus level is left out, so a
    // kind used only there would fail. Names must match typeName exactly, including their odd
    // spelling and case.
    for (int level = 1; level <= 10; ++level) used.merge(Kinds(fmt::format("Levels/Level{}", level)));
    for (int k = 0; k < 3; ++k) used.merge(Kinds(fmt::format("FinishLine_{}", k)));
    for (const char* kind :
         {"RvJump", "MaterialObstacle", "BoxObstacle", "CubeObstacle", "BreakObstacle",
          "SimpleObstacle", "PatrolObstacle", "SpinObstacle", "Kicker", "Springs", "SpeedUp",
          "KeyElement", "CoinElement", "healthyFoodElement", "FastFoodElement",
          "SlideCoinsTogller", "BlockElement", "BonusCoinElement", "WinTrigger", "GroupPath",
          "GroupPath2", "AirLine", "FinishLine", "FinishLinePlus"})
        EXPECT_TRUE(used.count(kind)) << kind;
}

TEST_F(ShippedLevels, TheFirstLevelsTeachOneNewKindAtATime) {
    // What a player meets: the elements, less the balloons and the groups that hold others.
    auto met = [&](int level) {
        std::set<std::string> kinds;
        for (const Element* e :
             Asset(fmt::format("Levels/Level{}", level)).getComponentsInChildren<Element>(true))
            kinds.emplace(e->typeName());
        for (const char* quiet : {"BonusCoinElement", "GroupElement", "BlockElement"}) kinds.erase(quiet);
        return kinds;
    };
    std::set<std::string> known;
    // The first level teaches coins and steering round a deadly block.
    const std::vector<std::set<std::string>> expected = {
        {"CoinElement", "SimpleObstacle"}, {"healthyFoodElement"}, {"FastFoodElement"}, {"Kicker"}};
    // Each level may repeat what earlier ones showed but must add exactly the expected kinds. If
    // level 3 holds coins, blocks, healthy food and fast food, the first three are known and only
    // FastFoodElement is fresh. Adding none, or a second new kind, fails.
    for (int level = 1; level <= 4; ++level) {
        std::set<std::string> fresh;
        for (const std::string& k : met(level))
            if (!known.count(k)) fresh.insert(k);
        EXPECT_EQ(fresh, expected[size_t(level - 1)]) << "level " << level;
        // merge moves the entries out of fresh, so it has to follow the comparison.
        known.merge(fresh);
    }
}

TEST_F(ShippedLevels, EachHasItsThemeFogAndCameraAndEveryThemeIsUsed) {
    std::set<EnvironmentTheme> themes;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        const engine::GameObject& root = Asset(fmt::format("Levels/Level{}", level));
        const Level* l = root.getComponent<Level>();
        // Asserts rather than expects, because the pointer is used right after; the same goes for
        // the settings and the variants below.
        ASSERT_TRUE(l);
        themes.insert(l->theme);
        EXPECT_GT(l->HealthyFoodPoints, 0);
        const auto* settings = root.getComponent<EnvironmentSettings>();
        ASSERT_TRUE(settings);
        EXPECT_TRUE(settings->fog);
        EXPECT_LT(settings->fogStart, settings->fogEnd);
        EXPECT_TRUE(settings->overrideCanmeraSettings);
        EXPECT_TRUE(root.getComponentInChildren<engine::Camera>(true));
        // Every part's scenery has a real variant for each place of the four.
        for (const EnvironmentPart* e : root.getComponentsInChildren<EnvironmentPart>(true)) {
            // Five themes are in use but a part has four variants. NoSceneryStandsOnTheRoad picks
            // the variant by the theme's number, capped at index 3.
            ASSERT_EQ(e->themes.size(), 4u);
            for (const auto& v : e->themes) {
                ASSERT_TRUE(v);
                EXPECT_GT(v->children().size(), 0u) << v->name();
            }
        }
    }
    EXPECT_EQ(themes.size(), 5u);
}

TEST_F(ShippedLevels, EachRunsHalfAMinuteToAMinuteAndTheyGetFaster) {
    float speed = 0.f;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        engine::GameObject* copy = world().instantiate(Asset(fmt::format("Levels/Level{}", level)));
        Level* l = copy->getComponent<Level>();
        l->Init(0);
        // The level's own parts at their speeds (the finish line comes on top).
        float seconds = 0.f;
        for (LevelPart* part : l->levelParts)
            if (part->typeName() != "FinishLine") seconds += part->Length() / part->speed;
        EXPECT_GE(seconds, 30.f);
        EXPECT_LE(seconds, 60.f);
        // Only the first part's speed is compared, and equal speeds pass, so a level may match the
        // one before but not be slower. The first level is compared with 0.
        EXPECT_GE(l->levelParts.front()->speed, speed);
        speed = l->levelParts.front()->speed;
        world().destroy(copy);
        step();
    }
}

TEST_F(ShippedLevels, NoSceneryStandsOnTheRoad) {
    std::vector<std::string> assets = {"Levels/Bonus1"};
    for (int level = 1; level <= 10; ++level) assets.push_back(fmt::format("Levels/Level{}", level));
    for (const std::string& asset : assets) {
        SCOPED_TRACE(asset);
        engine::GameObject* copy = world().instantiate(Asset(asset));
        Level* l = copy->getComponent<Level>();
        l->Init(0);
        // Points along the middle of the road about one unit apart. GetPointAtTime takes a
        // fraction of the part, so a 10-unit part is sampled at 0, 0.1 and so on up to 1.
        std::vector<engine::Vec3> road;
        for (LevelPart* part : l->levelParts)
            for (float d = 0.f; d <= part->Length(); d += 1.f)
                road.push_back(part->GetPointAtTime(d / part->Length()));
        int checked = 0;
        for (const EnvironmentPart* e : copy->getComponentsInChildren<EnvironmentPart>(true)) {
            // The variant that the level's theme shows. Themes numbered above 3 use the last of
            // the four, which keeps the index in range.
            const engine::GameObject* shown = e->themes.at(std::min<size_t>(size_t(l->theme), 3)).get();
            for (const auto& piece : shown->children()) {
                // These lie under the road by design, so their distance to it says nothing.
                if (piece->name() == "Ground" || piece->name() == "Sea") continue;
                const engine::Vec3 at = piece->transform().position();
                const engine::Vec3 size = piece->transform().lossyScale();
                // Treats the piece as a circle as wide as its longer horizontal side. A piece
                // scaled 4 by 2 has half = 2: centred 6 units from the road's middle it leaves 4
                // and passes, at 5 units it leaves 3 and fails.
                const float half = 0.5f * std::max(size.x, size.z);
                // Heights are set to 0 on both sides, so only the distance on the ground counts
                // and a tall piece gains nothing from its raised centre.
                float nearest = 1e9f;
                for (const engine::Vec3& r : road)
                    nearest = std::min(nearest, glm::distance(engine::Vec3(at.x, 0.f, at.z),
                                                              engine::Vec3(r.x, 0.f, r.z)));
                // The road is 6 wide; leave room beside it.
                EXPECT_GT(nearest - half, 3.5f) << piece->name() << " of " << e->gameObject().parent()->name();
                ++checked;
            }
        }
        // Without this a level whose scenery had no pieces to measure would pass unnoticed.
        EXPECT_GT(checked, 20);
        world().destroy(copy);
        step();
    }
}

}  // namespace
