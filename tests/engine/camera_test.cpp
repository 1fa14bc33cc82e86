/*
 * Checks the conversion between screen points and world points. The fixture builds one camera for
 * each listed case, with its own pose, field of view and screen size, and the tests compare round
 * trips, the centre and the edges with positions worked out from the camera's axes. A last test
 * sets up an engine of its own for a screen without height.
 */
#include "engine/camera.h"
#include "support/engine_fixture.h"
#include "support/vector_expect.h"

#include <cmath>

namespace {

void expectCameraNear(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-3f) {
    testing_support::expectNear(a, b, eps);
}

using engine::Camera;
using engine::Vec2;
using engine::Vec3;
using testing_support::EngineTest;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. Angles are in degrees and the screen size is in pixels.
struct CameraCase {
    const char* name;
    Vec3 position;
    Vec3 euler;
    float fieldOfView;
    Vec2 screen;
};

class CameraConversion : public EngineTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const CameraCase& c = GetParam();
        // The camera takes its aspect from the input state's screen size, so this has to be set
        // before any conversion.
        engine->input().mutableState().screenSize = c.screen;
        engine::GameObject* o = make("Camera");
        o->transform().setPosition(c.position);
        o->transform().setRotation(engine::eulerToQuat(c.euler));
        camera = o->addComponent<Camera>();
        camera->fieldOfView = c.fieldOfView;
    }
    Vec3 forward() const { return camera->transform().rotation() * engine::kForward; }
    Vec3 up() const { return camera->transform().rotation() * engine::kUp; }
    Vec3 right() const { return camera->transform().rotation() * engine::kRight; }

    Camera* camera = nullptr;
};

TEST_P(CameraConversion, ScreenToWorldAndBackRoundTrip) {
    Vec2 s = GetParam().screen;
    // Within a hundredth of a pixel.
    for (Vec3 p : {Vec3(0, 0, 1), Vec3(s.x, s.y, 5.5f), Vec3(s.x * 0.25f, s.y * 0.8f, 40),
                   Vec3(13, s.y - 7, 0.3f)})
        expectCameraNear(camera->worldToScreenPoint(camera->screenToWorldPoint(p)), p, 1e-2f);
    // The opposite round trip starts from points given in the camera's own axes. The tolerance
    // grows with the depth, from 0.004 at 4 units to 0.25 at 250, since a small error on screen
    // widens with distance.
    for (Vec3 local : {Vec3(1, 2, 10), Vec3(-3, 0.5f, 4), Vec3(0, 0, 250)}) {
        Vec3 w = camera->transform().position() + camera->transform().rotation() * local;
        expectCameraNear(camera->screenToWorldPoint(camera->worldToScreenPoint(w)), w, 1e-3f * local.z);
    }
}

TEST_P(CameraConversion, TheScreenCentreAtDistanceDIsDInFront) {
    Vec2 s = GetParam().screen;
    // The third screen coordinate is the distance along the view direction in world units, not a
    // normalized depth.
    for (float d : {0.5f, 5.5f, 100.f})
        expectCameraNear(camera->screenToWorldPoint({s.x / 2, s.y / 2, d}),
                   camera->transform().position() + forward() * d);
}

TEST_P(CameraConversion, TheEdgesFollowTheVerticalFieldOfViewAndTheScreenShape) {
    const CameraCase& c = GetParam();
    float d = 8.f;
    // Half the vertical angle gives half the height. For "Steering", 8 * tan(30°) is about 4.62,
    // and the width follows from the screen's shape: 4.62 * 1080 / 1920 is about 2.60.
    float halfHeight = d * std::tan(c.fieldOfView * 0.5f * 3.14159265f / 180.f);
    float halfWidth = halfHeight * c.screen.x / c.screen.y;
    Vec3 centre = camera->transform().position() + forward() * d;
    // Screen y grows upwards: the full height is the top edge, and y = 0 in the last point is the
    // bottom one.
    expectCameraNear(camera->screenToWorldPoint({c.screen.x / 2, c.screen.y, d}),
               centre + up() * halfHeight);
    expectCameraNear(camera->screenToWorldPoint({0, c.screen.y / 2, d}), centre - right() * halfWidth);
    expectCameraNear(camera->screenToWorldPoint({c.screen.x, 0, d}),
               centre + right() * halfWidth - up() * halfHeight);
    EXPECT_FLOAT_EQ(camera->aspect(), c.screen.x / c.screen.y);
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraConversion,
                         ::testing::Values(
                             // The steering camera of the gameplay scene: at the origin, facing +z.
                             CameraCase{"Steering", {0, 0, 0}, {0, 0, 0}, 60, {1080, 1920}},
                             CameraCase{
                                 "FollowLandscape", {0, 4, -1}, {20, 0, 0}, 60, {1920, 1080}},
                             CameraCase{"TurnedWide", {12, -3, 40}, {-10, 135, 5}, 90, {720, 1280}},
                             CameraCase{"Narrow", {-5, 2, 3}, {0, 270, 0}, 25, {1000, 1000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraAspect, AScreenWithNoHeightGivesASquareAspect) {
    // Declared before the engine that uses its services, so that it is destroyed after it.
    platform::headless::HeadlessPlatform p;
    engine::Engine e(p.services());
    engine::GameObject* o = e.world().createObject("Camera");
    Camera* camera = o->addComponent<Camera>();
    // Width divided by this height would not be finite. The aspect falls back to 1, which keeps
    // the converted point finite too.
    e.input().mutableState().screenSize = {800, 0};
    EXPECT_FLOAT_EQ(camera->aspect(), 1.f);
    Vec3 w = camera->screenToWorldPoint({400, 0, 2});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
}

}  // namespace
