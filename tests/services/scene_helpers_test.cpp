#include "engine/camera.h"
#include "engine/ui/button.h"
#include "services/anti_double_click.h"
#include "services/billboard_object.h"
#include "services/enable_depth.h"
#include "support/engine_fixture.h"
#include "support/vector_expect.h"

using testing_support::EngineTest;
using SceneHelpers = EngineTest;

namespace {

class AntiDoubleClickTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* o = make("button");
        o->setActive(false);
        image = o->addComponent<engine::ui::Image>();
        button = o->addComponent<engine::ui::Button>();
        guard = o->addComponent<AntiDoubleClick>();
        guard->antiTime = 0.5f;
        button->addClickHandler([this] { ++clicks; });
        o->setActive(true);
        step();
    }
    engine::ui::Image* image = nullptr;
    engine::ui::Button* button = nullptr;
    AntiDoubleClick* guard = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(AntiDoubleClickTest, ATapBlocksTheGraphicForItsTimeOfGameTime) {
    button->click();
    EXPECT_EQ(clicks, 1) << "the tap itself goes through";
    EXPECT_FALSE(image->raycastTarget);
    step(29);  // 0.48 s
    EXPECT_FALSE(image->raycastTarget);
    step(2);
    EXPECT_TRUE(image->raycastTarget);
}

TEST_F(AntiDoubleClickTest, AFrozenGameKeepsTheBlockUntilTimeRunsAgain) {
    button->click();
    engine->time().setTimeScale(0.f);
    step(120);
    EXPECT_FALSE(image->raycastTarget);
    engine->time().setTimeScale(1.f);
    step(31);
    EXPECT_TRUE(image->raycastTarget);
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
    parent->transform().setEulerAngles({0.f, 90.f, 0.f});
    engine::GameObject* sign = make("sign", parent);
    sign->addComponent<BillboardObject>();
    engine::GameObject* camera = make("camera");
    camera->addComponent<engine::Camera>()->isMain = true;
    camera->addComponent<Turner>();
    step(3);
    testing_support::expectNear(sign->transform().forward(), camera->transform().forward());
    testing_support::expectNear(sign->transform().up(), camera->transform().up());
}
