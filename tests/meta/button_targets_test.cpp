// Buttons a finger can hit: every button of the home screen, the shop and the result screen
// takes presses over at least 48 dp each way (144 units of the 1080 x 1920 layout, made for
// a phone 1080 pixels wide at 480 dots per inch), and on the home screen a press beside a
// button does not start the run by accident.

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "meta/result_scene.h"
#include "meta/start_control.h"
#include "rooms_fixture.h"
#include "support/run_fixture.h"

#include <functional>
#include <map>

namespace {

using engine::ui::ScreenRect;

constexpr float kTarget = 144.f;

class ButtonTargets;

struct ScreenCase {
    const char* name;
    const char* scene;
    /// Brings up the part of the screen to look at.
    std::function<void(ButtonTargets&)> show;
    size_t buttons;  // at least this many buttons on it
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonTargets : public testing_support::RoomsTest,
                      public ::testing::WithParamInterface<ScreenCase> {
public:
    using RoomsTest::seconds;
    using RoomsTest::world;
    /// An object of the scene by its path, shown or not.
    engine::GameObject& part(const char* scene, const char* root, const char* path) {
        engine::Transform* t = world().findScene(scene)->find(root)->transform().find(path);
        EXPECT_TRUE(t) << path;
        return t->gameObject();
    }
};

TEST_P(ButtonTargets, EveryButtonTakesPressesOverAtLeast48Dp) {
    open(GetParam().scene);
    GetParam().show(*this);
    step();
    const engine::Vec2 screen = engine->input().screenSize();
    ASSERT_EQ(screen, engine::Vec2(1080.f, 1920.f));
    // The area of a button: its own rectangle and every one below it that takes presses.
    std::map<const engine::ui::Button*, ScreenRect> areas;
    std::vector<engine::ui::Widget> widgets;
    engine::ui::collectWidgets(world(), screen, widgets);
    for (const engine::ui::Widget& w : widgets) {
        const engine::ui::Button* button = nullptr;
        for (const engine::GameObject* o = w.object; o && !button; o = o->parent())
            button = o->getComponent<engine::ui::Button>();
        if (!button || !button->isActiveAndEnabled()) continue;
        const auto* image = w.object->getComponent<engine::ui::Image>();
        bool takes = w.object == &button->gameObject() || (image && image->raycastTarget);
        if (!takes || !w.blocksRaycasts) continue;
        auto [it, fresh] = areas.emplace(button, w.rect);
        if (!fresh) {
            it->second.min = glm::min(it->second.min, w.rect.min);
            it->second.max = glm::max(it->second.max, w.rect.max);
        }
    }
    EXPECT_GE(areas.size(), GetParam().buttons);
    for (const auto& [button, area] : areas) {
        SCOPED_TRACE(button->gameObject().name());
        EXPECT_GE(area.size().x, kTarget);
        EXPECT_GE(area.size().y, kTarget);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ButtonTargets,
    ::testing::Values(
        ScreenCase{"Home", "Home", [](ButtonTargets&) {}, 2},
        ScreenCase{"RatePrompt", "Home",
                   [](ButtonTargets& t) { t.part("Home", "RatePrompt", "Content").setActive(true); },
                   6},
        ScreenCase{"Shop", "Shop", [](ButtonTargets&) {}, 6},
        ScreenCase{"ResultWon", "Result",
                   [](ButtonTargets& t) { t.seconds(2.5f); },  // the collect pops in
                   2},
        ScreenCase{"ResultLost", "Result",
                   [](ButtonTargets& t) {
                       ResultScene* r = t.world().findObjectOfType<ResultScene>();
                       r->winGroup->setActive(false);
                       r->loseGroup->setActive(true);
                   },
                   2}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

/// Where a press lands, from the face of a button of the home screen.
struct PressCase {
    const char* name;
    const char* button;
    engine::Vec2 fromEdge;  // units out from the face's lower (y < 0) or right (x > 0) edge
    enum Outcome { OpensSettings, Nothing, StartsTheRun } outcome;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class HomePresses : public testing_support::RunTest,
                    public ::testing::WithParamInterface<PressCase> {
protected:
    void SetUp() override {
        RunTest::SetUp();
        start(RUNNER_CONTENT_DIR);
        setConsent(true);
        loadRun(1);
        step(3);
        ASSERT_TRUE(world().findScene("Home"));
    }
};

TEST_P(HomePresses, OnlyAPressWellAwayFromTheButtonsStartsTheRun) {
    const engine::Vec2 screen = engine->input().screenSize();
    const PressCase& c = GetParam();
    engine::Transform* face = world().findScene("Home")->find("HomeCanvas")->transform().find(c.button);
    ASSERT_TRUE(face);
    auto rect = engine::ui::screenRectOf(face->gameObject(), screen);
    ASSERT_TRUE(rect);
    engine::Vec2 at = rect->center();
    if (c.fromEdge.y < 0.f) at.y = rect->min.y + c.fromEdge.y;
    if (c.fromEdge.x > 0.f) at.x = rect->max.x + c.fromEdge.x;
    platform.input.hold(at);
    step();
    platform.input.release();
    step(3);
    EXPECT_EQ(game() && game()->IsPlaying(), c.outcome == PressCase::StartsTheRun);
    EXPECT_EQ(world().findScene("SettingsScene") != nullptr, c.outcome == PressCase::OpensSettings);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, HomePresses,
    ::testing::Values(
        PressCase{"OnTheGear", "Settings", {0.f, 0.f}, PressCase::OpensSettings},
        PressCase{"JustBelowTheGear", "Settings", {0.f, -20.f}, PressCase::OpensSettings},
        PressCase{"AFingerBelowTheGear", "Settings", {0.f, -60.f}, PressCase::Nothing},
        PressCase{"WellBelowTheGear", "Settings", {0.f, -110.f}, PressCase::StartsTheRun},
        PressCase{"BesideTheShop", "Shop", {50.f, 0.f}, PressCase::Nothing},
        PressCase{"WellBesideTheShop", "Shop", {100.f, 0.f}, PressCase::StartsTheRun}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

}  // namespace
