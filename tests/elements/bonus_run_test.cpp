/*
 * Plays runs on bonus levels, where the runner wears a blob made of parts that can be knocked off,
 * and checks its size and parts along with points, sounds, pools and the outcome. The fixture
 * writes a level as JSON into the test's content, so a test has to write its roads before it loads
 * or plays. Most tests then run to a distance along the road and read the blob, the elements and
 * the game state. Others call contact or size methods directly, to fix the exact case. The later
 * ones cover level numbering, the run summary and pool counts over many runs.
 */
#include "app/bot_input.h"
#include "harness/run_session.h"
#include "elements/blob.h"
#include "elements/blob_elements.h"
#include "elements/bonus_coin_element.h"
#include "elements/bonus_level.h"
#include "elements/cool_pool.h"
#include "elements/element_run.h"
#include "elements/player_contact.h"
#include "support/vector_expect.h"

#include <fmt/format.h>

namespace {

using element_testing::ElementRun;
using element_testing::Prefab;
using Sounds = std::vector<std::pair<std::string, float>>;

/// A harmful pin of fast food, small enough to touch only what is at (x, y) across the road.
std::string Pin(const std::string& name, float position, float x, float y) {
    // Doubled braces are literal braces to fmt; the single pairs take name, position, x and y in
    // that order. The position along the road belongs to the element, while x and y move only its
    // child shape. The box is 0.1 wide and high, and an arm and a leg on one side lie 0.6 - 0.22 =
    // 0.38 apart across the road, so one pin can single out one limb.
    return fmt::format(
        R"({{"name": "{}", "components": [{{"type": "FastFoodElement", "position": {}, "amount": 10}}],
        "children": [{{"name": "Shape", "layer": 10, "position": [{}, {}, 0],
                      "components": [{{"type": "BoxCollider", "size": [0.1, 0.1, 0.5]}}]}}]}})",
        name, position, x, y);
}

// Where the parts of the shipped blob are, across the road and up, at size 1.
constexpr float kArmX = 0.6f, kArmY = 0.85f, kLegX = 0.22f, kLegY = 0.22f;

/// Runs on bonus levels written by the test, with the shipped blob character.
class BonusRun : public ElementRun {
protected:
    // The base set-up comes first because the copy goes into the content folder it provides. The
    // levels written below name "Blob/Blob" as their character, which is found through this copy.
    void SetUp() override {
        ElementRun::SetUp();
        const std::filesystem::path real = RUNNER_CONTENT_DIR;
        std::filesystem::copy(real / "Blob", content.root() / "Blob",
                              std::filesystem::copy_options::recursive);
    }
    /// The resource at `path`: a bonus level of one straight road of `length`.
    void writeBonusRoad(const std::string& path, float length,
                        const std::vector<std::string>& elements) {
        // Each element is a complete JSON object, so joining them with commas gives the body of
        // the road's "children" array; with no elements the array is simply empty.
        std::string children;
        for (const std::string& e : elements) children += (children.empty() ? "" : ",") + e;
        // The caller picks the path: writing to "Levels/Level1" lets level number 1 load a bonus
        // level, so most tests need no bonus level number.
        content.write(path + ".json", fmt::format(R"({{"name": "Bonus", "components": [
                {{"type": "Level", "HealthyFoodPoints": 100}},
                {{"type": "BonusLevel", "blobCharacter": "Blob/Blob"}}],
            "children": [{{"name": "Road", "components": [{{"type": "GroupPath",
                "points": [[0, 0, 0], [0, 0, {}]]}}, {{"type": "MeshFilter"}}], "children": [{}]}}]}})",
                                                  length, children));
    }
    // Looked up afresh on each call, so it follows a newly loaded run. It is null on a regular
    // level, which means connected() may be called only while a blob is worn.
    Blob* blob() { return character().gameObject().getComponentInChildren<Blob>(); }
    bool lost() {
        return game()->stateManager.CurrentStateKey() == StateKey(Gameplay::GameState::Lose);
    }
    int connected() { return blob()->ConnectedParts(); }
};

