/*
 * Drives the player's character through a loaded run with scripted pointer and key input, and
 * checks where its body ends up, how it jumps and what its pet and animator show. A test writes
 * any extra content first, then loads the run, then feeds input and steps frames, since input
 * takes effect only when a frame runs. Steering is covered by a table of small scripts whose
 * expected offsets follow from the screen size, the key speed and the smoothing. Jumps are
 * compared with the parabola of a launch at 5 units a second under a gravity of 9.8. The remaining
 * tests cover the end of steering, the choice between the scene's pet and a skin's, and the air
 * line flag.
 */
#include "core/character.h"
#include "elements/dog_animator.h"
#include "elements/player_behavior_controller.h"
#include "meta/shop_manager.h"
#include "support/run_fixture.h"

#include <cmath>
#include <vector>

namespace {

using engine::Key;
using testing_support::RunTest;
using testing_support::TestPart;

// The steering camera sits at the origin facing +z with a 60 degree view on a 1080 x 1920
// screen; the drag reads the world point 5.5 units ahead and doubles it by 2.2.
const float kUnitsPerPixel =
    2.f / 1080.f * 5.5f * std::tan(30.f * 3.14159265f / 180.f) * (1080.f / 1920.f) * 2.2f;
// The middle of the 1080 pixel width. Drags count from where the touch began, so the starting
// point itself does not matter to the offset.
constexpr float kCentre = 540.f;
constexpr float kHeight = 960.f;

// The short first part lets a test cross into the second after about two seconds at 10 units a
// second; the long second part keeps the finish out of reach.
class CharacterRun : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        writeLevel(1, {{"A", 20, 10}, {"B", 1000, 10}});
    }
    /// Loads the run and steps once more, so that every object of the scene has started.
    void startRun() {
        loadRun(1);
        ASSERT_TRUE(game());
        step();
    }
    Character& character() { return *game()->character; }
    engine::Transform& body() { return character().Head()->transform(); }
    PlayerBehaviorController& wealth() { return *character().playerBehaviorController; }
    // Finds the pet by its fixed place in the scene, so a pet that came with a skin is not
    // returned. Null if the scene has none there.
    DogAnimator* scenePet() {
        engine::Transform* t = character().transform().find("Head/Pet");
        return t ? t->gameObject().getComponent<DogAnimator>() : nullptr;
    }
    // Counts over everything played so far, so a test compares running totals: 1 after the first
    // jump, 2 after the second. The volume of each one is checked on the way.
    int jumpSounds() {
        int n = 0;
        for (const auto& s : platform.audio.played)
            if (s.name == "DM-CGS-47") {
                EXPECT_NEAR(s.volume, 0.6f, 1e-6f);
                ++n;
            }
        return n;
    }

    // The pointer stays down afterwards. Two calls in a row therefore make one drag, and a new
    // touch needs a release and a frame in between.
    void hold(float x, int frames) {
        platform.input.hold({x, kHeight});
        step(frames);
    }
    // The key goes up after the last frame, so the game sees the release only on the next step.
    void key(Key k, int frames) {
        platform.input.holdKey(k, true);
        step(frames);
        platform.input.holdKey(k, false);
    }
};

// One step of a steering script: hold the pointer at x, let go, hold an arrow key, or set
// the time scale; then run `frames` frames.
enum class Do { Hold, Release, Right, Left, Both, TimeScale };
// The value is the pointer's x for a hold and the scale for a time scale step; the other actions
// ignore it. A time scale step runs no frames, whatever its count says.
struct Step {
    Do what;
    float value = 0.f;
    int frames = 0;
};

// The expected offset is measured from the middle of the road, positive to the right, after the
// last step of the script.
struct SteerCase {
    const char* name;
    std::vector<Step> script;
    float expectedX;
    float eps = 1e-4f;
};

class Steering : public CharacterRun, public ::testing::WithParamInterface<SteerCase> {
protected:
    void run(const Step& s) {
        switch (s.what) {
            case Do::Hold:
                return hold(s.value, s.frames);
            case Do::Release:
                platform.input.release();
                return step(s.frames);
            case Do::Right:
                return key(Key::Right, s.frames);
            case Do::Left:
                return key(Key::Left, s.frames);
            case Do::Both:
                // Left is held around the whole press of right, so the two are down together in
                // every frame counted.
                platform.input.holdKey(Key::Left, true);
                key(Key::Right, s.frames);
                return platform.input.holdKey(Key::Left, false);
            case Do::TimeScale:
                return engine->time().setTimeScale(s.value);
        }
    }
};

