/*
 * Sends the runner through probes, coins, food, keys, balloons and the win trigger, and checks
 * what each contact does to counters, sounds and objects. A shape on an element layer passes the
 * contact up through its ancestors to the element, whose OnHit gets the runner's relay. Effects
 * have to outlast the pickup that hides, so they move under CoolPool. The balloon tests also read
 * XCount, a static counter that has to be back at 1 when a run begins; it rises with each balloon
 * reached, and a miss ends the run.
 */
#include "elements/bonus_coin_element.h"
#include "elements/collectibles.h"
#include "elements/cool_pool.h"
#include "elements/element_run.h"
#include "elements/player_contact.h"
#include "meta/profile.h"
#include "track/finish_stage.h"

namespace {

using element_testing::ElementRun;
using element_testing::Prefab;
using Sounds = std::vector<std::pair<std::string, float>>;

/// Counts its hits; its shape sits on a child object of the layer the test gives.
class HitProbe : public Element {
public:
    int hits = 0;
    // Not owned; kept only to compare it with the relay.
    IPlayerCollider* last = nullptr;
    void Init() override {}
    void OnHit(IPlayerCollider* collider) override {
        ++hits;
        last = collider;
    }
};
// The level JSON below names the component by this string, so it has to be registered before a
// level is loaded.
ENGINE_REGISTER_COMPONENT(HitProbe, "HitProbe");

std::string Probe(const std::string& name, float position, int layer) {
    // The element's object has no shape and no layer of its own, so a hit can only arrive through
    // the child. The box is 6 wide and reaches from y 0 to 2, which puts it in the runner's way.
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "HitProbe", "position": {}}}],
        "children": [{{"name": "Shape", "layer": {}, "position": [0, 1, 0],
                      "components": [{{"type": "BoxCollider", "size": [6, 2, 0.5]}}]}}]}})",
                       name, position, layer);
}

class Contact : public ElementRun {
protected:
    HitProbe& probe(const std::string& name) { return *find(name)->getComponent<HitProbe>(); }
    OnPlayerHit* relay() { return character().Head()->getComponent<OnPlayerHit>(); }
};

TEST_F(Contact, AShapeBelowAnElementOnAnElementLayerReachesItOnceThroughItsAncestors) {
    writeRoad(1, 100,
              {Probe("Inside", 20, 10), Probe("Obstacle", 30, 11), Probe("Outside", 40, 5)});
    play();
    runTo(50);
    // She overlaps the box for as long as it takes to cross it, yet only the beginning of the
    // contact counts.
    EXPECT_EQ(probe("Inside").hits, 1);
    EXPECT_EQ(probe("Inside").last, static_cast<IPlayerCollider*>(relay()));
    EXPECT_EQ(probe("Obstacle").hits, 1);
    EXPECT_EQ(probe("Outside").hits, 0);  // layer 5 is not in the element mask
}

TEST_F(Contact, NothingReactsBeforeTheRunStarts) {
    // The probe stands where the runner waits on the home screen.
    writeRoad(1, 100, {Probe("AtStart", 6, 10)});
    loadRun(1);
    // Long enough for the contact to begin while the game is still waiting.
    step(60);
    EXPECT_EQ(probe("AtStart").hits, 0);
    game()->Play();
    step(60);  // she runs on out of the contact that began before the start
    EXPECT_EQ(probe("AtStart").hits, 0);
}

TEST_F(Contact, TheWinTriggerIgnoresOtherLayersAndLandsThePlayerOnce) {
    writeRoad(1, 100, {R"({"prefab": "Elements/WinTrigger", "position": [0, 0, 30]})"});
    play();
    engine::GameObject* trigger = find("WinTrigger");
    engine::GameObject* stranger = world().createObject("Stranger");
    stranger->setLayer(3);
    stranger->transform().setPosition(trigger->transform().position());
    stranger->addComponent<engine::SphereCollider>();
    // A few frames for the overlap to be noticed; the stranger's layer has to keep it from ending
    // the run.
    step(3);
    EXPECT_TRUE(trigger->activeSelf());
    EXPECT_FALSE(game()->Finished());
    EXPECT_TRUE(stepUntil([&] { return game()->Finished(); }));
    EXPECT_FALSE(trigger->activeSelf());
    // Touched as her body (0.3 thick) reached the trigger's near face, half a unit before it.
    EXPECT_NEAR(level()->GlobalTravelDistance(), 30.f - 0.5f - 0.3f, 0.5f);
}

