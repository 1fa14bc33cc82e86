// The start control of the gameplay scene: the first press on the play area starts the run.

#include "meta/start_control.h"
#include "core/character.h"
#include "engine/ui/button.h"
#include "support/run_fixture.h"

namespace {

using engine::Key;
using testing_support::RunTest;

// Leaves level 1 loaded and stepped by one frame but not yet playing, so each test begins in the
// waiting state.
class StartingTheRun : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        writeLevel(1, {{"A", 1000, 10}, {"B", 1000, 10}});
        loadRun(1);
        ASSERT_TRUE(game());
        step();
    }
    bool playing() { return game()->IsPlaying(); }
    float lane() { return game()->character->LaneTime(); }
    // Counts starts by their log line, so rewording that message changes what this returns.
    int playChanges() { return logs.count(engine::log::Level::Warning, "Change state to: Play"); }
};

TEST_F(StartingTheRun, AFingerOnThePlayAreaStartsTheRunAndSteersAtOnce) {
    // Thirty frames without input show that time alone does not start the run.
    step(30);
    EXPECT_FALSE(playing()) << "the run waits for the player";
    platform.input.hold({540, 900});
    step();
    EXPECT_TRUE(playing());
    float before = lane();
    // The finger is never lifted: it slides 15 units a frame, from x = 540 to x = 840, so the
    // press that started the run is also the one that steers.
    for (int i = 1; i <= 20; ++i) {
        platform.input.hold({540.f + 15.f * float(i), 900.f});
        step();
    }
    EXPECT_GT(lane(), before + 0.3f) << "the same press goes on steering";
}

struct KeyCase {
    const char* name;
    Key key;
};

// Inherits the run fixture, so each key is tried on a freshly loaded run.
class StartKeys : public StartingTheRun, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StartKeys, ADesktopKeyStartsTheRunToo) {
    platform.input.tapKey(GetParam().key);
    step();
    EXPECT_TRUE(playing());
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKeys,
                         ::testing::Values(KeyCase{"Space", Key::Space}, KeyCase{"Left", Key::Left},
                                           KeyCase{"Right", Key::Right}, KeyCase{"Up", Key::Up},
                                           KeyCase{"Down", Key::Down}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartingTheRun, APressThatAWidgetTakesNeitherStartsNorSteers) {
    engine::GameObject* canvas = world().findScene("Gameplay")->find("Canvas");
    engine::GameObject* pause = world().createObject("Pause", &canvas->transform());
    pause->addComponent<engine::ui::UIRect>()->sizeDelta = {300, 300};
    pause->addComponent<engine::ui::Image>();
    int clicks = 0;
    // The handler captures the local counter by reference, so the counter has to outlive any
    // click.
    pause->addComponent<engine::ui::Button>()->addClickHandler([&] { ++clicks; });
    step();
    // The lane is sampled before the press, so steering from the first touch or from the drag
    // would show up below.
    float before = lane();
    platform.input.hold({540, 960});
    step();
    for (int i = 1; i <= 10; ++i) {
        platform.input.hold({540.f + 10.f * float(i), 960.f});
        step();
    }
    EXPECT_FALSE(playing());
    EXPECT_FLOAT_EQ(lane(), before);
    // The finger goes back to where the press began before it is lifted, and the button then
    // reports exactly one click.
    platform.input.hold({540, 960});
    step();
    platform.input.release();
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(playing());
}

TEST_F(StartingTheRun, TheRunStartsOnce) {
    platform.input.tapKey(Key::Space);
    step();
    platform.input.release();
    step(40);  // past the delayed home-screen close
    // The run is already going, so neither this press nor the key after it may log another change
    // to Play.
    platform.input.hold({540, 900});
    step();
    platform.input.tapKey(Key::Right);
    step(5);
    EXPECT_EQ(playChanges(), 1);
    EXPECT_TRUE(world().findObjectOfType<StartControl>()->started());
}

}  // namespace