TEST_P(Steering, TheBodyEndsAtTheExpectedOffset) {
    startRun();
    for (const Step& s : GetParam().script) run(s);
    EXPECT_NEAR(body().localPosition().x, GetParam().expectedX, GetParam().eps);
    // The lane value must be the body's offset itself, not the one that the drag is still heading
    // for.
    EXPECT_FLOAT_EQ(character().LaneTime(), body().localPosition().x);
    // Compared exactly: steering alone must not lift the body at all.
    EXPECT_EQ(body().localPosition().y, 0.f);
}

// About 1.46 units, well inside the edge at 2.8. Even one and a half times as much, about 2.18, is
// not cut off.
const float k200 = 200.f * kUnitsPerPixel;  // a drag of 200 pixels
// One frame at the centre fixes the point that the drag is measured from; it moves nothing by
// itself.
const Step kTouch{Do::Hold, kCentre, 1};
// Each frame leaves a quarter of the gap, so after 60 frames nothing measurable is left.
const Step kDrag200{Do::Hold, kCentre + 200, 60};

// Arrow keys move 10 units a second, or 1/6 a frame: 15 frames give 2.5 and 6 give 1. A drag
// closes 0.75 of its gap a frame, so two frames cover 1 - 0.25 x 0.25 = 0.9375. That share grows
// with the time scale: 0.375 at half, and 1.5 cut to 1 at double. A new touch starts from the
// present offset, so going from 100 to 200 pixels adds half of a 200 pixel drag.
INSTANTIATE_TEST_SUITE_P(
    Drags, Steering,
    ::testing::Values(
        SteerCase{"FollowsTheFingerInsideTheRoad", {kTouch, kDrag200}, k200},
        SteerCase{"FarPastTheRightEdgeHoldsAt2_8", {kTouch, {Do::Hold, 6000, 60}}, 2.8f},
        SteerCase{"FarPastTheLeftEdgeHoldsAt2_8", {kTouch, {Do::Hold, -6000, 60}}, -2.8f},
        SteerCase{"ReleasingKeepsTheOffset", {kTouch, kDrag200, {Do::Release, 0, 30}}, k200},
        SteerCase{"ATouchElsewhereContinuesFromThePresentOffset",
                  {kTouch, kDrag200, {Do::Release, 0, 5}, {Do::Hold, 100, 60}},
                  k200},
        SteerCase{"ASecondDragAddsToThePresentOffset",
                  {kTouch, kDrag200, {Do::Release, 0, 5}, {Do::Hold, 100, 1}, {Do::Hold, 200, 60}},
                  1.5f * k200},
        SteerCase{"TheFirstFrameOfATouchAsksForExactlyThePresentOffset",
                  {{Do::Right, 0, 9}, {Do::Hold, 900, 1}},
                  1.5f,
                  1e-6f},
        SteerCase{"ArrowKeysStopAtTheEdgeLikeTheDrag",
                  {kTouch, {Do::Hold, 6000, 60}, {Do::Release, 0, 1}, {Do::Right, 0, 30}},
                  2.8f},
        SteerCase{"AHeldLeftArrowKeyStopsAtTheLeftEdge", {{Do::Left, 0, 300}}, -2.8f},
        SteerCase{"TheLeftArrowKeyMovesAtSwipeSpeed", {{Do::Left, 0, 15}}, -2.5f},
        SteerCase{"BothArrowKeysTogetherHoldStill",
                  {{Do::Right, 0, 6}, {Do::Both, 0, 30}},
                  1.f},
        SteerCase{"SmoothingCoversThreeQuartersInAFrame",
                  {kTouch, {Do::Hold, kCentre + 200, 1}},
                  k200 * 0.75f},
        SteerCase{"SmoothingCompoundsOverFrames",
                  {kTouch, {Do::Hold, kCentre + 200, 2}},
                  (1.f - 0.25f * 0.25f) * k200},
        SteerCase{"SmoothingAtHalfTimeScale",
                  {{Do::TimeScale, 0.5f}, kTouch, {Do::Hold, kCentre + 200, 1}},
                  k200 * 0.375f},
        SteerCase{"SmoothingIsClampedAtOne",
                  {{Do::TimeScale, 2.f}, kTouch, {Do::Hold, kCentre + 200, 1}},
                  k200},
        SteerCase{"TimeScaleZeroFreezesTheDrag", {{Do::TimeScale, 0.f}, kTouch, kDrag200}, 0.f},
        SteerCase{"TimeScaleZeroFreezesTheKeys", {{Do::TimeScale, 0.f}, {Do::Right, 0, 30}}, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterRun, TheRunSteersTheCharacterOfTheLoadedScene) {
    startRun();
    EXPECT_EQ(world().findObjectOfType<Character>(), &character());
    EXPECT_EQ(character().mainCamera.get(),
              world().activeScene()->find("SteeringCamera")->getComponent<engine::Camera>());
}

TEST_F(CharacterRun, SpaceJumpsA1_02SecondParabolaPeakingAt1_28) {
    startRun();
    platform.input.tapKey(Key::Space);
    step();
    // Stops here if no jump began; otherwise the loop below would be skipped and its peak would
    // stay 0.
    ASSERT_TRUE(character().Jumping());
    EXPECT_EQ(jumpSounds(), 1);
    EXPECT_FLOAT_EQ(character().JumpTotalTime(), 2.f * 5.f / 9.8f);

    float peak = 0.f;
    int airborneFrames = 0;
    // The flight takes about 61 frames. The cap ends the loop if the body never lands.
    while (character().Jumping() && airborneFrames < 200) {
        step();
        peak = std::max(peak, body().localPosition().y);
        ++airborneFrames;
    }
    // Landing is noticed only on a whole frame, so the time may be off by one frame.
    EXPECT_NEAR(airborneFrames / 60.f, 2.f * 5.f / 9.8f, 1.f / 60.f);
    // The height is sampled once a frame. Even a whole frame away from the top it is only 9.8 / 2
    // / 3600, about 0.0014, below the true peak.
    EXPECT_NEAR(peak, 5.f * 5.f / (2.f * 9.8f), 2e-3f);
    step(30);
    EXPECT_NEAR(body().localPosition().y, 0.f, 1e-4f);
    EXPECT_NEAR(character().HeadY(), 0.f, 1e-4f);
    EXPECT_EQ(jumpSounds(), 1);
}

TEST_F(CharacterRun, AJumpDuringAJumpIsIgnoredAndOnlyStartedJumpsSound) {
    startRun();
    character().Jump();
    // Ten frames in, the body is still rising, as the top comes after about 30. A second jump that
    // restarted the flight would drop it to the ground, so a greater height on the next frame
    // shows that the first goes on.
    step(10);
    float y = body().localPosition().y;
    character().Jump();  // ignored: the flight goes on
    step();
    EXPECT_GT(body().localPosition().y, y);
    // Space held from mid-air through the landing: it went down while jumping, so no jump.
    platform.input.holdKey(Key::Space, true);
    // Longer than the whole flight of about 61 frames, so the key is still down well after the
    // landing.
    step(100);
    EXPECT_FALSE(character().Jumping());
    EXPECT_EQ(jumpSounds(), 1);
    // The key has to be up for a frame before the next tap counts as a new press.
    platform.input.holdKey(Key::Space, false);
    step();
    platform.input.tapKey(Key::Space);
    step();
    EXPECT_TRUE(character().Jumping());
    EXPECT_EQ(jumpSounds(), 2);
}

TEST_F(CharacterRun, TimeScaleZeroFreezesTheJump) {
    startRun();
    character().Jump();
    step(20);
    engine->time().setTimeScale(0.f);
    step();  // the body takes the height worked out in the frame before
    float y = body().localPosition().y;
    // Two seconds of frames, about twice a whole jump, so a flight that still ran would have
    // ended.
    step(120);
    EXPECT_TRUE(character().Jumping());
    EXPECT_FLOAT_EQ(body().localPosition().y, y);
    engine->time().setTimeScale(1.f);
    step(60);
    EXPECT_FALSE(character().Jumping());
}

TEST_F(CharacterRun, BeforeTheFirstJumpTheBodyStaysOnTheGround) {
    startRun();
    // No flight time has been worked out before the first jump, so the height must not depend on
    // one; the loops below check this for keys and for a drag.
    EXPECT_EQ(character().JumpTotalTime(), 0.f);
    platform.input.holdKey(Key::Right, true);
    for (int i = 0; i < 30; ++i) {
        step();
        ASSERT_EQ(body().localPosition().y, 0.f);
    }
    platform.input.holdKey(Key::Right, false);
    hold(kCentre, 1);
    for (int i = 0; i < 30; ++i) {
        // Moves the pointer 10 pixels further left each frame, so the body is being steered in
        // nearly every frame checked.
        hold(kCentre - 10.f * float(i), 1);
        ASSERT_EQ(body().localPosition().y, 0.f);
    }
    EXPECT_FALSE(character().Jumping());
    EXPECT_EQ(jumpSounds(), 0);
}

TEST_F(CharacterRun, PlayKeepsSteeringUntilTheRunIsFinished) {
    startRun();
    game()->Play();
    key(Key::Right, 6);
    EXPECT_NEAR(body().localPosition().x, 1.f, 1e-4f);
    game()->Land();  // brings the body back to the middle
    // If steering still worked, a second of the right key would carry the body to the edge at 2.8.
    // Staying at 0 shows that the input is ignored after landing.
    platform.input.holdKey(Key::Right, true);
    step(60);
    EXPECT_NEAR(body().localPosition().x, 0.f, 1e-4f);
}

TEST_F(CharacterRun, WithoutASkinModelTheScenePetStaysAndIsTheOneTheMeterHolds) {
    startRun();
    ASSERT_TRUE(scenePet());
    EXPECT_TRUE(scenePet()->gameObject().activeInHierarchy());
    EXPECT_EQ(wealth().dogAnimator.get(), scenePet());
    EXPECT_EQ(character().RoadWith(), 3.f - Character::RADIUS);
    EXPECT_FALSE(character().Jumping());
}

TEST_F(CharacterRun, WithASkinModelTheCopysPetReplacesTheScenePet) {
    // The skin is saved inactive and away from the origin, so the checks below can tell that the
    // copy was switched on and moved into place.
    content.write("Skins/Poodle.json", R"({"name": "Poodle", "active": false, "position": [4, 4, 4],
        "children": [{"name": "Body", "components": [{"type": "AnimationPlayer"}, {"type": "DogAnimator"}]}]})");
    // Chosen before the run loads, because the copy of the skin is made while the run is set up.
    ShopManager::Instance()->SetCurrentSkin("Poodle");
    startRun();
    ASSERT_TRUE(scenePet());
    EXPECT_FALSE(scenePet()->gameObject().activeSelf());
    DogAnimator* pet = wealth().dogAnimator.get();
    ASSERT_TRUE(pet);
    EXPECT_NE(pet, scenePet());
    // The pet's animator sits on the child "Body", so its parent is the root of the copy.
    engine::Transform& copy = *pet->transform().parent();
    EXPECT_EQ(copy.parent(), &body());
    EXPECT_TRUE(pet->gameObject().activeInHierarchy());
    EXPECT_EQ(copy.localPosition(), engine::Vec3(0.f, 0.f, -2.13f));

    game()->Play();
    EXPECT_EQ(pet->_animation->current(), "Walk");
}

// Holds the call as a member pointer, so one test body serves all three rows.
struct AnimationCase {
    const char* name;
    void (Character::*call)();
    float speed;          // the "Speed" parameter after Play, then the call
    const char* trigger;  // the last trigger set, or ""
    bool petWalks;
};

class CharacterAnimation : public CharacterRun,
                           public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(CharacterAnimation, SetsTheRunnersParametersAndWalksOrIdlesThePet) {
    const AnimationCase& c = GetParam();
    startRun();
    // Every row begins from a playing character. WarmUp thus has to bring the speed back from 1 to
    // 0, while Lose leaves it at 1 and only adds its trigger.
    character().Play();
    (character().*c.call)();
    engine::Animator& anim = *wealth().anim;
    EXPECT_EQ(anim.getFloat("Speed"), c.speed);
    // Taking the last entry of an empty history is undefined, so no trigger at all is read as "".
    std::string last(anim.triggerHistory().empty() ? "" : anim.triggerHistory().back());
    EXPECT_EQ(last, c.trigger);
    EXPECT_EQ(scenePet()->_animation->current(), c.petWalks ? "Walk" : "idle");
    EXPECT_EQ(scenePet()->idleNadbark, !c.petWalks);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CharacterAnimation,
    ::testing::Values(AnimationCase{"Play", &Character::Play, 1.f, "", true},
                      AnimationCase{"Lose", &Character::Lose, 1.f, "Lose", false},
                      AnimationCase{"WarmUp", &Character::WarmUp, 0.f, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterRun, MoveFollowsTheAirLineFlagOfTheCurrentPart) {
    startRun();
    // Flags only the second part, so the first one shows the value without the flag.
    static_cast<TestPart*>(level()->levelParts.at(1))->air = true;
    game()->Play();
    step();
    EXPECT_FALSE(character().InAirLine());
    // The first part is 20 units long, about 120 frames at 10 units a second; the cap of 300
    // leaves room and still ends the loop if the part never changes.
    for (int i = 0; i < 300 && level()->iPath == 0; ++i) step();
    ASSERT_EQ(level()->iPath, 1);
    EXPECT_TRUE(character().InAirLine());
    // Cleared while the character is still on the part. One frame is enough to notice, so the flag
    // is read as the run moves and not just on entering the part.
    static_cast<TestPart*>(level()->levelParts.at(1))->air = false;
    step();
    EXPECT_FALSE(character().InAirLine());
}

}  // namespace
