// How the runner and her pet move: the rules that turn what the game tells their animators
// into the poses of their body parts, and the rigs that pose the parts once a frame.

#include "elements/body_motion.h"
#include "core/character.h"
#include "elements/dog_animator.h"
#include "elements/player_behavior_controller.h"
#include "engine/tween/tween.h"
#include "support/run_fixture.h"

#include <memory>

namespace {

using engine::BodyPartKind;
using engine::BodyPose;
using testing_support::EngineTest;
using testing_support::RunTest;

constexpr float kFrame = 1.f / 60.f;

std::unique_ptr<engine::BodyPart> partOf(BodyPartKind kind, float side = 1.f, float phase = 0.f) {
    auto part = std::make_unique<engine::BodyPart>();
    part->part = kind;
    part->side = side;
    part->phase = phase;
    return part;
}

float turnAbout(const BodyPose& pose, engine::Vec3 axis) {
    float degrees = 0.f;
    for (const auto& turn : pose.turns)
        if (turn.axis == axis) degrees += turn.degrees;
    return degrees;
}
float pitch(const BodyPose& pose) {
    return turnAbout(pose, engine::kRight);
}
float spin(const BodyPose& pose) {
    return turnAbout(pose, engine::kUp);
}
float raise(const BodyPose& pose) {
    return turnAbout(pose, engine::kForward);
}
bool atRest(const BodyPose& pose) {
    for (const auto& turn : pose.turns)
        if (turn.degrees != 0.f) return false;
    return pose.shift == engine::Vec3(0.f);
}

/// The runner's rules on an animator of her own, a frame at a time.
class RunnerRules : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        animator = make("Girl")->addComponent<engine::Animator>();
    }
    void play(float seconds) {
        for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) FollowRunner(motion, *animator, kFrame);
    }
    BodyPose pose(BodyPartKind kind, float side = 1.f) { return PoseOf(motion, *partOf(kind, side)); }

    engine::Animator* animator = nullptr;
    BodyMotion motion;
};

TEST_F(RunnerRules, APoorRunnerSlouchesAndARichOneStandsProud) {
    // Standing still, so that only her wealth bends her.
    animator->setFloat("Rich", 0.f);
    play(3.f);
    BodyPose poorBody = pose(BodyPartKind::Body), poorHead = pose(BodyPartKind::Head);
    EXPECT_NEAR(motion.posture, 0.f, 0.01f);
    // Bent forward by 14 degrees, chin down by 8 (and the breath's 2 at most).
    EXPECT_NEAR(pitch(poorBody), 14.f, 0.2f);
    EXPECT_NEAR(pitch(poorHead), 8.f, 2.2f);

    BodyMotion poor = motion;
    motion = BodyMotion{};
    animator->setFloat("Rich", 1.f);
    play(3.f);
    EXPECT_NEAR(motion.posture, 1.f, 0.01f);
    EXPECT_NEAR(pitch(pose(BodyPartKind::Body)), -4.f, 0.2f);
    // At the same moment of her breath the chin is 16 degrees higher.
    EXPECT_NEAR(pitch(pose(BodyPartKind::Head)) - pitch(poorHead), -16.f, 0.3f);
    EXPECT_EQ(motion.clock, poor.clock);

    // Richer runners take longer, springier strides: 2.3 strides a second against 1.9.
    animator->setFloat("Speed", 1.f);
    play(2.f);
    float rich = motion.cycle;
    play(1.f);
    EXPECT_NEAR(motion.cycle - rich, 2.3f, 0.01f);
    animator->setFloat("Rich", 0.f);
    play(3.f);
    rich = motion.cycle;
    play(1.f);
    EXPECT_NEAR(motion.cycle - rich, 1.9f, 0.01f);
}

