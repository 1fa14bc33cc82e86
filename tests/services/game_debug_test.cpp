/*
 * Checks the on-screen debug overlay: a smoothed frame time and two buttons that move the level.
 * Frames are stepped on the engine, then a recorded GUI pass collects what the overlay draws and
 * delivers a pending click. The button test follows a click through to the saved profile and the
 * reloaded run. The last test starts the full set of tools through EnableDebugTools and looks at
 * them after a scene load.
 */
#include "services/game_debug.h"

#include "services/debug_tools.h"

#include "core/gameplay.h"
#include "meta/profile.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/headless/recorded_gui.h"
#include "support/engine_fixture.h"

using platform::headless::RecordedGui;
using testing_support::EngineTest;

namespace {

class GameDebugTest : public EngineTest {
protected:
    void SetUp() override {
        // The store is set before the base set-up, and the button test later reads the saved
        // profile directly from it.
        platform.setStore(&store);
        EngineTest::SetUp();
        // As the debug tools are: kept across scene loads.
        engine::GameObject* holder = make("debug");
        // The buttons reload the run, so without this the holder would go with its scene and the
        // tool pointer would be left dangling.
        world().surviveLoads(holder);
        tool = holder->addComponent<GameDebug>();
    }
    platform::SqliteStore store;
    GameDebug* tool = nullptr;
    // The positions and font sizes expected below are derived from this size, 720 wide and 1280
    // high.
    RecordedGui gui{{720.f, 1280.f}};
};

}  // namespace

TEST_F(GameDebugTest, DrawsNothingUnlessSwitchedOn) {
    step(5);
    // The pass records what is drawn, so an empty list means the tool drew neither label nor
    // buttons while its switch is off.
    gui.pass(world());
    EXPECT_TRUE(gui.items.empty());
}

TEST_F(GameDebugTest, ShowsTheSmoothedFrameTimeAndTheLevelButtons) {
    tool->debug = true;
    step(1);
    // One real frame of 1/60 s moves the smoothed time a tenth of the way from 0.
    EXPECT_FLOAT_EQ(tool->deltaTime, (1.f / 60.f) * 0.1f);
    // Each frame closes a tenth of the remaining gap, so after about 300 frames the smoothed value
    // has settled at 1/60 s, which the label rounds to 16.7 ms.
    step(300);
    gui.pass(world());

    const RecordedGui::Item* label = gui.find("16.7 ms (60 fps)");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isButton);
    EXPECT_EQ(label->fontSize, 25);  // 2 % of 1280, whole pixels
    EXPECT_EQ(label->rect.x, 0.f);
    EXPECT_EQ(label->rect.y, 0.f);
    EXPECT_EQ(label->color, (engine::Color{0.f, 0.f, 0.5f, 1.f}));

    const RecordedGui::Item* next = gui.find("Next");
    const RecordedGui::Item* prev = gui.find("Prev");
    ASSERT_TRUE(next && prev);
    EXPECT_TRUE(next->isButton);
    // Twice the label's size of 25.
    EXPECT_EQ(next->fontSize, 50);
    // The button sits in the lower right corner: 720 - 150 = 570 across and 1280 - 70 = 1210 down.
    // Prev mirrors it at the left edge.
    EXPECT_EQ(next->rect.x, 570.f);
    EXPECT_EQ(next->rect.y, 1210.f);
    EXPECT_EQ(next->rect.width, 150.f);
    EXPECT_EQ(next->rect.height, 70.f);
    EXPECT_EQ(prev->rect.x, 0.f);
    EXPECT_EQ(prev->rect.y, 1210.f);
}

TEST_F(GameDebugTest, TheButtonsMoveTheLevelSaveItAndReloadTheRun) {
    struct Case {
        int from;
        const char* button;
        int to;
    };
    // The step is plain addition or subtraction down to 0: Prev at level 1 is not held at 1, and
    // Next leads back from 0.
    const Case cases[] = {{3, "Next", 4}, {3, "Prev", 2}, {1, "Prev", 0}, {0, "Next", 1}};
    Settings::isCCPA_GDPR(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        tool->debug = true;
        Profile::Instance()->Level(c.from);
        step();
        // The click is only noted here and acts in the pass that follows, so the two calls belong
        // in this order.
        gui.click(c.button);
        gui.pass(world());
        step(2);
        EXPECT_EQ(Profile::Instance()->Level(), c.to);
        // The record is parsed from the store and not taken from the profile object, which shows
        // that the button saved the level as well as changing it.
        auto saved = UserData::FromJson(store.getString(Profile::SAVE_NAME, ""));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->level, c.to);
        ASSERT_NE(world().findScene("Gameplay"), nullptr);
        // The reloaded run goes on, whatever level it was given.
        step(120);
        EXPECT_NE(world().findScene("Gameplay"), nullptr);
    }
}

TEST_F(GameDebugTest, TheDebugToolsOfALaunchSurviveSceneLoadsAndShowTheLog) {
    engine::GameObject* tools = EnableDebugTools();
    ASSERT_NE(tools, nullptr);
    // A frame passes before the message is logged, so the tools have started and the console is
    // listening.
    step();
    engine::log::info("a message for the console");
    world().loadScene("SettingsScene");
    // The load and the console's text both need frames to show, and the tools must still be alive
    // after them.
    step(3);
    ASSERT_TRUE(tools->isLive());
    gui.pass(world());
    EXPECT_NE(gui.find("Next"), nullptr);
    auto* console = tools->transform().find("Canvas/Console");
    ASSERT_NE(console, nullptr);
    // Only part of the text is looked for, since the console may hold other messages of the launch
    // around this one.
    EXPECT_NE(console->gameObject().getComponent<engine::ui::Text>()->text.find(
                  "a message for the console"),
              std::string::npos);
    EXPECT_FALSE(engine->input().cursorVisible()) << "the game draws its own pointer";
}
