// Scene navigation and the loading overlay, on the game's own "LoadingPanel".

#include "meta/scene_master.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/layout.h"
#include "support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using testing_support::TempContent;

// Lets a test wait in fixed steps, the unit the loading timer runs down in, instead of in frames,
// which are shorter.
class FixedStepCounter : public engine::Component {
public:
    int steps = 0;
    void onFixedStep() override { ++steps; }
};
ENGINE_REGISTER_COMPONENT(FixedStepCounter, "FixedStepCounter");

class Overlay : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is moved out of the loaded scenes, because a test that loads another scene
        // would otherwise lose the object and leave `counter` dangling.
        counter = make("Counter")->addComponent<FixedStepCounter>();
        world().surviveLoads(&counter->gameObject());
        master = SceneMaster::Instance();
        step();
    }
    // Dereferences the overlay unchecked, so a test may call this, or the three helpers below,
    // only where the overlay exists.
    LoadingPanel& panel() { return *master->loadingPanel; }
    // The two parts are asked for their own flags, so either can read true while the overlay
    // around it is inactive. overlayActive() asks for the whole hierarchy instead.
    bool indicator() { return panel().loadingObject->activeSelf(); }
    bool shield() { return panel().shieldObject->activeSelf(); }
    bool overlayActive() { return panel().gameObject().activeInHierarchy(); }
    /// Steps frames until `n` more fixed steps have run.
    void fixedSteps(int n) {
        // The target is taken from the running count, so calls add up. A frame of 1/60 s is
        // shorter than a step of 0.02 s and so runs one step or none, which makes the loop stop
        // exactly at the target.
        int until = counter->steps + n;
        while (counter->steps < until) step();
    }

    FixedStepCounter* counter = nullptr;
    SceneMaster* master = nullptr;
};

TEST_F(Overlay, TheSceneMasterMakesTheOverlayThatSurvivesSceneLoads) {
    ASSERT_TRUE(master->loadingPanel);
    // The static instance and the master's own reference have to be the same object, or callers
    // through one would drive a different overlay than callers through the other.
    EXPECT_EQ(LoadingPanel::Instance, master->loadingPanel.get());
    EXPECT_FALSE(indicator());
    EXPECT_FALSE(shield());
    world().loadScene("Main");
    step(2);
    ASSERT_TRUE(master->loadingPanel);
    // Being alive after the load is not enough: the overlay must sit in the scene that loads leave
    // alone, or the next load could take it away.
    EXPECT_EQ(panel().gameObject().scene(), &world().surviveScene());
}

TEST_F(Overlay, TheShieldShowsForItsTimeOfFixedStepsThenBothGoWhileTheOverlayStays) {
    master->ShowLoading(1.5f, true);
    EXPECT_TRUE(shield());
    EXPECT_FALSE(indicator());
    EXPECT_FLOAT_EQ(panel().CanvasGroup->alpha, 1.f);
    // 1.5 s are 75 fixed steps of 0.02 s; the parts go once less than nothing is left.
    fixedSteps(74);
    // After 74 steps about 0.02 s is left, and after 76 the timer stands at about -0.02 s. The
    // 75th step is left out on purpose: it brings the time to about zero, where float rounding
    // decides.
    EXPECT_TRUE(shield());
    fixedSteps(2);
    EXPECT_FALSE(shield());
    EXPECT_FALSE(indicator());
    // Running out of time switches off the parts and leaves the object active. HideLoading, in
    // contrast, ends with the object itself inactive.
    EXPECT_TRUE(overlayActive());
    EXPECT_LT(master->showLoadingTime, 0.f);
}

TEST_F(Overlay, WithoutTheShieldTheIndicatorShows) {
    master->ShowLoading(3.f, false);
    EXPECT_TRUE(indicator());
    EXPECT_FALSE(shield());
    // No fixed step has run since the call, so the timer still holds the full time it was given.
    EXPECT_FLOAT_EQ(master->showLoadingTime, 3.f);
}

