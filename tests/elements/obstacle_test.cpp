/*
 * Drives obstacles against a running game in two ways. Some are built by hand beside the runner
 * and hit by calling OnHit with her relay, which fixes the contact point exactly; others are
 * shipped prefabs on a written road that she runs into. The outcome is read from her points, which
 * stand at 25 at the start and fall by 10 with a hit that costs, from the recorded sounds and from
 * what is still shown. play has to come before the building helpers, since they need the live
 * world and her position in it.
 */
#include "elements/blob_elements.h"
#include "elements/box_obstacles.h"
#include "elements/element_run.h"
#include "elements/obstacles.h"
#include "elements/player_contact.h"
#include "support/vector_expect.h"

#include <cmath>

namespace {

using element_testing::ElementRun;
using element_testing::Prefab;
using engine::Vec3;
using Sounds = std::vector<std::pair<std::string, float>>;

class Obstacles : public ElementRun {
protected:
    void SetUp() override {
        ElementRun::SetUp();
        // An empty road for the tests that build their obstacle by hand. The others write level 1
        // again before play, which replaces this one.
        writeRoad(1, 200, {});
    }
    OnPlayerHit* relay() { return character().Head()->getComponent<OnPlayerHit>(); }
    /// Puts the runner's body at local x `x` across the road (until steering moves it).
    void steerTo(float x) {
        // Only x changes, so the height and depth of the contact stay as the game set them.
        engine::Transform& head = character().Head()->transform();
        head.setLocalPosition({x, head.localPosition().y, head.localPosition().z});
    }
    /// An obstacle object lined up with the runner: its local x is hers across the road.
    engine::GameObject* besideRunner(const std::string& name) {
        engine::GameObject* o = world().createObject(name);
        o->transform().setPositionAndRotation(character().transform().position(),
                                              character().transform().rotation());
        return o;
    }
    /// `n` columns of boxes of width 1, three boxes each.
    BoxObstacle& boxes(const std::vector<int>& heights) {
        engine::GameObject* o = besideRunner("Boxes");
        auto* obstacle = o->addComponent<BoxObstacle>();
        for (size_t i = 0; i < heights.size(); ++i) {
            engine::GameObject* c = world().createObject("Column", &o->transform());
            // The first column stands at x -1 whatever their number: three columns get -1, 0 and
            // 1, two get -1 and 0.
            c->transform().setLocalPosition({static_cast<float>(i) - 1.f, 0.f, 0.f});
            auto* column = c->addComponent<ColumnBox>();
            column->boxCollider = c->addComponent<engine::BoxCollider>();
            for (int k = 0; k < 3; ++k) world().createObject("Box", &c->transform());
            obstacle->columns.emplace_back(column);
        }
        // Columns and heights have to be complete before Init, which applies each height to its
        // column.
        obstacle->heights = heights;
        obstacle->Init();
        return *obstacle;
    }
    int shown(const ColumnBox& c) const {
        int n = 0;
        for (const auto& box : c.gameObject().children()) n += box->activeSelf() ? 1 : 0;
        return n;
    }
    bool lost() {
        return game()->stateManager.CurrentStateKey() == StateKey(Gameplay::GameState::Lose);
    }
};

// Where the runner's body is put across the road, and the index of the column that should lose a
// box.
struct SlotCase {
    float x;
    int column;  // -1: none
};

class BoxColumns : public Obstacles, public ::testing::WithParamInterface<SlotCase> {};

// Three columns of width 1 centred on x = 0 cover x -1.5 to 1.5, counted from the left.
TEST_P(BoxColumns, TheColumnInTheRunnersSlotLosesABox) {
    play();
    BoxObstacle& obstacle = boxes({1, 1, 1});
    // No frame is stepped between this and the hit, so steering cannot change x in between.
    steerTo(GetParam().x);
    obstacle.OnHit(relay());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(obstacle.columns[size_t(i)]->Height(), i == GetParam().column ? 0 : 1) << i;
    // A hit costs 10 of the 25 points. A contact beside the columns costs nothing and makes no
    // sound.
    EXPECT_EQ(wealth().currentPoint, GetParam().column >= 0 ? 15 : 25);
    const Sounds expected = GetParam().column >= 0 ? Sounds{{"hit-01", 1.f}} : Sounds{};
    EXPECT_EQ(sounds(), expected);
}

// Measured from the left edge at -1.5, x -1.2 lies 0.3 in (column 0), 0.2 lies 1.7 in (column 1)
// and 1.4 lies 2.9 in (column 2). 1.6 and -1.6 are just outside and have to miss instead of being
// clamped to the nearest column.
INSTANTIATE_TEST_SUITE_P(ContactX, BoxColumns,
                         ::testing::Values(SlotCase{-1.2f, 0}, SlotCase{0.2f, 1}, SlotCase{1.4f, 2},
                                           SlotCase{1.6f, -1}, SlotCase{-1.6f, -1}));

TEST_F(Obstacles, AColumnShowsItsBoxesFitsItsShapeAndHidesAtZero) {
    play();
    BoxObstacle& obstacle = boxes({2, 0});
    ColumnBox& first = *obstacle.columns[0];
    EXPECT_EQ(shown(first), 2);
    // Boxes of size 1: two stand from y 0 to 2.
    testing_support::expectNear(first.boxCollider->center(), {0.f, 1.f, 0.f});
    testing_support::expectNear(first.boxCollider->size(), {1.f, 2.f, 1.f});
    // A height of 0 hides the column in Init already, before any hit.
    EXPECT_FALSE(obstacle.columns[1]->gameObject().activeSelf());
    steerTo(0.2f);  // the empty column's slot
    obstacle.OnHit(relay());
    EXPECT_EQ(wealth().currentPoint, 25);
    steerTo(-0.7f);
    obstacle.OnHit(relay());
    // The second hit takes the last box of the two, and each of them cost 10: 25 - 20 = 5.
    obstacle.OnHit(relay());
    EXPECT_EQ(first.Height(), 0);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_EQ(wealth().currentPoint, 5);
}

TEST_F(Obstacles, RunningThroughAStackTakesOneBoxFromTheMiddleColumn) {
    writeRoad(1, 200, {Prefab("Elements/BoxObstacle", "BoxObstacle", 20, "Stack")});
    play();
    // At 30 the stack at 20 is well behind her, so a contact counted twice would show as 5 points
    // or a lower middle column.
    runTo(30);
    auto& stack = *find("Stack")->getComponent<BoxObstacle>();
    std::vector<int> heights;
    for (const auto& c : stack.columns) heights.push_back(c->Height());
    EXPECT_EQ(heights, (std::vector<int>{1, 2, 2, 2, 1}));
    EXPECT_EQ(wealth().currentPoint, 15);
}

TEST_F(Obstacles, AHitCubeShrinksAwayButItsSlotAbsorbsWhatIsLeft) {
    play();
    engine::GameObject* o = besideRunner("Cubes");
    auto* row = o->addComponent<CubeObstacle>();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* cube = world().createObject("Cube", &o->transform());
        cube->transform().setLocalPosition({static_cast<float>(i) - 0.5f, 0.f, 0.f});
        row->cubes.emplace_back(cube);
    }
    // The value is the number of hits a slot still absorbs; 0 hides its cube from the start.
    row->values = {2, 0};
    row->Init();
    EXPECT_TRUE(row->cubes[0]->activeSelf());
    EXPECT_FALSE(row->cubes[1]->activeSelf());
    steerTo(-0.5f);
    row->OnHit(relay());
    EXPECT_EQ(row->values[0], 1);
    // The cube shrinks after its first hit although its value is still 1. The slots have to keep
    // working with the width it had before, as its scale is now zero.
    step(31);  // the first cube, whose width sets the slots, is gone now
    testing_support::expectNear(row->cubes[0]->transform().localScale(), Vec3(0.f));
    steerTo(-0.5f);  // steering put her back in the middle meanwhile
    row->OnHit(relay());
    // The hit before this one used up the last value. This one finds 0 and costs nothing, hence 25
    // - 10 - 10 = 5.
    row->OnHit(relay());
    EXPECT_EQ(row->values[0], 0);
    EXPECT_EQ(wealth().currentPoint, 5);
}

