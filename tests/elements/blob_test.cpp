/*
 * Tests a body of six parts that loses parts when hit, gets them back, turns into a bubble when
 * only the trunk is left, and can wear another skin. The fixture builds a temporary content
 * folder, then place gives a copy before Init and made gives one after it. Hits go in through
 * Decrease, and results are read back as connected parts, animator triggers, size and shown
 * models. Which parts are connected changes at once, while scales and models follow over later
 * frames, so tests step before they look at those.
 */
#include "elements/blob.h"
#include "elements/cool_pool.h"
#include "elements/skin_model.h"
#include "engine/particles.h"
#include "meta/shop_manager.h"
#include "support/engine_fixture.h"
#include "support/vector_expect.h"

#include <set>

namespace {

using engine::Vec3;
using Parts = std::set<BlobType>;

constexpr BlobType kHead = BlobType::Head, kBody = BlobType::Body, kArmL = BlobType::ArmLeft,
                   kArmR = BlobType::ArmRight, kLegL = BlobType::LegLeft,
                   kLegR = BlobType::LegRight;
const Parts kWhole = {kHead, kBody, kArmL, kArmR, kLegL, kLegR};

// The shipped blob character, on its own (no run), in a content folder that also holds a
// pet skin and a second blob skin.
class BlobBody : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The shipped folders are copied so that the test can add its own skins without writing
        // into the real content.
        const std::filesystem::path real = RUNNER_CONTENT_DIR;
        for (const char* folder : {"Blob", "Materials"})
            std::filesystem::copy(real / folder, content.root() / folder,
                                  std::filesystem::copy_options::recursive);
        // Names the skins the shop knows. One of the skin cases wears a name that is not in this
        // list.
        content.write("ShopData.json",
                      R"({"components": [{"type": "ShopData",
                          "skinList": ["Bulldog", "Husky", "Ruby"]}]})");
        // Has no SkinModel, and that is what sets it apart from the blob skin below.
        content.write("Skins/Husky.json", R"({"name": "Husky", "components": [
            {"type": "AnimationPlayer"}, {"type": "DogAnimator"}]})");
        // A blob skin: red, with a head and a body only.
        content.write("Skins/Ruby.json", R"({"name": "Ruby",
            "components": [{"type": "SkinModel", "mainColor": [0.9, 0.1, 0.2, 1], "bubble": "Bubble"}],
            "children": [
              {"name": "Bubble", "components": [{"type": "MeshRenderer", "materials": ["Materials/BlobGrow"]}]},
              {"name": "Head", "components": [{"type": "BlobMuscle", "blobType": "Head"}],
               "children": [{"name": "Model", "components": [{"type": "BlobRenderer", "blobType": "Head"}]}]},
              {"name": "Body", "components": [{"type": "BlobMuscle", "blobType": "Body"}],
               "children": [{"name": "Model", "components": [{"type": "BlobRenderer", "blobType": "Body"}]}]}]})");
        // Comes last, once the files above are in the folder the engine is started on.
        start(content.root());
    }

    /// A copy of the blob character, not yet set up.
    Blob& place() {
        const engine::GameObject* model = engine->resources().loadObject("Blob/Blob");
        return *world().instantiate(*model)->getComponent<Blob>();
    }
    Blob& made() {
        Blob& b = place();
        b.Init();
        return b;
    }
    BlobMuscle& part(Blob& b, BlobType t) { return *b.muscles.at(t); }
    // The part plays the collider that was struck, so Decrease has to work out from it which part
    // of the body is meant.
    void hit(Blob& b, BlobType t) { b.Decrease(static_cast<IPlayerCollider*>(&part(b, t))); }
    Parts connected(const Blob& b) {
        Parts out;
        for (BlobType t : kWhole)
            if (b.Alive(t)) out.insert(t);
        return out;
    }
    // An empty string means that no trigger was ever set, so a missing trigger fails a comparison
    // instead of reading past an empty history.
    std::string lastTrigger(Blob& b) {
        const auto& history = b.BlobAnimator()->triggerHistory();
        return history.empty() ? std::string() : std::string(history.back());
    }
    bool bubbleShown(Blob& b) { return b.bubbleModel && b.bubbleModel->activeSelf(); }
    bool modelShown(Blob& b, BlobType t) {
        return part(b, t).blobRenderer->gameObject().activeSelf();
    }
    // Counts from the start of the test and not since the last call, so expected numbers add up.
    int lightPulses() {
        return static_cast<int>(std::count(platform.haptics.pulses.begin(),
                                           platform.haptics.pulses.end(),
                                           engine::HapticPulse::Light));
    }

    testing_support::TempContent content;
};