TEST_F(BonusRun, TheRunnerWearsTheBlobInPlaceOfHerOwnBody) {
    writeBonusRoad("Levels/Level1", 200, {});
    loadRun(1);
    ASSERT_NE(blob(), nullptr);
    EXPECT_EQ(blob()->transform().parent(), &character().Head()->transform());
    EXPECT_EQ(blob()->muscles.size(), 6u);
    EXPECT_FALSE(wealth().anim->gameObject().activeSelf());  // her own look
    std::vector<engine::Collider*> own;
    character().Head()->getComponents(own);
    ASSERT_FALSE(own.empty());
    // Her own shapes on the head must be off while the blob is worn, so that contacts come through
    // the blob's parts.
    for (engine::Collider* shape : own) EXPECT_FALSE(shape->enabled());
    // The parts are on the player's layer, where the finish trigger looks for her.
    for (const auto& [type, part] : blob()->muscles) EXPECT_EQ(part->gameObject().layer(), 9);
}

TEST_F(BonusRun, AGateGrowsTheBlobOnceThoughSeveralPartsTouchIt) {
    writeBonusRoad("Levels/Level1", 200,
                   {Prefab("Elements/GateElement", "GateElement", 20, "Gate")});
    play();
    runTo(25);
    auto& gate = *find("Gate")->getComponent<GateElement>();
    // One growth takes size 1 to 1.2. If a second part's touch counted too, the size would go past
    // that and the sound would be played twice.
    EXPECT_NEAR(blob()->Size(), 1.2f, 1e-5f);
    EXPECT_FALSE(gate.blobModel->activeSelf());
    EXPECT_FALSE(gate.maceModel->activeSelf());
    EXPECT_FALSE(gate.hitCollider->enabled());
    EXPECT_EQ(sounds(), (Sounds{{"DM-CGS-32", 1.f}}));
    EXPECT_EQ(connected(), 6);
    // Size() holds the new value at once, while the transform is checked only after 25 more steps,
    // when the visible scale has caught up.
    step(25);
    testing_support::expectNear(blob()->transform().localScale(), engine::Vec3(1.2f));
}

TEST_F(BonusRun, AGateShowingItsMaceShrinksTheBlob) {
    writeBonusRoad("Levels/Level1", 200,
                   {Prefab("Elements/GateElement", "GateElement", 20, "Gate")});
    play();
    auto& gate = *find("Gate")->getComponent<GateElement>();
    // Which model is active decides what the gate does, so swapping the two before she arrives
    // turns growth into harm: 1 - 0.2 = 0.8.
    gate.blobModel->setActive(false);
    gate.maceModel->setActive(true);
    runTo(25);
    EXPECT_NEAR(blob()->Size(), 0.8f, 1e-5f);
    EXPECT_FALSE(gate.maceModel->activeSelf());
    EXPECT_EQ(sounds(), (Sounds{{"hit-01", 1.f}}));
    EXPECT_FALSE(lost());
}

TEST_F(BonusRun, HarmKnocksOffThePartThatTookItAndABlobPickupPutsItBack) {
    writeBonusRoad("Levels/Level1", 200,
                   {Pin("Burger", 20, -kArmX, kArmY),
                    Prefab("Elements/BlobElement", "BlobElement", 40, "Drop"),
                    Prefab("Elements/BlobElement", "BlobElement", 60, "Drop2")});
    play();
    runTo(25);
    EXPECT_FALSE(blob()->Alive(BlobType::ArmLeft));
    EXPECT_EQ(connected(), 5);
    // She starts with 25 points and the pin costs 10, leaving 15. The first pickup brings her back
    // to 25 and restores the arm instead of growing the blob, so the size is still 1 afterwards.
    EXPECT_EQ(wealth().currentPoint, 15);
    runTo(45);
    EXPECT_TRUE(blob()->Alive(BlobType::ArmLeft));
    EXPECT_EQ(wealth().currentPoint, 25);
    EXPECT_FLOAT_EQ(blob()->Size(), 1.f);
    runTo(65);  // with every part there, a pickup makes the body grow
    EXPECT_NEAR(blob()->Size(), 1.1f, 1e-5f);
    EXPECT_EQ(sounds(), (Sounds{{"hit-01", 1.f}, {"DM-CGS-32", 0.8f}, {"DM-CGS-32", 0.8f}}));
}