TEST_F(Obstacles, AMaterialWallShowsItsVariantsAndBreaksWithASoundOfTheFirst) {
    play();
    engine::GameObject* o = besideRunner("Wall");
    auto* wall = o->addComponent<MaterialObstacle>();
    for (int b = 0; b < 2; ++b) {
        engine::GameObject* holder = world().createObject("Block", &o->transform());
        for (int v = 0; v < 3; ++v) world().createObject("Variant", &holder->transform());
        wall->blockMaterials.emplace_back(holder);
    }
    // With three variants the valid indices are 0 to 2. Init replaces the 3 by a random one of
    // them and leaves the 1 alone.
    wall->values = {3, 1};
    wall->Init();
    const int drawn = wall->values[0];
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 2);
    EXPECT_EQ(wall->values[1], 1);
    for (int b = 0; b < 2; ++b)
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(
                wall->blockMaterials[size_t(b)]->transform().child(v)->gameObject().activeSelf(),
                v == wall->values[size_t(b)]);
    wall->OnHit(relay());
    // One hit takes the whole wall away, not just the block in front of her.
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(wealth().currentPoint, 15);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].first, "punch");
    // The volume follows the variant of the first block: 0.2, 0.45 or 0.7 for variants 0, 1 and 2.
    EXPECT_FLOAT_EQ(sounds()[0].second, 0.2f + 0.25f * static_cast<float>(drawn));
}

