/*
 * Checks how the camera closes in on an anchor, first with a bare camera and anchor, then in a
 * loaded run. The bare tests call the chase by hand after a frame has set the frame time, so the
 * share of the way covered can be compared with exact numbers. The run tests leave the calls to
 * the game and look only at the distance between the camera and the character's anchor. The chase
 * flag is switched off in both settings, to show that it holds back the gradual chase but not the
 * immediate jump.
 */
#include "core/camera_controller.h"
#include "core/character.h"
#include "support/run_fixture.h"
#include "support/vector_expect.h"

namespace {

// Sets the tolerance to 1e-4 for the calls below that give none.
void expectNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-4f) {
    testing_support::expectNear(a, b, eps);
}

using engine::Vec3;
using testing_support::EngineTest;
using testing_support::RunTest;

// The camera starts at the origin, unturned. The anchor at (10, 6, -4) plus the offset (0, 1, 0)
// gives the target (10, 7, -4). The offset lies along the axis of the anchor's 90 degree turn, so
// that turn does not change the target.
class FollowCamera : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        follow = make("FollowCamera")->addComponent<CameraController>();
        follow->offset = {0, 1, 0};
        anchor = make("Anchor");
        anchor->transform().setPosition({10, 6, -4});
        anchor->transform().setRotation(engine::eulerToQuat({0, 90, 0}));
    }
    engine::Transform& camera() { return follow->transform(); }

    CameraController* follow = nullptr;
    engine::GameObject* anchor = nullptr;
};

TEST_F(FollowCamera, ChaseDoesNothingWhenDisabledButChaseImmediateStillJumps) {
    // Gives the clock a frame, so that a camera that stays put shows the flag at work and not a
    // frame time of zero.
    step();
    follow->ChaseEnable = false;
    follow->Chase(anchor);
    expectNear(camera().position(), {0, 0, 0});
    EXPECT_EQ(camera().rotation(), engine::identityRotation());

    follow->ChaseImmediate(anchor);
    expectNear(camera().position(), {10, 7, -4});
    EXPECT_NEAR(engine::angleBetween(camera().rotation(), anchor->transform().rotation()), 0.f,
                1e-3f);

    follow->ChaseEnable = true;
    follow->Chase(nullptr);  // no anchor: the camera stays
    expectNear(camera().position(), {10, 7, -4});
}

// Expected share is the rate times the smoothed frame time, at most 1. For "Slow" that is 30/60 =
// 0.5 of the way and 12/60 = 0.2 of the turn; at twice the time scale they become 1 and 0.4.
struct RateCase {
    const char* name;
    float velocity;
    float smoothRotate;
    float timeScale;
    float positionShare;  // of the way to the anchor covered in one frame
    float rotationShare;
};

class FollowRates : public FollowCamera, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FollowRates, OneChaseCoversRateTimesSmoothedFrameTimeClampedAtOne) {
    const RateCase& c = GetParam();
    follow->velocity = c.velocity;
    follow->smoothRotate = c.smoothRotate;
    // Set before the step, because the frame time that the chase reads is scaled when the frame
    // runs.
    engine->time().setTimeScale(c.timeScale);
    step();
    follow->Chase(anchor);
    // The start is the origin, so the share times the target is the position itself: a share of
    // 0.5 gives (5, 3.5, -2).
    expectNear(camera().position(), Vec3(10, 7, -4) * c.positionShare);
    // Measured from both ends: a share of 0.2 must be 18 degrees from the start and 72 from the
    // anchor. The two add up to 90 only if the camera turns along the direct arc.
    EXPECT_NEAR(engine::angleBetween(camera().rotation(), engine::identityRotation()),
                90.f * c.rotationShare, 0.05f);
    EXPECT_NEAR(engine::angleBetween(camera().rotation(), anchor->transform().rotation()),
                90.f * (1.f - c.rotationShare), 0.05f);
}

// Headless frames are 1/60 s, so the smoothed frame time is 1/60 times the time scale.
INSTANTIATE_TEST_SUITE_P(Rates, FollowRates,
                         ::testing::Values(RateCase{"SceneDefaults", 50, 50, 1, 50.f / 60,
                                                    50.f / 60},
                                           RateCase{"Slow", 30, 12, 1, 0.5f, 0.2f},
                                           RateCase{"PositionClamped", 120, 6, 1, 1, 0.1f},
                                           RateCase{"BothClamped", 60, 600, 1, 1, 1},
                                           RateCase{"DoubleTimeScale", 30, 12, 2, 1, 0.4f},
                                           RateCase{"Frozen", 50, 50, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class FollowCameraInARun : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        writeLevel(1, {{"Straight", 1000, 10}});
        loadRun(1);
    }
    CameraController& follow() { return *game()->cameraController; }
    engine::Transform& anchor() { return game()->character->FlowCamera()->transform(); }
};

TEST_F(FollowCameraInARun, TheCameraThatRendersIsTheOneThatChases) {
    engine::Camera* rendering = engine::Camera::main();
    ASSERT_TRUE(rendering);
    EXPECT_EQ(&rendering->gameObject(), &follow().gameObject());
    EXPECT_EQ(&anchor().gameObject(), world().activeScene()->find("Character/CameraAnchor"));
}

TEST_F(FollowCameraInARun, SetUpPutsTheCameraOnTheAnchorAndPlayKeepsItClose) {
    expectNear(follow().transform().position(), anchor().position(), 1e-3f);
    float startZ = anchor().position().z;
    game()->Play();
    step(60);
    // The character ran 10 units; at 50 x 1/60 a frame the camera trails a few centimetres.
    EXPECT_NEAR(anchor().position().z - startZ, 10.f, 0.2f);
    // The anchor gains 1/6 unit a frame and the chase leaves 1/6 of the gap, so the gap g settles
    // where (g + 1/6) / 6 = g, at 1/30 or about 0.033. This holds only if the chase comes after
    // the character's move in the frame.
    EXPECT_LT(glm::distance(follow().transform().position(), anchor().position()), 0.05f);
}

TEST_F(FollowCameraInARun, WithChaseDisabledTheCameraStaysWhileTheCharacterRuns) {
    game()->Play();
    // Lets the camera follow for a few frames first, so the flag stops a chase already under way.
    step(5);
    follow().ChaseEnable = false;
    Vec3 before = follow().transform().position();
    step(30);
    expectNear(follow().transform().position(), before);
    // Thirty frames at 10 units a second are 5 units of road; the bound of 4 leaves some slack.
    EXPECT_GT(glm::distance(before, anchor().position()), 4.f);
}

}  // namespace