TEST_F(BlobBody, SetUpLinksEveryPartToItsModelAndHidesTheBubble) {
    Blob& b = made();
    ASSERT_EQ(b.muscles.size(), 6u);
    ASSERT_EQ(b.blobMuscles.size(), 6u);
    // Checks the links in both directions: from body to part by type, and from part back to its
    // body and to the model of the same type.
    for (BlobType t : kWhole) {
        BlobMuscle& m = part(b, t);
        EXPECT_EQ(m.type, t);
        EXPECT_EQ(m.GetBlob(), &b);
        ASSERT_TRUE(m.blobRenderer) << engine::enumName(t);
        EXPECT_EQ(m.blobRenderer->type, t);
        EXPECT_TRUE(m.alive);
    }
    ASSERT_NE(b.GetSkinModel(), nullptr);
    EXPECT_EQ(b.bubbleModel, b.GetSkinModel()->bubble);
    EXPECT_FALSE(bubbleShown(b));
    EXPECT_NE(b.BlobAnimator(), nullptr);
    EXPECT_FLOAT_EQ(b.Size(), 1.f);
}

// One row of the table: the hits in the order they land, then what must hold after the last one.
// The size is that of the whole body, where 1 is the starting size.
struct HitCase {
    const char* name;
    std::vector<BlobType> hits;
    Parts left;
    const char* trigger;
    bool bubble;
    float size;
};

class BlobHits : public BlobBody, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BlobHits, PartsFallOffByTheBodyRule) {
    const HitCase& c = GetParam();
    Blob& b = made();
    for (BlobType t : c.hits) hit(b, t);
    // These are read before any frame passes, because the body decides at once. Only the scales
    // and models below need the tweens to finish.
    EXPECT_EQ(connected(b), c.left);
    EXPECT_EQ(lastTrigger(b), c.trigger);
    EXPECT_EQ(bubbleShown(b), c.bubble);
    EXPECT_EQ(b.bubbleOnly, c.bubble);
    EXPECT_NEAR(b.Size(), c.size, 1e-5f);
    step(30);  // every part's tween is over
    for (BlobType t : kWhole) {
        // A lost part ends at scale 0 with its model hidden, a kept one at scale 1 with its model
        // shown. In bubble mode the body is the exception: scale 1, model hidden.
        const bool on = c.left.contains(t);
        // The body's model gives way to the bubble, though the body itself stays.
        EXPECT_EQ(modelShown(b, t), on && !(t == kBody && c.bubble)) << engine::enumName(t);
        testing_support::expectNear(part(b, t).transform().localScale(), Vec3(on ? 1.f : 0.f));
    }
    testing_support::expectNear(b.transform().localScale(), Vec3(c.size));
}