// Splats stay on the road for the rest of the run and bursts show for five seconds: the pools
// hold one of each for every hit the level can deal from the start, so knocks in play take
// theirs from them and make none.
TEST_F(BonusRun, EveryKnockTakesItsSplatAndBurstFromThePoolsMadeAtSetUp) {
    writeBonusRoad("Levels/Level1", 200,
                   {Pin("Burger", 20, -kArmX, kArmY), Pin("Fries", 30, kArmX, kArmY),
                    Pin("Shake", 40, -kLegX, kLegY)});
    play();
    // These are references into the pools, so the sizes read after the run are the current ones
    // and not copies from the start.
    const auto& splats = CoolPool::Instance()->pooledDict.at(Blob::SPLAT_FX_TAG);
    const auto& bursts = CoolPool::Instance()->pooledDict.at(Blob::EXPLODE_FX_TAG);
    ASSERT_EQ(splats.size(), 3u);  // three fast foods, one hit each
    // The three come within the five seconds a burst shows: each has its own from the start.
    ASSERT_EQ(bursts.size(), 3u);
    // The addresses are noted before any knock. Comparing them afterwards shows that the same
    // splats were used, which an unchanged count alone would not prove.
    std::vector<engine::GameObject*> made;
    for (const auto& s : splats) made.push_back(s.get());
    runTo(45);
    EXPECT_EQ(connected(), 3);
    ASSERT_EQ(splats.size(), 3u);
    EXPECT_EQ(bursts.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(splats[i].get(), made[i]);
        EXPECT_TRUE(splats[i]->activeSelf()) << "splat " << i << " lies on the road";
    }
}

TEST_F(BonusRun, OnlyAConnectedPartPassesItsContactsOn) {
    writeBonusRoad("Levels/Level1", 200,
                   {Prefab("Elements/BlobElement", "BlobElement", 100, "Drop")});
    play();
    // The drop lies at 100, far ahead after a single step, so the only contacts it gets are the
    // ones passed in by hand below.
    step();
    engine::GameObject& drop = *find("Drop");
    engine::Collider& shape = *drop.getComponentInChildren<engine::Collider>();
    blob()->Disconnect(BlobType::ArmLeft);
    BlobMuscle& arm = *blob()->muscles.at(BlobType::ArmLeft);
    arm.onTriggerEnter(shape);
    EXPECT_TRUE(drop.activeSelf());
    EXPECT_EQ(wealth().currentPoint, 25);
    BlobMuscle& leg = *blob()->muscles.at(BlobType::LegLeft);
    // The same shape now reaches a part that is still connected: the drop is used up, 25 + 10
    // gives 35 points, and the missing arm returns.
    leg.onTriggerEnter(shape);
    EXPECT_FALSE(drop.activeSelf());
    EXPECT_EQ(wealth().currentPoint, 35);
    EXPECT_TRUE(arm.alive);  // the pickup put the arm back
}

TEST_F(BonusRun, ShrinkingBelowTheSmallestSizeLosesTheRunOnce) {
    writeBonusRoad("Levels/Level1", 400, {});
    play();
    step();
    Blob& b = *blob();
    b.BubbleMode();
    for (int i = 0; i < 3; ++i) b.Decrease(b.growSize);  // 0.9, 0.8, 0.7: not yet below
    EXPECT_FALSE(lost());
    EXPECT_TRUE(b.bubbleModel->activeSelf());
    // The fourth step takes the size from 0.7 to 0.6, below the limit, which ends the run,
    // disconnects the remaining parts and hides the bubble.
    b.Decrease(b.growSize);
    EXPECT_TRUE(lost());
    EXPECT_EQ(b.ConnectedParts(), 0);
    EXPECT_FALSE(b.bubbleModel->activeSelf());
    // Further shrinking and an explicit Dead() after the loss must change nothing: the event and
    // the animator's trigger are each counted once at the end.
    b.Decrease(b.growSize);
    b.Dead();
    step(60);
    auto events = engineEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "lose_1"), 1);
    EXPECT_EQ(std::count(wealth().anim->triggerHistory().begin(),
                         wealth().anim->triggerHistory().end(), "Lose"),
              1);
}