TEST_F(Obstacles, RandomPatrolsShiftTheirPauseAndStartFromTheFarEnd) {
    // A seed whose first draw in [-0.5, 0.5] is below -0.2: a pause of 0.2 then drops to 0.
    uint64_t seed = 1;
    for (; seed < 1000; ++seed) {
        engine::Random r(seed);
        if (r.range(-0.5f, 0.5f) < -0.2f) break;
    }
    play();
    // Seeded after play, because draws made while loading would otherwise use up the one searched
    // for above. No frame may be stepped before Init for the same reason.
    engine->random().setSeed(seed);
    engine::GameObject* o = besideRunner("Patrol");
    engine::GameObject* mover = world().createObject("Mover", &o->transform());
    auto* patrol = o->addComponent<PatrolObstacle>();
    patrol->start = {-2.f, 0.f, 0.f};
    patrol->end = {2.f, 0.f, 0.f};
    patrol->delay = 0.2f;
    patrol->random = true;
    patrol->move = mover;
    patrol->Init();
    // The draw is added to the pause: with -0.3, for example, 0.2 becomes -0.1, which is cut off
    // at 0.
    EXPECT_FLOAT_EQ(patrol->delay, 0.f);
    testing_support::expectNear(mover->transform().localPosition(), patrol->end);
    step(60);  // one leg of a second, with no pause before it
    testing_support::expectNear(mover->transform().localPosition(), patrol->start, 1e-3f);
}

TEST_F(Obstacles, APatrolWaitsItsPauseThenGoesBackAndForth) {
    play();
    engine::GameObject* o = besideRunner("Patrol");
    engine::GameObject* mover = world().createObject("Mover", &o->transform());
    auto* patrol = o->addComponent<PatrolObstacle>();
    patrol->start = {-2.f, 0.f, 0.f};
    patrol->end = {2.f, 0.f, 0.f};
    patrol->move = mover;
    // The pause is not set here, so the default of 0.5 s applies.
    patrol->Init();
    testing_support::expectNear(mover->transform().localPosition(), patrol->start);
    step(30);  // the pause of 0.5 s
    testing_support::expectNear(mover->transform().localPosition(), patrol->start, 1e-3f);
    step(30);  // half the linear leg
    testing_support::expectNear(mover->transform().localPosition(), Vec3(0.f), 1e-3f);
    // At 60 frames a second these are 0.5 s to the far end, 0.5 s of waiting there and 1 s back.
    step(30 + 30 + 60);  // rest of the leg, the pause, the leg back
    testing_support::expectNear(mover->transform().localPosition(), patrol->start, 1e-3f);
}