TEST_F(RunnerRules, SheRunsAtTheSpeedSetAndStandsWithoutIt) {
    animator->setFloat("Speed", 1.f);
    play(1.f);
    EXPECT_NEAR(motion.stride, 1.f, 0.01f);
    // Left and right legs swing to opposite sides; the arm goes against its leg.
    motion.cycle = 0.25f;
    EXPECT_NEAR(PoseOf(motion, *partOf(BodyPartKind::Leg, 1.f, 0.f)).turns[0].degrees, 38.f, 0.5f);
    EXPECT_NEAR(PoseOf(motion, *partOf(BodyPartKind::Leg, -1.f, 0.5f)).turns[0].degrees, -38.f, 0.5f);
    EXPECT_LT(pitch(PoseOf(motion, *partOf(BodyPartKind::Arm, 1.f, 0.f))), -30.f);
    animator->setFloat("Speed", 0.f);
    play(2.f);
    EXPECT_NEAR(motion.stride, 0.f, 0.01f);
    EXPECT_NEAR(pose(BodyPartKind::Leg).turns[0].degrees, 0.f, 0.01f);
}

TEST_F(RunnerRules, AWinStopsHerRunAndSheDances) {
    animator->setFloat("Speed", 1.f);
    play(1.f);
    animator->setTrigger("Win");
    play(1.f);
    EXPECT_NEAR(motion.dance, 1.f, 1e-4f);
    EXPECT_NEAR(motion.stride, 0.f, 0.01f);
    // She spins at 200 degrees a second with her arms up, and hops.
    EXPECT_NEAR(spin(pose(BodyPartKind::Body)), 200.f, 0.1f);
    // Dancing, an arm is at least half way up: 8 + 150 / 2 degrees out from her side.
    EXPECT_LT(raise(pose(BodyPartKind::Arm, -1.f)), -83.f);
    EXPECT_GT(raise(pose(BodyPartKind::Arm, 1.f)), 83.f);
    float highest = 0.f;
    for (int i = 0; i < 30; ++i) {
        play(kFrame);
        highest = std::max(highest, pose(BodyPartKind::Body).shift.y);
    }
    EXPECT_GT(highest, 0.3f);
}

TEST_F(RunnerRules, LosingTheRunFellsHerAndAHitOnlyMakesHerFlinch) {
    animator->setFloat("Speed", 1.f);
    play(1.f);
    // A hit weighs the hurt layer in: a recoil that is over within half a second.
    animator->setLayerWeight(1, 0.9f);
    animator->setTrigger("Lose");
    play(0.1f);
    EXPECT_GT(motion.flinch, 0.5f);
    // She rears up: 22 degrees less lean at the full recoil.
    BodyMotion calm = motion;
    calm.flinch = 0.f;
    EXPECT_NEAR(pitch(PoseOf(calm, *partOf(BodyPartKind::Body))) - pitch(pose(BodyPartKind::Body)),
                22.f * motion.flinch, 1e-3f);
    animator->setLayerWeight(1, 0.f);
    play(1.f);
    EXPECT_NEAR(motion.flinch, 0.f, 0.01f);
    EXPECT_NEAR(motion.fall, 0.f, 0.01f);
    EXPECT_NEAR(motion.stride, 1.f, 0.01f);

    // The loss of the run: she stops, sinks and falls forward, though the speed is still set.
    animator->setTrigger("Lose");
    play(2.f);
    EXPECT_NEAR(motion.fall, 1.f, 0.01f);
    EXPECT_NEAR(motion.stride, 0.f, 0.01f);
    BodyPose body = pose(BodyPartKind::Body);
    EXPECT_NEAR(body.shift.y, -0.35f, 0.02f);
    EXPECT_LT(pitch(body), -55.f);
    // A win after all stands her up again.
    animator->setTrigger("Win");
    play(2.f);
    EXPECT_NEAR(motion.fall, 0.f, 0.01f);
}

TEST_F(RunnerRules, APickUpCheersForAMoment) {
    animator->setTrigger("pickpocket");
    play(0.1f);
    EXPECT_GT(motion.cheer, 0.5f);
    EXPECT_GT(raise(pose(BodyPartKind::Arm, 1.f)), 80.f);
    play(1.f);
    EXPECT_NEAR(motion.cheer, 0.f, 0.01f);
    EXPECT_NEAR(raise(pose(BodyPartKind::Arm, 1.f)), 8.f, 0.5f);
}

