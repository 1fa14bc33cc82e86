// Moving elements sleep far from the runner and wake, as she comes near, exactly where their
// loops stand by then.

#include "elements/awake_zone.h"
#include "elements/element_run.h"
#include "elements/obstacles.h"

#include <cmath>
#include <map>

namespace {

using element_testing::ElementRun;
using element_testing::Prefab;
using engine::Vec3;

/// An element that only notes whether it is awake.
class SleepNoter : public Element {
public:
    bool awake = true;
    int changes = 0;
    void Init() override {}
    void OnHit(IPlayerCollider*) override {}
    bool MovesOnItsOwn() const override { return true; }
    void SetAwake(bool a) override {
        changes += a != awake ? 1 : 0;
        awake = a;
    }
};

class Zone : public testing_support::EngineTest {
protected:
    /// Sleepers at `xs` along the x axis, and one element that never moves on its own.
    void place(const std::vector<float>& xs) {
        root = make("Root");
        for (float x : xs) {
            engine::GameObject* o = make("Sleeper", root);
            o->transform().setLocalPosition({x, 0.f, 0.f});
            sleepers.push_back(o->addComponent<SleepNoter>());
        }
        make("Coin", root)->addComponent<Item>();
        zone.Gather(*root);
    }
    std::vector<bool> awake() const {
        std::vector<bool> out;
        for (const SleepNoter* s : sleepers) out.push_back(s->awake);
        return out;
    }

    engine::GameObject* root = nullptr;
    std::vector<SleepNoter*> sleepers;
    AwakeZone zone;
};

TEST_F(Zone, WhatLiesWithinTheRadiusIsAwakeAndWhatLiesWellBeyondSleeps) {
    place({0.f, 90.f, 119.f, 125.f, 500.f, -600.f, 5000.f});
    EXPECT_EQ(zone.ElementCount(), 7u);  // not the coin
    zone.Update(Vec3(0.f), 100.f);
    // Within 100 awake; up to 20 more may stay as they were (awake at the start).
    EXPECT_EQ(awake(), (std::vector<bool>{true, true, true, false, false, false, false}));
    EXPECT_EQ(zone.AwakeCount(), 3u);
}

TEST_F(Zone, ARunnerMovingAlongWakesWhatSheNearsAndLeavesWhatSheLeaves) {
    std::vector<float> xs;
    for (int i = 0; i < 40; ++i) xs.push_back(50.f * float(i));
    place(xs);
    std::map<int, int> wakes;
    for (float x = 0.f; x <= 2000.f; x += 0.25f) {
        const Vec3 runner(x, 0.f, 3.f);
        zone.Update(runner, 100.f);
        for (size_t i = 0; i < sleepers.size(); ++i) {
            const float d = glm::distance(runner, Vec3(xs[i], 0.f, 0.f));
            if (d <= 100.f) {
                ASSERT_TRUE(sleepers[i]->awake) << "at " << x << ", element " << i;
            } else if (d > 140.f) {
                ASSERT_FALSE(sleepers[i]->awake) << "at " << x << ", element " << i;
            }
        }
    }
    // Past the first few, each slept at the start, woke as she came and slept behind her.
    for (size_t i = 3; i + 4 < sleepers.size(); ++i) EXPECT_EQ(sleepers[i]->changes, 3) << i;
}

TEST_F(Zone, BrokenNumbersKeepEverythingAwakeAndBreakNothing) {
    place({0.f, 1000.f, 1e30f});
    zone.Update(Vec3(std::nanf("")), 100.f);
    EXPECT_EQ(awake(), (std::vector<bool>{true, true, true}));
    zone.Update(Vec3(0.f), std::nanf(""));
    EXPECT_EQ(awake(), (std::vector<bool>{true, true, true}));
    zone.Update(Vec3(0.f), 10.f);
    EXPECT_EQ(awake(), (std::vector<bool>{true, false, false}));
    zone.Update(Vec3(1e30f, 0.f, 0.f), 10.f);
    EXPECT_EQ(awake(), (std::vector<bool>{false, false, true}));
}

TEST_F(Zone, AnElementGoneMeanwhileIsPassedOver) {
    place({0.f, 1000.f});
    zone.Update(Vec3(0.f), 100.f);
    world().destroy(&sleepers[1]->gameObject());
    step();
    zone.Update(Vec3(1000.f, 0.f, 0.f), 100.f);
    EXPECT_FALSE(sleepers[0]->awake);
}

class FarPatrols : public ElementRun {
protected:
    /// A patrol outside the level, set up in the same frame as the level's: it never sleeps.
    PatrolObstacle& twinOf(const PatrolObstacle& patrol) {
        engine::GameObject* o = world().createObject("Twin");
        engine::GameObject* mover = world().createObject("Mover", &o->transform());
        auto* twin = o->addComponent<PatrolObstacle>();
        twin->start = patrol.start;
        twin->end = patrol.end;
        twin->time = patrol.time;
        twin->delay = patrol.delay;
        twin->ease = patrol.ease;
        twin->move = mover;
        twin->Init();
        return *twin;
    }
    static const Vec3& moverAt(const PatrolObstacle& p) { return p.move->transform().localPosition(); }
};

TEST_F(FarPatrols, AFarPatrolSleepsUntilTheRunnerNearsAndWakesInStepWithItsLoop) {
    writeRoad(1, 900, {Prefab("Elements/PatrolObstacle", "PatrolObstacle", 400, "Far"),
                       Prefab("Elements/PatrolObstacle", "PatrolObstacle", 30, "Near")});
    loadRun(1);
    auto* far = find("Far")->getComponent<PatrolObstacle>();
    auto* near = find("Near")->getComponent<PatrolObstacle>();
    PatrolObstacle& twin = twinOf(*far);
    // She sees 60 units: the zone reaches 100 units about her, the least it does.
    game()->mainCamera->farClipPlane = 60.f;
    game()->Play();
    // Steered clear of the near one, which sweeps the road.
    near->mySequence.kill();
    near->move->setActive(false);
    step();
    EXPECT_EQ(level()->Awake().ElementCount(), 2u);
    EXPECT_TRUE(far->mySequence.asleep());
    const Vec3 parked = moverAt(*far);
    bool woke = false;
    while (level()->GlobalTravelDistance() < 380.f) {
        step();
        const float d = glm::distance(far->transform().position(), character().transform().position());
        if (d > 140.f) {
            ASSERT_TRUE(far->mySequence.asleep()) << "at " << level()->GlobalTravelDistance();
            ASSERT_EQ(moverAt(*far), parked);
        } else if (d <= 100.f) {
            ASSERT_FALSE(far->mySequence.asleep()) << "at " << level()->GlobalTravelDistance();
        }
        if (!far->mySequence.asleep()) {
            woke = true;
            // Exactly: not close to the loop, on it.
            ASSERT_EQ(moverAt(*far), moverAt(twin)) << "at " << level()->GlobalTravelDistance();
        }
    }
    EXPECT_TRUE(woke);
    EXPECT_NE(moverAt(*far), parked);
}

}  // namespace