// The type serves twice: as the element whose position the prefab call sets, and as the name of
// the test case.
struct DeadlyCase {
    const char* prefab;
    const char* type;
    Sounds sounds;
};

class DeadlyObstacles : public Obstacles, public ::testing::WithParamInterface<DeadlyCase> {};

TEST_P(DeadlyObstacles, EndTheRunAtOnce) {
    // Spinners and patrols sweep the road: the test stands them still in its middle.
    writeRoad(1, 200, {Prefab(GetParam().prefab, GetParam().type, 20, "Deadly")});
    play();
    if (auto* spin = find("Deadly")->getComponent<SpinObstacle>()) spin->mySequence.kill();
    if (auto* patrol = find("Deadly")->getComponent<PatrolObstacle>()) {
        // Killed before the move, since a live sequence would carry the obstacle out of the middle
        // again with the next step.
        patrol->mySequence.kill();
        patrol->move->transform().setLocalPosition(Vec3(0.f));
    }
    ASSERT_TRUE(stepUntil([&] { return lost(); }));
    // Body and obstacle both have some depth, so they touch before she has reached the obstacle's
    // own distance.
    EXPECT_LT(level()->GlobalTravelDistance(), 20.f);
    EXPECT_EQ(sounds(), GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeadlyObstacles,
    ::testing::Values(
        DeadlyCase{"Elements/SimpleObstacle", "SimpleObstacle", {{"DM-CGS-44", 1.f}}},
        DeadlyCase{
            "Elements/PatrolObstacle", "PatrolObstacle", {{"DM-CGS-44", 1.f}, {"hit-01", 1.f}}},
        DeadlyCase{"Elements/SpinObstacle", "SpinObstacle", {{"DM-CGS-44", 1.f}, {"hit-01", 1.f}}}),
    [](const ::testing::TestParamInfo<DeadlyCase>& info) { return std::string(info.param.type); });

TEST_F(Obstacles, ASpinnerTurnsBeyondAFullCircle) {
    // Far down the road, so that no contact disturbs the turn while it is measured.
    writeRoad(1, 200, {Prefab("Elements/SpinObstacle", "SpinObstacle", 150, "Spin")});
    play();
    auto& spin = *find("Spin")->getComponent<SpinObstacle>();
    step(60);  // half of a two-second turn to (0, 360, 0)
    // 0 and 360 degrees are the same rotation, so a blend along the shortest way would not turn at
    // all. Being at 180 halfway shows that the angles themselves are animated.
    EXPECT_NEAR(engine::angleBetween(spin.move->transform().localRotation(),
                                     engine::eulerToQuat({0.f, 180.f, 0.f})),
                0.f, 1.f);
}

TEST_F(Obstacles, ABreakingWallLosesItsShapesAndItsPiecesFlyAndShrink) {
    writeRoad(1, 200, {Prefab("Elements/BreakObstacle", "BreakObstacle", 20, "Glass")});
    play();
    runTo(25);
    auto& wall = *find("Glass")->getComponent<BreakObstacle>();
    // The wall costs a single hit, although she runs through all of it.
    EXPECT_EQ(wealth().currentPoint, 15);
    for (engine::Collider* shape :
         wall.gameObject().getComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(shape->enabled());
    step(61);  // the shrinking starts after half a second and takes another half
    // The pieces stay in the list as live objects of size zero.
    for (const auto& piece : wall.fragments)
        testing_support::expectNear(piece->transform().localScale(), Vec3(0.f));
}

TEST_F(Obstacles, AGateTouchedByThePlayersRelayStaysAsItIs) {
    writeRoad(1, 200, {Prefab("Elements/GateElement", "GateElement", 20, "Gate")});
    play();
    runTo(25);
    auto& gate = *find("Gate")->getComponent<GateElement>();
    // She has passed the gate at 20 by now. Both models, the collider and her points are as
    // before, so her relay has no effect on it.
    EXPECT_TRUE(gate.blobModel->activeSelf());
    EXPECT_FALSE(gate.maceModel->activeSelf());
    EXPECT_TRUE(gate.hitCollider->enabled());
    EXPECT_EQ(wealth().currentPoint, 25);
}

}  // namespace