TEST_F(Contact, ThreeCoinsGiveThreeTenthsAndLeaveTheirSparklesUnderThePool) {
    writeRoad(1, 100,
              {Prefab("Elements/Coin", "CoinElement", 15, "C1"),
               Prefab("Elements/Coin", "CoinElement", 20, "C2"),
               Prefab("Elements/Coin", "CoinElement", 25, "C3")});
    play();
    // Looked up before the run, because the pickup moves the effect out of the coin and this path
    // would no longer find it.
    engine::Transform* fx = find("C1")->transform().find("Body/Fx");
    ASSERT_NE(fx, nullptr);
    engine::GameObject* sparkle = &fx->gameObject();
    EXPECT_FALSE(sparkle->activeSelf());  // hidden by the set-up
    runTo(30);
    EXPECT_EQ(game()->EarnedGem, 3);
    // find returns hidden objects as well, so a collected coin can still be looked up.
    for (const char* c : {"C1", "C2", "C3"}) EXPECT_FALSE(find(c)->activeSelf()) << c;
    EXPECT_EQ(sounds(), (Sounds{{"gem", 0.45f}, {"gem", 0.45f}, {"gem", 0.45f}}));
    CoolPool* pool = CoolPool::Instance();
    EXPECT_EQ(sparkle->parent(), &pool->gameObject());
    EXPECT_TRUE(sparkle->activeSelf());
    // One parked effect for each of the three coins.
    EXPECT_EQ(pool->ParkedCount(), 3u);
}

TEST_F(Contact, FoodMovesTheMeterByItsAmount) {
    writeRoad(
        1, 100,
        {R"({"name": "Salad", "prefab": "Elements/HealthyFood", "set": {"healthyFoodElement": {"position": 15, "amount": 25}}})",
         Prefab("Elements/FastFood", "FastFoodElement", 25, "Burger")});
    play();
    runTo(20);
    EXPECT_EQ(wealth().currentPoint, 25 + 25);
    EXPECT_FALSE(find("Salad")->activeSelf());
    runTo(30);
    EXPECT_EQ(wealth().currentPoint, 25 + 25 - 10);
    EXPECT_FALSE(find("Burger")->activeSelf());
    EXPECT_EQ(sounds(), (Sounds{{"DM-CGS-32", 0.8f}, {"hit-01", 1.f}}));
}

TEST_F(Contact, AKeyRaisesTheStoredKeysAndShowsTheNewSlot) {
    writeRoad(1, 100, {Prefab("Elements/Key", "KeyElement", 15, "Key")});
    // Stored before play, so that the run begins with two keys.
    Profile::Instance()->KeyAmount(2);
    play();
    runTo(20);
    EXPECT_EQ(Profile::Instance()->KeyAmount(), 3);
    engine::Transform& keys = game()->keyGroup->transform();
    // The third key lights the child at index 3: the amount itself is the index.
    EXPECT_TRUE(keys.child(3)->child(0)->gameObject().activeSelf());
    EXPECT_FALSE(find("Key")->activeSelf());
    EXPECT_EQ(sounds(), (Sounds{{"DM-CGS-45", 0.5f}}));
    EXPECT_EQ(platform.haptics.pulses, std::vector{engine::HapticPulse::Selection});
    EXPECT_EQ(CoolPool::Instance()->ParkedCount(), 1u);
}

/// A balloon whose centre floats `height` above the road.
std::string Balloon(const std::string& name, float position, float height) {
    // The box reaches from y 0 to 6 whatever the height, so she touches every balloon in her path;
    // only the distance to its centre decides between reached and missed. The references are paths
    // that begin at Road, so the balloon has to hang directly below the object of that name.
    return fmt::format(
        R"({{"name": "{0}", "components": [{{"type": "BonusCoinElement", "position": {1},
              "model": "Road/{0}/Body/Prize", "earnCoinFx": "Road/{0}/Body/Pop", "balloonRender": "Road/{0}/Body/Balloon"}}],
            "children": [{{"name": "Body", "layer": 10,
              "components": [{{"type": "BoxCollider", "center": [0, 3, 0], "size": [6, 6, 0.6]}}],
              "children": [{{"name": "Balloon", "position": [0, {2}, 0], "components": [{{"type": "MeshRenderer"}}]}},
                           {{"name": "Pop", "position": [0, {2}, 0], "components": [{{"type": "ParticleSystem"}}]}},
                           {{"name": "Prize", "position": [0, {2}, 0]}}]}}]}})",
        name, position, height);
}