TEST_F(BonusRun, BlobPickupsAndGatesTakeTheBubblesLook) {
    writeBonusRoad("Levels/Level1", 200,
                   {Prefab("Elements/BlobElement", "BlobElement", 30, "Drop"),
                    Prefab("Elements/GateElement", "GateElement", 50, "Gate")});
    loadRun(1);
    auto bubble =
        blob()->bubbleModel->getComponentInChildren<engine::MeshRenderer>(true)->sharedMaterial();
    ASSERT_NE(bubble, nullptr);
    // The same material object is expected in all the places compared, not merely one that looks
    // alike.
    EXPECT_EQ(bubble, engine::loadMaterial("Materials/BlobBubble"));
    EXPECT_EQ(find("Drop")->getComponent<BlobElement>()->render->sharedMaterial(), bubble);
    EXPECT_EQ(find("Gate")->getComponent<GateElement>()->render->sharedMaterial(), bubble);
}

TEST_F(BonusRun, AGrownBlobReachesABalloonFromFartherAway) {
    writeBonusRoad("Levels/Level1", 200,
                   {Prefab("Elements/Balloon", "BonusCoinElement", 150, "Near"),
                    Prefab("Elements/Balloon", "BonusCoinElement", 160, "Far")});
    play();
    step();
    blob()->Increase(1.f);  // size 2: reach 3 from a unit above the feet
    engine::Transform& head = character().Head()->transform();
    // Puts the balloon's coin effect at a point given relative to the runner's head, then reports
    // the hit directly. The distance is thus exact and does not depend on where a step happens to
    // leave her.
    auto hitAt = [&](const char* name, engine::Vec3 local) {
        auto& balloon = *find(name)->getComponent<BonusCoinElement>();
        balloon.earnCoinFx->transform().setPosition(head.transformPoint(local));
        balloon.OnHit(blob()->muscles.at(BlobType::Body).get());
    };
    // 2.9 lies just within the reach of 3 and 3.1 just beyond it. The miss leaves XCount at 2 and
    // finishes the run.
    hitAt("Near", {0.f, 1.f, 2.9f});
    EXPECT_EQ(BonusCoinElement::XCount, 2);
    EXPECT_FALSE(game()->Finished());
    hitAt("Far", {0.f, 1.f, 3.1f});
    EXPECT_EQ(BonusCoinElement::XCount, 2);
    EXPECT_TRUE(game()->Finished());  // missed: the landing begins
}

TEST_F(BonusRun, TheBotSteersThroughAGrowingGateAndRoundAHarmfulOne) {
    std::string side = Prefab("Elements/GateElement", "GateElement", 30, "Grow");
    // Dropping the last brace reopens the object so that a "components" member can be added. This
    // relies on the text from Prefab ending in exactly that brace. The offset moves the growing
    // gate 2 units to one side, so the bot has to steer to reach it.
    side.pop_back();  // the closing brace
    side += R"(, "components": [{"type": "ElementOffset", "offset": [-2, 0, 0]}]})";
    writeBonusRoad("Levels/Level1", 120,
                   {side, Prefab("Elements/GateElement", "GateElement", 70, "Harm")});
    loadRun(1);
    auto& harm = *find("Harm")->getComponent<GateElement>();
    harm.blobModel->setActive(false);
    harm.maceModel->setActive(true);
    bot::RunBot bot;
    platform.input.script = botInput(bot);
    // The level is loaded separately from the start of play, so that the harmful gate and the
    // bot's input are in place before she moves.
    game()->Play();
    ASSERT_TRUE(stepUntil([&] { return !game()->IsPlaying(); }, 3000));
    EXPECT_EQ(game()->stateManager.CurrentStateKey(), StateKey(Gameplay::GameState::Win));
    // Exactly one growth: 1.2 means the first gate was taken and the second avoided. Missing both
    // would leave 1, and so would touching both, as 1.2 - 0.2.
    EXPECT_NEAR(blob()->Size(), 1.2f, 1e-5f);
    EXPECT_TRUE(harm.hitCollider->enabled());  // never touched
}

struct LevelNumberCase {
    int level;
    bool bonus;
};

class BonusLevelNumbers : public ::testing::TestWithParam<LevelNumberCase> {};

TEST_P(BonusLevelNumbers, EveryTenRegularLevelsAreFollowedByABonusLevel) {
    EXPECT_EQ(BonusLevel::IsBonusLevel(GetParam().level), GetParam().bonus);
}