TEST_F(Overlay, HidingFadesTheOverlayOutAndShowingAgainCancelsTheFade) {
    master->ShowLoading(5.f, false);
    master->HideLoading();
    // The fade lasts 12 frames, so after 6 the alpha lies strictly between its ends. That proves a
    // fade is under way for the next call to cancel.
    step(6);  // a tenth of a second into the 0.2 s fade
    EXPECT_GT(panel().CanvasGroup->alpha, 0.f);
    EXPECT_LT(panel().CanvasGroup->alpha, 1.f);
    master->ShowLoading(5.f, true);
    EXPECT_FLOAT_EQ(panel().CanvasGroup->alpha, 1.f);
    // 30 frames are 0.5 s, far beyond the end of the first fade. If that fade were still running,
    // it would have brought the alpha to 0 and switched the overlay off by now, while the 5 s
    // timer is not yet near its end.
    step(30);
    EXPECT_TRUE(overlayActive());
    EXPECT_FLOAT_EQ(panel().CanvasGroup->alpha, 1.f);
    master->HideLoading();
    step(15);
    EXPECT_FALSE(overlayActive());
    EXPECT_FLOAT_EQ(panel().CanvasGroup->alpha, 0.f);
}

TEST_F(Overlay, TheShieldKeepsTouchesFromTheScreenBelow) {
    engine::GameObject* canvas = make("Canvas");
    canvas->addComponent<engine::ui::UIRect>()->sizeDelta = {1080, 1920};
    int clicks = 0;
    engine::GameObject* b = make("Button", canvas);
    b->addComponent<engine::ui::Image>();
    b->addComponent<engine::ui::Button>()->addClickHandler([&] { ++clicks; });
    step();
    master->ShowLoading(1.5f, true);
    // tap() gives true even when the shield takes the touch, so the click count is what tells
    // whether the button was reached.
    EXPECT_TRUE(tap("Canvas/Button"));
    EXPECT_EQ(clicks, 0);
    // 80 steps outlast the 75 of the shield, so the same tap now goes through.
    fixedSteps(80);
    EXPECT_TRUE(tap("Canvas/Button"));
    EXPECT_EQ(clicks, 1);
}