class Balloons : public Contact {
protected:
    BonusCoinElement& balloon(const std::string& name) {
        return *find(name)->getComponent<BonusCoinElement>();
    }
};

TEST_F(Balloons, TwoReachedAndTheThirdMissedLandAtX3WithTwoGemsMore) {
    // Half a unit above her head is 0.5 above the road: the first two centres are at most
    // 0.8 (plus the little she runs into the shape) away, the third 2.4.
    writeRoad(1, 100,
              {Balloon("B1", 15, 1.f), Balloon("B2", 20, 1.3f), Balloon("B3", 25, 2.9f),
               Balloon("B4", 30, 1.f)});
    play();
    ASSERT_TRUE(stepUntil([&] { return game()->Finished(); }));
    // From 1 the two reached balloons raise the count to 3, and each brings 10 gems. The missed
    // third adds nothing and ends the run with that multiplier.
    EXPECT_EQ(BonusCoinElement::XCount, 3);
    EXPECT_EQ(game()->EarnedGem, 20);
    EXPECT_EQ(game()->finishStage->xText->text, "X3");
    for (const char* reached : {"B1", "B2"}) {
        BonusCoinElement& b = balloon(reached);
        EXPECT_FALSE(b.balloonRender->gameObject().activeSelf()) << reached;
        EXPECT_EQ(b.earnCoinFx->gameObject().parent(), &CoolPool::Instance()->gameObject());
        EXPECT_EQ(b.model->transform().localPosition(), engine::Vec3(0.f, 0.04f, 1.2f));
        EXPECT_FALSE(b.model->activeSelf());  // the prize stays hidden; only its place changes
    }
    EXPECT_TRUE(balloon("B3").balloonRender->gameObject().activeSelf());
    EXPECT_EQ(sounds(), (Sounds{{"DM-CGS-32", 0.5f}, {"DM-CGS-32", 0.5f}}));
    // Every balloon touched lost its shape, so none reacts twice.
    for (const char* touched : {"B1", "B2", "B3"})
        EXPECT_FALSE(find(touched)
                         ->transform()
                         .find("Body")
                         ->gameObject()
                         .getComponent<engine::Collider>()
                         ->enabled());

    // B4 hangs as low as B1 and would count during the run; after the landing a hit must change
    // neither the multiplier nor the gems.
    balloon("B4").OnHit(relay());  // touched after the landing
    EXPECT_EQ(BonusCoinElement::XCount, 3);
    EXPECT_EQ(game()->EarnedGem, 20);
}

TEST_F(Balloons, ACentreExactlyTheRadiusAwayIsMissed) {
    // Far enough ahead that she does not touch them herself; both hits come from the calls below.
    writeRoad(1, 100, {Balloon("Near", 50, 1.f), Balloon("Edge", 60, 1.f)});
    play();
    step();
    const engine::Vec3 reach = character().Head()->transform().transformPoint({0.f, 0.5f, 0.f});
    // The distance is measured to the effect, so moving it is enough. 1.49 lies within the radius
    // of 1.5 and raises the count from 1 to 2.
    balloon("Near").earnCoinFx->transform().setPosition(reach + engine::Vec3(1.49f, 0.f, 0.f));
    balloon("Edge").earnCoinFx->transform().setPosition(reach + engine::Vec3(1.5f, 0.f, 0.f));
    balloon("Near").OnHit(relay());
    EXPECT_EQ(BonusCoinElement::XCount, 2);
    EXPECT_FALSE(game()->Finished());
    balloon("Edge").OnHit(relay());
    EXPECT_EQ(BonusCoinElement::XCount, 2);
    // The comparison is strict: at 1.5 the balloon is missed, so the count stays and the run ends.
    EXPECT_TRUE(game()->Finished());
}

}  // namespace