// The last two rows show the sizes. After both legs, the body hit drops the head and arms, and
// with only the body left it also shrinks from 1 to 0.9. Two more hits give 0.8 and 0.7. Hits that
// only take parts off leave the size at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlobHits,
    ::testing::Values(
        HitCase{"BodyTakesBothArmsAndTheHead", {kBody}, {kBody, kLegL, kLegR}, "run", false, 1.f},
        HitCase{"AnArmGoesAlone", {kArmL}, {kHead, kBody, kArmR, kLegL, kLegR}, "run", false, 1.f},
        HitCase{"OneLeg", {kLegR}, {kHead, kBody, kArmL, kArmR, kLegL}, "oneleg", false, 1.f},
        HitCase{"NoLegsCrawls", {kLegL, kLegR}, {kHead, kBody, kArmL, kArmR}, "crawl", false, 1.f},
        // The hit that leaves only the body shows the bubble, and the bubble takes it too.
        HitCase{"BubbleOnly", {kLegL, kLegR, kBody}, {kBody}, "crawl", true, 0.9f},
        HitCase{"TheBubbleShrinksAtEveryHit",
                {kLegL, kLegR, kBody, kBody, kBody},
                {kBody},
                "crawl",
                true,
                0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlobBody, EachPartThatFallsOffGivesALightPulse) {
    Blob& b = made();
    hit(b, kBody);
    // The head and both arms fall, the struck body stays and gives no pulse. The leg then makes
    // the total 4.
    EXPECT_EQ(lightPulses(), 3);
    hit(b, kLegL);
    EXPECT_EQ(lightPulses(), 4);
}

TEST_F(BlobBody, IncreasePutsBackTheFirstMissingPartAndGrowsOnlyWhenNoneIsMissing) {
    Blob& b = made();
    hit(b, kArmL);
    hit(b, kHead);
    // The arm was lost first but the head returns first, so the order of loss does not count.
    b.Increase();  // the head comes before the left arm in the body
    EXPECT_EQ(connected(b), (Parts{kHead, kBody, kArmR, kLegL, kLegR}));
    EXPECT_FLOAT_EQ(b.Size(), 1.f);
    b.Increase();
    EXPECT_EQ(connected(b), kWhole);
    EXPECT_FLOAT_EQ(b.Size(), 1.f);
    // With nothing left to put back, the same call now adds 0.1 to the size.
    b.Increase();
    EXPECT_NEAR(b.Size(), 1.1f, 1e-5f);
    step(25);
    testing_support::expectNear(b.transform().localScale(), Vec3(1.1f));
}

TEST_F(BlobBody, APartPutBackOutOfTheBubbleEndsBubbleMode) {
    Blob& b = made();
    // Reaches the bubble directly, without hits. The one Increase that follows brings back the
    // head, which is enough to end the mode, but with no legs the body still crawls.
    b.BubbleMode();
    EXPECT_EQ(connected(b), Parts{kBody});
    EXPECT_TRUE(bubbleShown(b));
    EXPECT_FALSE(modelShown(b, kBody));
    b.Increase();
    EXPECT_EQ(connected(b), (Parts{kHead, kBody}));
    EXPECT_FALSE(bubbleShown(b));
    EXPECT_TRUE(modelShown(b, kBody));
    EXPECT_EQ(lastTrigger(b), "crawl");
    b.HumanMode();
    EXPECT_EQ(connected(b), kWhole);
    EXPECT_EQ(lastTrigger(b), "run");
}

TEST_F(BlobBody, APartConnectedAgainWhileItShrinksKeepsItsModel) {
    Blob& b = made();
    hit(b, kArmR);
    step(10);  // half way to nothing
    // The shrinking started by the hit would hide the model when it ends. Connecting again must
    // cancel that, and the 30 frames after it run well past the moment it would have happened.
    b.Connect(kArmR);
    step(30);
    EXPECT_TRUE(modelShown(b, kArmR));
    testing_support::expectNear(part(b, kArmR).transform().localScale(), Vec3(1.f));
}

TEST_F(BlobBody, APartTakenAwayWhileItShrinksLeavesItsModelAlone) {
    Blob& b = made();
    hit(b, kLegL);
    // Taken before the part is destroyed, since the part is the way to its model. The shrinking
    // must not reach for the model once its part is gone.
    BlobRenderer* model = part(b, kLegL).blobRenderer.get();
    world().destroy(&part(b, kLegL));  // the part alone, not its object
    step(30);
    EXPECT_TRUE(model->gameObject().activeSelf());
}

TEST_F(BlobBody, APartOrAModelThatIsNotThereIsReportedByItsTypeName) {
    Blob& b = place();
    // Switched off before Init, so that Init does not find them: for the right leg the whole part
    // is missing, for the left arm only its model.
    b.transform().find("Skin/LegRight")->gameObject().setActive(false);
    b.transform().find("Skin/ArmLeft/Model")->gameObject().setActive(false);
    b.Init();
    for (BlobType t : {kLegR, kArmL}) {
        logs.clear();
        b.Disconnect(t);
        b.Connect(t);
        // One error comes from Disconnect and one from Connect. The log is cleared for each type,
        // so neither sees the other's errors.
        EXPECT_EQ(logs.count(engine::log::Level::Error, "Not found " + engine::enumName(t)), 2);
    }
    // With the model missing, Disconnect stops before it marks the part as lost, and so gives no
    // pulse either.
    EXPECT_TRUE(part(b, kArmL).alive);  // never told
    EXPECT_EQ(lightPulses(), 0);
}

TEST_F(BlobBody, AHitBurstsTheBodyAndLeavesAnUprightSplatInTheSkinsColour) {
    Blob& b = made();
    b.transform().setPosition({2.f, 0.5f, 30.f});
    const engine::Color skin = b.GetSkinModel()->mainColor;
    CoolPool& pool = *CoolPool::Instance();
    // The front of each queue is what the pool hands out next, so looking before the hit tells
    // which objects the hit will use.
    engine::GameObject* burst = pool.pooledDict[Blob::EXPLODE_FX_TAG].front().get();
    engine::GameObject* splat = pool.pooledDict[Blob::SPLAT_FX_TAG].front().get();
    splat->transform().setRotation(
        engine::eulerToQuat({40.f, 0.f, 10.f}));  // as a last use left it
    hit(b, kArmL);
    ASSERT_TRUE(burst->activeSelf());
    ASSERT_TRUE(splat->activeSelf());
    testing_support::expectNear(burst->transform().position(), {2.f, 0.5f, 30.f});
    auto* particles = burst->getComponentInChildren<engine::ParticleSystem>();
    EXPECT_EQ(particles->startColor, skin);
    EXPECT_EQ(particles->plays(), 1);
    auto* shard = burst->transform().child(0)->gameObject().getComponent<engine::MeshRenderer>();
    auto* bubble = b.bubbleModel->getComponentInChildren<engine::MeshRenderer>(true);
    // The burst borrows the bubble's material, so its shards look like the skin being worn.
    EXPECT_EQ(shard->sharedMaterial(), bubble->sharedMaterial());
    testing_support::expectNear(splat->transform().position(), {2.f, 0.5f, 30.f});
    testing_support::expectNear(splat->transform().up(), b.transform().up());
    EXPECT_EQ(splat->getComponentInChildren<engine::MeshRenderer>()->material()->color, skin);

    // At 60 frames a second five seconds are 300 frames, and one more lets the return take place.
    step(5 * 60 + 1);  // the burst goes back to the pool after five seconds, the splat stays
    EXPECT_FALSE(burst->activeSelf());
    EXPECT_TRUE(splat->activeSelf());
    world().destroy(&b.gameObject());
    step();
    EXPECT_FALSE(splat->activeSelf());  // what the body left goes with it
}

TEST_F(BlobBody, SetUpFillsFourEffectPoolsOfTwoAfresh) {
    CoolPool& pool = *CoolPool::Instance();
    engine::GameObject* spark = make("Spark");
    // The pool is shared and outlives a single body, so a leftover entry is made by hand to show
    // that Init clears it.
    pool.Init("earlier", *spark, 1);
    made();
    EXPECT_FALSE(pool.pooledDict.contains("earlier"));
    for (const char* tag : {Blob::EXPLODE_FX_TAG, Blob::SPLAT_FX_TAG, Blob::INCREASE_ANIMATION_TAG,
                            Blob::DECREASE_ANIMATION_TAG}) {
        ASSERT_EQ(pool.pooledDict[tag].size(), 2u) << tag;
        for (const auto& o : pool.pooledDict[tag]) EXPECT_FALSE(o->activeSelf());
    }
}

// One row of the table: the skin chosen in the shop, whether the body keeps the skin it came with,
// and the colour its effects must take.
struct SkinCase {
    const char* worn;
    bool ownSkin;
    engine::Color effects;
};

class BlobSkins : public BlobBody, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(BlobSkins, TheWornSkinDressesTheBodyWhenItIsABlobSkin) {
    const SkinCase& c = GetParam();
    // Has to be set before Init, which is when the body picks its skin.
    ShopManager::Instance()->SetCurrentSkin(c.worn);
    Blob& b = place();
    // Looked up before Init, because with another blob skin on, the body holds a second SkinModel
    // and its own is switched off.
    SkinModel* own = b.gameObject().getComponentInChildren<SkinModel>();
    b.Init();
    EXPECT_EQ(own->gameObject().activeSelf(), c.ownSkin);
    EXPECT_EQ(b.GetSkinModel() == own, c.ownSkin);
    EXPECT_EQ(b.GetSkinModel()->mainColor, c.effects);
    EXPECT_EQ(b.explodeFX->getComponent<engine::ParticleSystem>()->startColor, c.effects);
    // The parts are those of the skin in use.
    EXPECT_EQ(b.muscles.size(), c.ownSkin ? 6u : 2u);
    for (const auto& [type, m] : b.muscles)
        EXPECT_TRUE(m->transform().isChildOf(b.GetSkinModel()->transform()));
}

// Three of the four keep the original look and its green: the default, one that is no blob skin,
// and a name the shop does not list. Only the last row swaps the skin, and with it the colour and
// the parts.
INSTANTIATE_TEST_SUITE_P(Cases, BlobSkins,
                         ::testing::Values(SkinCase{"Bulldog", true, {0.36f, 0.82f, 0.42f, 1.f}},
                                           // A pet is no look for the blob: it keeps its own.
                                           SkinCase{"Husky", true, {0.36f, 0.82f, 0.42f, 1.f}},
                                           SkinCase{"Unknown", true, {0.36f, 0.82f, 0.42f, 1.f}},
                                           SkinCase{"Ruby", false, {0.9f, 0.1f, 0.2f, 1.f}}),
                         [](const auto& info) { return std::string(info.param.worn); });

}  // namespace