/// Whether `object` is `ancestor` or lies below it.
bool below(const engine::GameObject* object, const engine::GameObject& ancestor) {
    // The walk starts at the object itself, so an ancestor counts as below itself. A null object,
    // as when nothing was hit, gives false.
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

TEST_F(Overlay, WheneverItKeepsTouchesOffTheScreenItsLoadingIndicatorShows) {
    engine::GameObject* canvas = make("Canvas");
    canvas->addComponent<engine::ui::UIRect>()->sizeDelta = {1080, 1920};
    engine::GameObject* b = make("Button", canvas);
    // The button fills the canvas, so the point probed in the middle of the screen has something
    // under it once the overlay lets go.
    b->addComponent<engine::ui::UIRect>()->sizeDelta = {1080, 1920};
    b->addComponent<engine::ui::Image>();
    b->addComponent<engine::ui::Button>();
    const engine::Vec2 screen = engine->input().screenSize();
    for (bool useShield : {true, false}) {
        SCOPED_TRACE(useShield ? "shield" : "indicator");
        master->ShowLoading(1.5f, useShield);
        int blockedFrames = 0, unexplained = 0;
        // step() stands in the loop's increment, so frame 0 is examined right after ShowLoading
        // with no frame between: blocking and indicator must agree from the very first moment. The
        // 120 frames outlast the 1.5 s, so the second mode starts with the first one finished.
        for (int frame = 0; frame < 60 * 2; ++frame, step()) {
            bool blocked = below(engine::ui::topmostHit(world(), screen * 0.5f, screen), panel().gameObject());
            // A turning indicator drawn on the screen, over everything else.
            std::vector<engine::ui::Widget> drawn;
            engine::ui::collectWidgets(world(), screen, drawn);
            bool indicated = false;
            // With the shield `loadingObject` stays off, so indicator() would not do here. What
            // counts is any spinner under the overlay that is really drawn: mostly opaque and with
            // some width.
            for (const engine::ui::Widget& w : drawn)
                indicated |= w.alpha > 0.5f && w.object->getComponent<LoadingSpinner>() &&
                             below(w.object, panel().gameObject()) && w.rect.size().x > 0.f;
            blockedFrames += blocked;
            // The comparison adds one for each frame in which the two disagree, in either
            // direction.
            unexplained += blocked != indicated;
        }
        EXPECT_EQ(unexplained, 0) << "frames blocked without the indicator, or the reverse";
        // 75 fixed steps of 0.02 s are about 90 frames.
        EXPECT_GT(blockedFrames, 85);
        // Together with the check above this allows 86 to 94 frames, since the fixed steps do not
        // fall on frame borders.
        EXPECT_LT(blockedFrames, 95);
    }
}

// One screen and the strip height expected on it. With 160 dots per inch as one pixel per dp, 150
// pixels at 480 dpi are 50 dp and 180 pixels at 320 dpi are 90 dp, so neither a fixed pixel nor a
// fixed dp height passes both cases.
struct BannerCase {
    const char* name;
    engine::Vec2 screen;
    float dpi;
    float pixels;
};

class BannerStrip : public Overlay, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerStrip, CoversTheBannersHeightInPixels) {
    // Size and density are set before the call and the strip is measured with no frame after it,
    // so ShowBannerShield itself must work out the height from the current screen.
    engine->input().mutableState().screenSize = GetParam().screen;
    engine->input().mutableState().dpi = GetParam().dpi;
    master->ShowBannerShield();
    engine::GameObject& strip = panel().bannerShield->gameObject();
    EXPECT_TRUE(strip.activeSelf());
    auto rect = engine::ui::screenRectOf(strip, GetParam().screen);
    EXPECT_NEAR(rect->size().y, GetParam().pixels, 1e-3f);
    EXPECT_NEAR(rect->size().x, GetParam().screen.x, 1e-3f) << "the strip keeps its width";
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerStrip,
                         ::testing::Values(BannerCase{"Narrow", {1080, 1920}, 480, 150},
                                           BannerCase{"Wide", {1536, 2048}, 320, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs on three tiny scenes written to a temporary folder, with Gameplay loaded as the run that
// others open over. This content brings no loading overlay, which the last test relies on.
class Navigation : public EngineTest {
protected:
    void SetUp() override {
        content.write("Scenes/Gameplay.json", R"({"roots": [{"name": "Run"}]})");
        content.write("Scenes/Home.json", R"({"roots": [{"name": "HomeRoot"}]})");
        content.write("Scenes/Result.json", R"({"roots": [{"name": "ResultRoot"}]})");
        start(content.root());
        world().loadScene("Gameplay");
        step();
    }
    // Names come in the world's order, so comparing them also checks the order in which scenes
    // came up.
    std::vector<std::string> loaded() {
        std::vector<std::string> names;
        for (int i = 0; i < world().sceneCount(); ++i) names.push_back(world().sceneAt(i).name());
        return names;
    }
    TempContent content;
};

using Names = std::vector<std::string>;

TEST_F(Navigation, ScreensOpenOverTheRunAndCloseAgain) {
    SceneMaster* master = SceneMaster::Instance();
    master->OpenScene(SceneID::Home);
    step();
    EXPECT_EQ(loaded(), Names{"Gameplay"}) << "an additive open completes a frame later";
    step();
    EXPECT_EQ(loaded(), (Names{"Gameplay", "Home"}));
    master->CloseScene(SceneID::Home);
    step(2);
    EXPECT_EQ(loaded(), Names{"Gameplay"});
    // Closing a scene that is no longer open must change nothing and log no error.
    master->CloseScene(SceneID::Home);
    step(2);
    EXPECT_EQ(loaded(), Names{"Gameplay"});
    EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
}

TEST_F(Navigation, AnOpenDroppedBeforeItIsCarriedOutLoadsNothingAndLeavesOtherOpens) {
    SceneMaster* master = SceneMaster::Instance();
    master->OpenScene(SceneID::Home);
    master->OpenScene(SceneID::Result);
    // Both opens are still waiting here, so the cancel has to pick out its own scene and leave the
    // other one queued.
    master->CancelOpen(SceneID::Home);
    step(3);
    EXPECT_EQ(loaded(), (Names{"Gameplay", "Result"}));
    // Once it has come up, dropping an open does not close it.
    master->OpenScene(SceneID::Home);
    step(2);
    master->CancelOpen(SceneID::Home);
    step(2);
    EXPECT_EQ(loaded(), (Names{"Gameplay", "Result", "Home"}));
    EXPECT_EQ(logs.count(engine::log::Level::Error), 0);
}

TEST_F(Navigation, AReloadReplacesEverySceneAndAnOpenByNameToo) {
    SceneMaster* master = SceneMaster::Instance();
    master->OpenScene(SceneID::Result);
    step(2);
    master->ReloadScene(SceneID::Gameplay);
    step(2);
    EXPECT_EQ(loaded(), Names{"Gameplay"});
    EXPECT_TRUE(world().findScene("Gameplay")->find("Run"));
    // The overload taking a name replaces what is loaded and is done after one frame, whereas the
    // SceneID overload adds a scene and needs two.
    master->OpenScene(std::string("Home"));
    step();
    EXPECT_EQ(loaded(), Names{"Home"});
    // With no overlay every overlay call does nothing.
    EXPECT_FALSE(master->loadingPanel);
    master->ShowLoading(1.f, true);
    master->HideLoading();
    master->ShowBannerShield();
    step();
}

}  // namespace