// The cases sit around multiples of 11: 11, 22 and 110 are bonus levels, while 10, 12 and 21 are
// not. Zero and -11 divide evenly too but must be refused, so a remainder check alone is not
// enough.
INSTANTIATE_TEST_SUITE_P(Cases, BonusLevelNumbers,
                         ::testing::Values(LevelNumberCase{1, false}, LevelNumberCase{10, false},
                                           LevelNumberCase{11, true}, LevelNumberCase{12, false},
                                           LevelNumberCase{21, false}, LevelNumberCase{22, true},
                                           LevelNumberCase{110, true}, LevelNumberCase{0, false},
                                           LevelNumberCase{-11, false}));

TEST_F(BonusRun, LevelElevenPlaysTheBonusLevelAndTheLevelsAroundItTheirOwn) {
    writeBonusRoad("Levels/Bonus1", 200, {});
    writeRoad(1, 200, {});
    writeRoad(2, 200, {});
    loadRun(11);
    EXPECT_EQ(level()->gameObject().name(), "Bonus");
    EXPECT_NE(blob(), nullptr);
    loadRun(12);
    // The level after the bonus one goes by its own number to a regular road. The blob must be
    // gone and her own look back, so nothing of the bonus run carries over.
    EXPECT_EQ(level()->gameObject().name(), "Level2");
    EXPECT_EQ(blob(), nullptr);
    EXPECT_TRUE(wealth().anim->gameObject().activeSelf());
}

// A missing bonus asset is not fatal: number 11 falls back to a regular road, she keeps her own
// body, and the log names the path that was not found.
TEST_F(BonusRun, WithoutItsAssetABonusLevelNumberPlaysTheRegularLevel) {
    writeRoad(1, 200, {});
    loadRun(11);
    EXPECT_EQ(level()->gameObject().name(), "Level1");
    EXPECT_EQ(blob(), nullptr);
    EXPECT_TRUE(logs.contains("There is no bonus level 'Levels/Bonus1'"));
}

TEST_F(BonusRun, TheRunSummaryNamesTheBody) {
    writeBonusRoad("Levels/Level1", 60, {Prefab("Elements/GateElement", "GateElement", 30)});
    writeRoad(2, 60, {});
    RunSummary bonus = RunSession(1, 60.f).play();
    EXPECT_EQ(bonus.result, "win");
    EXPECT_EQ(bonus.body, "blob");
    EXPECT_NEAR(bonus.blobSize, 1.2f, 1e-5f);
    EXPECT_EQ(bonus.blobParts, 6);
    RunSummary regular = RunSession(2, 60.f).play();
    EXPECT_EQ(regular.result, "win");
    EXPECT_EQ(regular.body, "girl");
}

TEST_F(BonusRun, TwoHundredRunsWithBlobEffectsKeepTheObjectsUnderThePoolConstant) {
    // Three hits within five seconds (arms and a leg) and a gate.
    writeBonusRoad(
        "Levels/Level1", 120,
        {Pin("A", 20, -kArmX, kArmY), Pin("B", 40, kArmX, kArmY), Pin("C", 60, -kLegX, kLegY),
         Prefab("Elements/GateElement", "GateElement", 80)});
    writeRoad(2, 120, {});
    std::vector<size_t> counts[2];
    for (int run = 0; run < 200; ++run) {
        // The same seed before each run makes the runs repeat, so a change in the object count
        // would come from leftovers and not from chance.
        engine->random().setSeed(7);
        // Alternates between level 1, the bonus road, and level 2, the regular one, giving 100
        // runs of each and a change of body between any two.
        const int number = run % 2 + 1;
        RunSummary summary = RunSession(number, 60.f).play();
        ASSERT_EQ(summary.result, "win") << run;
        counts[number - 1].push_back(CoolPool::Instance()->gameObject().children().size());
    }
    // Every hit the level can deal has its burst, splat and shrink made at set-up (three
    // each); the growth effect keeps its pool of two. A regular run leaves nothing.
    EXPECT_EQ(counts[0].front(), 3u + 3u + 3u + 2u);
    // Comparing with the first bonus run, 11 objects, shows that nothing piles up: a single
    // leftover in a later run would bring the tally below 100.
    EXPECT_EQ(std::count(counts[0].begin(), counts[0].end(), counts[0].front()), 100);
    EXPECT_EQ(std::count(counts[1].begin(), counts[1].end(), 0u), 100);
}

}  // namespace
