/*
 * Drives the road's boosters through whole runs: each test writes a straight road with prefabs at
 * set distances, starts the run and steps frames until a state appears, then checks speed, shapes,
 * sounds or wealth. The reward tests add an advertisement network to the loaded run before play
 * starts and call its reward callback by hand in place of a watched video. Frame counts stand for
 * time at 60 frames a second, and they go on counting while the time scale is zero.
 */
#include "harness/run_session.h"
#include "elements/boosters.h"
#include "elements/element_run.h"
#include "elements/obstacles.h"
#include "elements/rv_jump.h"
#include "engine/ui/button.h"
#include "services/ads.h"
#include "support/ads_fixture.h"
#include "support/vector_expect.h"

namespace {

using element_testing::ElementRun;
using element_testing::Prefab;
using Sounds = std::vector<std::pair<std::string, float>>;

class Boosters : public ElementRun {
protected:
    // Neither lookup is checked before it is dereferenced, so the name must exist below the level
    // and its tree must hold a collider.
    engine::Collider& shapeOf(const std::string& name) {
        return *find(name)->getComponentInChildren<engine::Collider>(true);
    }
};

TEST_F(Boosters, JumpPadsThrowTheRunnerUpOnEveryContactAndInertPadsDoNothing) {
    // Both kinds of pad lie on one road: by 14 the runner has passed the one at 12 without a jump,
    // so the jump that follows can only come from the one at 20.
    writeRoad(1, 200,
              {Prefab("Elements/MegaKicker", "MegaKicker", 12, "Inert"),
               Prefab("Elements/Kicker", "Kicker", 20, "Pad")});
    play();
    runTo(14);
    EXPECT_FALSE(character().Jumping());
    ASSERT_TRUE(stepUntil([&] { return character().Jumping(); }, 120));
    EXPECT_NEAR(level()->GlobalTravelDistance(), 20.f, 1.f);
    EXPECT_TRUE(shapeOf("Pad").enabled());  // kept for the next contact
    // One entry shows both that the inert pad was silent and that the working one sounded once.
    EXPECT_EQ(sounds(), (Sounds{{"DM-CGS-47", 0.6f}}));
}

TEST_F(Boosters, SpringsJumpAndPopTheirModelUp) {
    writeRoad(1, 200, {Prefab("Elements/Springs", "Springs", 20, "Spring")});
    play();
    ASSERT_TRUE(stepUntil([&] { return character().Jumping(); }));
    step(7);  // a tenth of a second
    auto& spring = *find("Spring")->getComponent<Springs>();
    EXPECT_NEAR(spring.model->transform().localPosition().y, 0.5f, 1e-4f);
}

TEST_F(Boosters, TwoSpeedPadsRunTwoPeriodsSideBySide) {
    writeRoad(1, 400,
              {Prefab("Elements/SpeedUp", "SpeedUp", 20, "First"),
               Prefab("Elements/SpeedUp", "SpeedUp", 40, "Second")});
    play();
    // The speed rising above 10 marks the first contact, and the frame it happened on is the start
    // of the first period.
    ASSERT_TRUE(stepUntil([&] { return game()->Speed > 10.f; }));
    const int64_t first = engine->time().frameCount();
    EXPECT_FLOAT_EQ(game()->Speed, 17.f);
    EXPECT_FALSE(shapeOf("First").enabled());  // one use
    // The speed is already 17 here and cannot show the second contact, so the pad's collider going
    // off marks it instead.
    ASSERT_TRUE(stepUntil([&] { return !shapeOf("Second").enabled(); }));
    const int64_t second = engine->time().frameCount();
    // 300 frames are 5 s. The contacts must be closer than that, or the periods would not overlap
    // and the rest would prove nothing.
    EXPECT_LT(second - first, 300);
    // The first period ends 5 s after it began and sets the part's speed, although the
    // second is still running; the second ends later and sets it again.
    ASSERT_TRUE(stepUntil([&] { return game()->Speed == 10.f; }, 400));
    EXPECT_NEAR(static_cast<double>(engine->time().frameCount() - first), 300., 1.);
    // The second period ends as long after the first as it began after it. With contacts 70 frames
    // apart, for example, this steps 72 frames: the 70, and two to spare.
    step(static_cast<int>(second - first) + 2);
    EXPECT_FLOAT_EQ(game()->Speed, 10.f);
    EXPECT_EQ(sounds(), (Sounds{{"DM-CGS-15", 1.f}, {"DM-CGS-15", 1.f}}));
}

TEST_F(Boosters, TheTogglerLeavesExactlyOneBlockOfEachBlockElementShown) {
    writeRoad(1, 200, {});
    play();
    // The road is empty, so the groups built here are all the test has to look at: three block
    // elements with four shown parts each.
    engine::GameObject* root = world().createObject("Toggled", &level()->transform());
    std::vector<BlockElement*> groups;
    for (int g = 0; g < 3; ++g) {
        engine::GameObject* o = world().createObject("Block", &root->transform());
        auto* b = o->addComponent<BlockElement>();
        for (int k = 0; k < 4; ++k)
            b->blocks.emplace_back(world().createObject("Part", &o->transform()));
        groups.push_back(b);
    }
    // Added last, so that the groups and their parts are already below it when it starts.
    root->addComponent<SlideCoinsTogller>();
    step();  // it starts
    // At two frames a group, the first is done after 2 frames and the second after 4. After 5 the
    // third still shows all four parts, and the sixth frame, stepped below, finishes it.
    step(5);
    // Two frames per block element: the last one is not done yet.
    auto shownIn = [](BlockElement* b) {
        int n = 0;
        for (const auto& part : b->blocks) n += part->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shownIn(groups[0]), 1);
    EXPECT_EQ(shownIn(groups[1]), 1);
    EXPECT_EQ(shownIn(groups[2]), 4);
    step();
    for (BlockElement* b : groups) {
        EXPECT_EQ(shownIn(b), 1);
        // The flags in actives must agree with the objects: one true entry beside the one part
        // shown.
        EXPECT_EQ(std::count(b->actives.begin(), b->actives.end(), true), 1);
    }
}

TEST_F(Boosters, TheCoinLanesPrefabKeepsOneLaneOfCoins) {
    writeRoad(1, 200, {Prefab("Elements/CoinLanes", "GroupElement", 30, "Lanes")});
    play();
    step(4);
    int lanes = 0;
    // Only the number of lanes left is checked, not which one, so the test holds whichever lane is
    // kept.
    for (const char* lane : {"Left", "Middle", "Right"}) lanes += find(lane)->activeSelf() ? 1 : 0;
    EXPECT_EQ(lanes, 1);
    // Placed along the road from the group's distance, two units apart.
    testing_support::expectNear(find("Coin2")->transform().position(), {0.f, 0.f, 34.f}, 0.1f);
}

// Runs up to an offer that stops time in front of a wall. The wall takes 10 of the 25 wealth
// points a run starts with, so the wealth read further on tells whether it was hit: 25 if missed,
// 15 if met.
class RewardedJump : public Boosters {
protected:
    engine::GameObject& overlay() { return *game()->setTimeScale; }
    /// A network with a rewarded video ready, tried first.
    testing_support::TestNetwork& readyNetwork() {
        // The ad manager must already exist, so the tests call this after loading the run and
        // before starting play.
        AdManager& ads = *AdManager::Instance;
        auto* net = ads.gameObject().addComponent<testing_support::TestNetwork>();
        net->rvReady = true;
        ads.adsCallerList.insert(ads.adsCallerList.begin(), net);
        ads.adsNetworkPriority = 0;
        return *net;
    }
    bool frozen() { return engine->time().timeScale() == 0.f; }
    std::vector<engine::Collider*> wallShapes() {
        return find("Wall")->getComponentsInChildren<engine::Collider>(true);
    }
};

TEST_F(RewardedJump, AVideoWatchedGivesBackTheTimeAJumpAndAWallThatCannotBeHit) {
    writeRoad(1, 200, {Prefab("Elements/RvJump", "GroupElement", 30, "Offer")});
    // Loading and starting are separate steps here, unlike in play(), so that the network is in
    // place before the run begins.
    loadRun(1);
    testing_support::TestNetwork& net = readyNetwork();
    game()->Play();
    step(2);
    EXPECT_TRUE(find("Sign")->activeSelf());  // offered while a video can be shown
    ASSERT_TRUE(stepUntil([&] { return frozen(); }));
    // The callback is set by the request for a video. It has to be there before the test calls it
    // below.
    ASSERT_TRUE(net.RewardedComplet) << "no video was asked for";
    // 120 frames are 2 s of real time, beyond the 1.5 s after which the overlay appears.
    step(120);  // the player watches; the overlay comes up meanwhile
    EXPECT_TRUE(overlay().activeSelf());
    net.RewardedComplet(true);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_TRUE(character().Jumping());
    for (engine::Collider* shape : wallShapes()) EXPECT_FALSE(shape->enabled());
    EXPECT_EQ(engineEvents().back(), "HurdleRv_lvl_1");
    EXPECT_GE(net.count("LoadRV"), 1);
    runTo(40);
    // Distance 40 lies past the wall, so the untouched 25 shows that its disabled shapes let her
    // through.
    EXPECT_EQ(wealth().currentPoint, 25);  // the wall took nothing
}

TEST_F(RewardedJump, AnEarlyRewardHidesTheOverlayWhichStillComesUpAfterwards) {
    writeRoad(1, 200, {Prefab("Elements/RvJump", "GroupElement", 30, "Offer")});
    loadRun(1);
    testing_support::TestNetwork& net = readyNetwork();
    game()->Play();
    ASSERT_TRUE(stepUntil([&] { return frozen(); }));
    // Half a second after the touch, so the reward arrives before the overlay is due at 1.5 s.
    step(30);
    net.RewardedComplet(true);
    EXPECT_FALSE(overlay().activeSelf());
    // 30 and 60 frames make 90, or 1.5 s. The reward does not cancel the overlay's wait, but time
    // keeps running when it appears.
    step(60);  // 1.5 s of real time after the touch
    EXPECT_TRUE(overlay().activeSelf());
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
}

TEST_F(RewardedJump, AnOfferThatGuardsNoWallLeavesItsShapesOn) {
    writeRoad(1, 200, {Prefab("Elements/RvJump", "GroupElement", 30, "Offer")});
    loadRun(1);
    // The two names are different objects: the outer one is the prefab's instance on the road, and
    // its child of the same name carries the component.
    find("Offer")->transform().find("Offer")->gameObject().getComponent<RvJump>()->isBig = false;
    testing_support::TestNetwork& net = readyNetwork();
    game()->Play();
    ASSERT_TRUE(stepUntil([&] { return frozen(); }));
    step(120);
    net.RewardedComplet(true);
    for (engine::Collider* shape : wallShapes()) EXPECT_TRUE(shape->enabled());
    runTo(40);
    // Her jump is not high enough for a wall of two units: she hits it all the same.
    EXPECT_EQ(wealth().currentPoint, 15);
}

TEST_F(RewardedJump, WithoutAnAdTheRunFreezesAndTheOverlayLetsThePlayerGoOnToTheWall) {
    writeRoad(1, 200, {Prefab("Elements/RvJump", "GroupElement", 20, "Offer")});
    // No network is added in this test, so there is no video to show, yet the touch still stops
    // time.
    play();
    ASSERT_TRUE(stepUntil([&] { return engine->time().timeScale() == 0.f; }));
    const float frozenAt = level()->GlobalTravelDistance();
    EXPECT_FALSE(find("Sign")->activeSelf());  // no advertisement to offer
    // 88 frames are about 1.47 s, just short of the 1.5 s wait. The two frames stepped below reach
    // 90.
    step(88);
    EXPECT_FALSE(overlay().activeSelf());
    EXPECT_FLOAT_EQ(level()->GlobalTravelDistance(), frozenAt);
    step(2);  // 1.5 s of real time after the touch
    ASSERT_TRUE(overlay().activeSelf());
    overlay().getComponent<engine::ui::Button>()->click();
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
    EXPECT_FALSE(overlay().activeSelf());
    runTo(30);
    EXPECT_EQ(wealth().currentPoint, 15);  // she met the wall
    EXPECT_FALSE(find("Wall")->activeSelf());
}

TEST_F(RewardedJump, AHeadlessSessionGoesOnPastTheOverlay) {
    writeRoad(1, 60, {Prefab("Elements/RvJump", "GroupElement", 20, "Offer")});
    RunSession session(1, 60.f);
    RunSummary summary = session.play();
    // Nothing here clicks the overlay, so a win means the session itself got the run out of the
    // freeze.
    EXPECT_EQ(summary.result, "win");
    EXPECT_EQ(summary.wealth, 15);  // the wall took its ten
}

TEST_F(RewardedJump, AnOfferBeforeAWallShowingItsFirstVariantHidesItself) {
    writeRoad(
        1, 200,
        {R"({"name": "Offer", "prefab": "Elements/RvJump", "set": {"GroupElement": {"position": 20}}})"});
    loadRun(1);
    // Changed after loading and before the first frames, because the offer has already hidden
    // itself two frames later, before play starts.
    find("Wall")->getComponent<MaterialObstacle>()->values = {1, 0, 2, 1, 1};
    step(2);
    EXPECT_FALSE(find("Offer")->transform().find("Offer")->gameObject().activeSelf());
    game()->Play();
    runTo(30);
    EXPECT_FLOAT_EQ(engine->time().timeScale(), 1.f);
    // Hiding the offer leaves the wall as it was: she runs into it and loses 10 of her 25 points.
    EXPECT_EQ(wealth().currentPoint, 15);
}

}  // namespace