TEST(PetRules, APetBarksWithItsHeadAndWalksWithItsLegs) {
    BodyMotion pet;
    for (int i = 0; i < 60; ++i) FollowPet(pet, false, true, kFrame);
    EXPECT_NEAR(pet.bark, 1.f, 0.01f);
    EXPECT_NEAR(pet.stride, 0.f, 0.01f);
    // The head nods 14 degrees each way at the bark's beat; the legs keep still.
    float nod = 0.f;
    for (int i = 0; i < 30; ++i) {
        FollowPet(pet, false, true, kFrame);
        nod = std::max(nod, std::abs(PoseOf(pet, *partOf(BodyPartKind::Head)).turns[0].degrees));
        EXPECT_EQ(PoseOf(pet, *partOf(BodyPartKind::Leg)).turns[0].degrees, 0.f);
    }
    EXPECT_GT(nod, 12.f);

    for (int i = 0; i < 60; ++i) FollowPet(pet, true, false, kFrame);
    EXPECT_NEAR(pet.bark, 0.f, 0.01f);
    EXPECT_NEAR(pet.stride, 1.f, 0.01f);
    float swing = 0.f;
    for (int i = 0; i < 30; ++i) {
        FollowPet(pet, true, false, kFrame);
        swing = std::max(swing, std::abs(PoseOf(pet, *partOf(BodyPartKind::Leg)).turns[0].degrees));
    }
    EXPECT_GT(swing, 35.f);
    EXPECT_LE(swing, 40.f);
}

/// Models built in a headless game whose frames are drawn: a runner with her animator and rig,
/// and a pet inside her.
class Rigs : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->setFramesDrawn(true);
        // Models as the content has them: built whole, their rigs take up the parts below.
        engine::GameObject* girl = make("Girl");
        body = part(girl, "Body", BodyPartKind::Body);
        leg = part(girl, "Leg", BodyPartKind::Leg);
        engine::GameObject* pet = make("Pet", girl);
        petHead = part(pet, "Head", BodyPartKind::Head);
        petLeg = part(pet, "Leg", BodyPartKind::Leg);
        pet->addComponent<engine::AnimationPlayer>();
        dog = pet->addComponent<DogAnimator>();
        animator = girl->addComponent<engine::Animator>();
        rig = girl->addComponent<RunnerMotion>();
    }
    engine::BodyPart* part(engine::GameObject* parent, const std::string& name, BodyPartKind kind) {
        auto* p = make(name, parent)->addComponent<engine::BodyPart>();
        p->part = kind;
        return p;
    }
    engine::Animator* animator = nullptr;
    RunnerMotion* rig = nullptr;
    DogAnimator* dog = nullptr;
    engine::BodyPart *body = nullptr, *leg = nullptr, *petHead = nullptr, *petLeg = nullptr;
};

TEST_F(Rigs, EachModelsPartsFollowTheirOwnRig) {
    animator->setFloat("Speed", 1.f);
    step(60);
    // She runs while her pet idles where it stands.
    EXPECT_EQ(leg->pose.turns[0].degrees, PoseOf(rig->motion, *leg).turns[0].degrees);
    EXPECT_NE(leg->pose.turns[0].degrees, 0.f);
    EXPECT_EQ(petLeg->pose.turns[0].degrees, 0.f);

    dog->playBarkingAnimation();
    step(30);
    EXPECT_GT(dog->motion.bark, 0.9f);
    EXPECT_EQ(petHead->pose.turns[0].degrees, PoseOf(dog->motion, *petHead).turns[0].degrees);
    dog->playWalkAnimation();
    step(60);
    EXPECT_GT(dog->motion.stride, 0.99f);
}

TEST_F(Rigs, APoseShowsEverythingItsFrameDid) {
    step();
    // The landing's last move sets the win as it completes, among the frame's last steps.
    bool won = false;
    engine::tween::moveLocalX(rig->transform(), 1.f, 0.5f).onComplete([this, &won] {
        animator->setTrigger("Win");
        won = true;
    });
    for (int i = 0; i < 60 && !won; ++i) step();
    ASSERT_TRUE(won);
    EXPECT_EQ(rig->motion.dance, engine->time().deltaTime());
    EXPECT_EQ(body->pose.turns[0].degrees, rig->motion.dance * 200.f);
}

