/*
 * Runs four scene components in a headless engine and checks what they have done after whole
 * frames. The tap guard has its own fixture, which builds a canvas with one button and counts the
 * clicks that get through. The depth, billboard and cursor tests build their objects in the test
 * body. Pointer input is set on platform.input and reaches the components in the frames that
 * step() runs.
 */
#include "engine/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "services/anti_double_click.h"
#include "services/billboard_object.h"
#include "services/custom_cursor.h"
#include "services/enable_depth.h"
#include "support/engine_fixture.h"
#include "support/vector_expect.h"

using testing_support::EngineTest;
using SceneHelpers = EngineTest;

namespace {

/// A button in the middle of a 1080 x 1920 screen canvas, guarded against double taps.
class AntiDoubleClickTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* canvas = make("Canvas");
        // The canvas stays inactive while it is put together, so the sizes, antiTime and the click
        // handler are all set before the button and its guard become active.
        canvas->setActive(false);
        canvas->addComponent<engine::ui::UIRect>()->sizeDelta = {1080.f, 1920.f};
        engine::GameObject* o = make("Button", canvas);
        o->addComponent<engine::ui::UIRect>()->sizeDelta = {300.f, 120.f};
        image = o->addComponent<engine::ui::Image>();
        button = o->addComponent<engine::ui::Button>();
        guard = o->addComponent<AntiDoubleClick>();
        guard->antiTime = 0.5f;
        button->addClickHandler([this] { ++clicks; });
        canvas->setActive(true);
        step();
    }
    /// A press and release on the button, one frame each.
    void tap() {
        // 540, 960 is half of 1080 x 1920, the middle of the canvas. A hold that was released
        // before step() would leave no frame with the pointer down.
        platform.input.hold({540.f, 960.f});
        step();
        platform.input.release();
        step();
    }
    engine::ui::Image* image = nullptr;
    engine::ui::Button* button = nullptr;
    AntiDoubleClick* guard = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(AntiDoubleClickTest, ATapBlocksFurtherTapsForItsTimeOfGameTime) {
    tap();
    EXPECT_EQ(clicks, 1) << "the tap itself goes through";
    // The click comes in the release frame. These 20 frames and the next press frame make 21, and
    // 21 / 60 = 0.35 s is still inside the 0.5 s block.
    step(20);
    tap();  // pressed 0.35 s after the click
    EXPECT_EQ(clicks, 1);
    step(10);
    tap();  // pressed 0.57 s after the first click
    EXPECT_EQ(clicks, 2);
}

TEST_F(AntiDoubleClickTest, AFrozenGameKeepsTheBlockUntilTimeRunsAgain) {
    tap();
    engine->time().setTimeScale(0.f);
    step(120);
    tap();
    EXPECT_EQ(clicks, 1);
    engine->time().setTimeScale(1.f);
    // 31 frames of 1/60 s are 0.517 s, just over antiTime. The 120 frozen frames above would have
    // been 2 s, so a guard on unscaled time would have let the earlier tap through.
    step(31);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(SceneHelpers, DepthIsTurnedOnForTheCameraOnTheSameObjectOnly) {
    engine::Camera* withDepth = make("a")->addComponent<engine::Camera>();
    withDepth->gameObject().addComponent<EnableDepth>();
    engine::Camera* other = make("b")->addComponent<engine::Camera>();
    make("c")->addComponent<EnableDepth>();  // no camera: nothing to do
    step();
    EXPECT_TRUE(withDepth->depthTexture);
    EXPECT_FALSE(other->depthTexture);
}

namespace {
/// Turns its object a little every frame, as a follow camera does.
class Turner : public engine::Component {
public:
    void onFrame() override {
        transform().setEulerAngles({10.f, transform().eulerAngles().y + 7.f, 0.f});
    }
};
}  // namespace

TEST_F(SceneHelpers, ABillboardFacesTheWayTheMainCameraLooksAfterItMovedThisFrame) {
    engine::GameObject* parent = make("parent");
    // The quarter turn tells world rotation from local: a sign that copied the camera's angles
    // into its local rotation would face 90 degrees away.
    parent->transform().setEulerAngles({0.f, 90.f, 0.f});
    engine::GameObject* sign = make("sign", parent);
    sign->addComponent<BillboardObject>();
    engine::GameObject* camera = make("camera");
    camera->addComponent<engine::Camera>()->isMain = true;
    camera->addComponent<Turner>();
    step(3);
    // A sign that copied the camera before this frame's turn would lag by 7 degrees and fail here.
    testing_support::expectNear(sign->transform().forward(), camera->transform().forward());
    testing_support::expectNear(sign->transform().up(), camera->transform().up());
}

TEST_F(SceneHelpers, TheCustomCursorFollowsThePointerInPlaceOfTheSystemOne) {
    engine->input().mutableState().screenSize = {540.f, 960.f};  // half the canvas's units
    engine::GameObject* canvas = make("Canvas");
    canvas->addComponent<engine::ui::UIRect>()->sizeDelta = {1080.f, 1920.f};
    engine::GameObject* panel = make("Panel", canvas);
    auto* panelRect = panel->addComponent<engine::ui::UIRect>();
    panelRect->anchorMin = panelRect->anchorMax = {0.75f, 0.25f};
    panelRect->sizeDelta = {200.f, 200.f};
    engine::GameObject* picture = make("Pointer", panel);
    auto* rect = picture->addComponent<engine::ui::UIRect>();
    rect->sizeDelta = {64.f, 64.f};
    rect->pivot = {0.f, 1.f};  // the tip at the top left
    engine::GameObject* holder = make("Cursor");
    // customCursor has to be set before activation, which already hides the system cursor: the
    // check below passes without a frame having run.
    holder->setActive(false);
    holder->addComponent<CustomCursor>()->customCursor = picture;
    holder->setActive(true);
    EXPECT_FALSE(engine->input().cursorVisible());

    // The second point is 10 pixels from the right edge, while the picture is 64 units or 32
    // pixels wide at this scale. The tip must stay on the pointer even where the picture runs off
    // the screen.
    for (engine::Vec2 at : {engine::Vec2{100.f, 200.f}, engine::Vec2{530.f, 20.f}}) {
        platform.input.hold(at);
        step();
        auto placed = engine::ui::placementOf(*picture, {540.f, 960.f});
        ASSERT_TRUE(placed);
        EXPECT_NEAR(placed->origin.x, at.x, 1e-3f);
        EXPECT_NEAR(placed->origin.y, at.y, 1e-3f);
        EXPECT_TRUE(picture->activeInHierarchy());
    }
    world().destroy(holder);
    step();
    EXPECT_TRUE(engine->input().cursorVisible());
}