TEST_F(Rigs, ARigThatStopsLeavesItsPartsAtRestAndTheClockStill) {
    animator->setFloat("Speed", 1.f);
    step(30);
    ASSERT_FALSE(atRest(leg->pose));
    rig->setEnabled(false);
    EXPECT_TRUE(atRest(leg->pose));
    EXPECT_TRUE(atRest(body->pose));
    float clock = rig->motion.clock;
    step(10);
    EXPECT_EQ(rig->motion.clock, clock);
    rig->setEnabled(true);
    step();
    EXPECT_FALSE(atRest(leg->pose));
    EXPECT_NEAR(rig->motion.clock, clock + kFrame, 1e-6f);
}

TEST_F(Rigs, APartOutOfSightIsPosedOnTheFrameItIsShown) {
    leg->gameObject().setActive(false);
    animator->setFloat("Speed", 1.f);
    step(30);
    EXPECT_TRUE(atRest(leg->pose));
    leg->gameObject().setActive(true);
    step();
    EXPECT_EQ(leg->pose.turns[0].degrees, PoseOf(rig->motion, *leg).turns[0].degrees);
    EXPECT_NE(leg->pose.turns[0].degrees, 0.f);
}

TEST_F(Rigs, FramesNobodyDrawsLeaveThePosesAloneButNotTheMotion) {
    engine->setFramesDrawn(false);
    step();
    animator->setFloat("Speed", 1.f);
    dog->playWalkAnimation();
    step(45);
    EXPECT_TRUE(atRest(leg->pose));
    EXPECT_TRUE(atRest(petLeg->pose));
    EXPECT_GT(rig->motion.stride, 0.9f);
    EXPECT_GT(dog->motion.stride, 0.9f);
    // The first frame drawn shows the motion as it has come on meanwhile.
    engine->setFramesDrawn(true);
    step();
    EXPECT_EQ(leg->pose.turns[0].degrees, PoseOf(rig->motion, *leg).turns[0].degrees);
    EXPECT_EQ(petLeg->pose.turns[0].degrees, PoseOf(dog->motion, *petLeg).turns[0].degrees);
    EXPECT_NE(leg->pose.turns[0].degrees, 0.f);
}

TEST(DrawnFrames, AreThoseOfABackendThatPresentsThem) {
    platform::headless::HeadlessPlatform headless;
    {
        engine::Engine quiet(headless.services());
        EXPECT_FALSE(quiet.framesDrawn());
    }
    engine::Services shown = headless.services();
    shown.present = [] {};
    engine::Engine drawn(shown);
    EXPECT_TRUE(drawn.framesDrawn());
}

/// The runner of the game's own scene, in her outfits, with her pet, in drawn frames.
class SceneRunner : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        engine->setFramesDrawn(true);
        writeLevel(1, {{"A", 1000, 10}});
        loadRun(1);
        step();
    }
    PlayerBehaviorController& meter() { return *game()->character->playerBehaviorController; }
    /// The pose of the part of `kind` in the outfit she wears.
    BodyPose worn(BodyPartKind kind) {
        for (auto* part : meter().outFitParent->getComponentsInChildren<engine::BodyPart>())
            if (part->part == kind) return part->pose;
        ADD_FAILURE() << "no " << engine::enumName(kind) << " in the outfit worn";
        return {};
    }
};

TEST_F(SceneRunner, HerPostureFollowsTheWealthMeterInEveryOutfit) {
    // Standing, she leans 14 degrees forward when poor and 4 back when rich.
    for (float rich : {0.f, 0.25f, 0.5f, 0.75f, 1.f, 0.f}) {
        meter().SetRich(rich);
        step(180);
        EXPECT_NEAR(pitch(worn(BodyPartKind::Body)), 14.f - 18.f * rich, 0.2f) << rich;
    }
}

TEST_F(SceneRunner, SheAndHerPetSetOffTogether) {
    game()->Play();
    step(60);
    float legs = 0.f, petLegs = 0.f;
    DogAnimator* pet = meter().dogAnimator.get();
    ASSERT_TRUE(pet);
    for (int i = 0; i < 30; ++i) {
        step();
        legs = std::max(legs, std::abs(pitch(worn(BodyPartKind::Leg))));
        for (auto* part : pet->gameObject().getComponentsInChildren<engine::BodyPart>())
            if (part->part == BodyPartKind::Leg) petLegs = std::max(petLegs, std::abs(pitch(part->pose)));
    }
    EXPECT_GT(legs, 30.f);
    EXPECT_GT(petLegs, 30.f);
}

}  // namespace
