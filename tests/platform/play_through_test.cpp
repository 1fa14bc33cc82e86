// A person's session in the real window, on the offscreen video driver with the dummy sound
// driver: the mouse clicks through consent, the home screen, the settings screen and the
// result screens, and the arrow keys and space (pressed as the bot would) steer the runs, all
// as SDL events through the window's own event handling. Frames are a fixed 1/60 s so that
// the session runs as fast as the software renderer draws.

#include "engine/ui/slider.h"
#include "meta/profile.h"
#include "meta/user_data.h"
#include "platform/headless/widget_path.h"
#include "support/window_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::headless::findObjectByPath;

class PlayThrough : public testing_support::WindowSession {
protected:
    /// From the home screen: a press on the road starts the run, which is then played to
    /// its result; the result screen's button leads back home.
    void playOneLevel(int level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(waitForScene("Home"));
        EXPECT_EQ(Profile::Instance()->Level(), level);
        frame();
        // The rating prompt of level 8 is answered first (three stars: no store page).
        const std::string card = "RatePrompt/Content/Card/";
        if (shown(card + "Send")) {
            ASSERT_TRUE(click(card + "Stars/Star3"));
            ASSERT_TRUE(click(card + "Send"));
            EXPECT_FALSE(shown(card + "Send"));
        }
        engine::Vec2 screen = engine->input().screenSize();
        drag(screen * engine::Vec2{0.5f, 0.3f}, screen * engine::Vec2{0.5f, 0.3f}, 2);
        ASSERT_TRUE(waitFor([&] { return engine->world().findScene("Home") == nullptr; }, 1.f))
            << "pressing the road does not start the run";
        ASSERT_TRUE(playToResult()) << "the run did not end";
        // The collect button grows in two seconds after the screen opens.
        wait(3.f);
        ASSERT_TRUE(click("ResultCanvas/Win/Collect", 15.f)) << "the run was not won";
        ASSERT_TRUE(waitFor([&] { return engine->world().findScene("Result") == nullptr; }, 10.f));
        leaveRewardRooms();
    }
    /// A full skin bar opens the skin offer, three keys the chest room: both are left with
    /// the mouse, the chests opened first.
    void leaveRewardRooms() {
        frame();
        if (engine->world().findScene("RewardSkin")) {
            roomsVisited.push_back("RewardSkin");
            ASSERT_TRUE(click("RewardCanvas/Skip", 5.f));
            ASSERT_TRUE(waitFor([&] { return !engine->world().findScene("RewardSkin"); }, 5.f));
            frame();
        }
        if (engine->world().findScene("ChestRoom")) {
            roomsVisited.push_back("ChestRoom");
            for (int n = 1; n <= 3; ++n)
                ASSERT_TRUE(click("ChestCanvas/Chests/Chest" + std::to_string(n), 5.f));
            ASSERT_TRUE(click("ChestCanvas/Close", 5.f)) << "no way out of the chest room";
            // The way out shows the loading indicator, which holds the pointer while shown.
            wait(0.5f);
            ASSERT_TRUE(waitFor([&] { return !shown("LoadingPanel/Loading"); }, 6.f));
        }
    }

    std::vector<std::string> roomsVisited;
};

TEST_F(PlayThrough, AFreshPlayerClicksThroughConsentAndPlaysLevelsInARowWithSound) {
    launch();
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree", 15.f)) << "no consent screen";
    for (int level = 1; level <= 2; ++level) {
        playOneLevel(level);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(waitForScene("Home"));
    EXPECT_EQ(Profile::Instance()->Level(), 3);
    EXPECT_GT(desktop->audio().started(), 20) << "the runs were silent";
}

TEST_F(PlayThrough, LevelsSevenAndEightGoOnPastTheJumpOfferTheChestRoomAndTheRatingPrompt) {
    // A player on level 7 with three keys: its jump offer plays a video, the keys
    // open the chest room after it, and level 8 asks for a rating on the home screen.
    UserData data;
    data.level = 7;
    data.keyAmount = 3;
    data.firstOpen = false;
    store->setString(Profile::SAVE_NAME, data.ToJson());
    launch();
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree", 15.f));
    playOneLevel(7);
    if (HasFatalFailure()) return;
    playOneLevel(8);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(waitForScene("Home"));
    EXPECT_EQ(Profile::Instance()->Level(), 9);
    EXPECT_NE(std::find(roomsVisited.begin(), roomsVisited.end(), "ChestRoom"), roomsVisited.end());
    EXPECT_EQ(store->getInt("RATE_SHOWED_KEY", 0), 1) << "the rating prompt was not answered";
}

TEST_F(PlayThrough, TheSettingsScreenWorksWithTheMouse) {
    launch();
    ASSERT_TRUE(click("ConsentCanvas/Card/Agree", 15.f));
    ASSERT_TRUE(click("HomeCanvas/Settings", 15.f)) << "no gear on the home screen";
    ASSERT_TRUE(waitForScene("SettingsScene", 2.f));
    const std::string panel = "SettingsCanvas/SafeArea/Panel/";
    ASSERT_TRUE(waitFor([&] { return shown(panel + "Sound/Slider"); }, 2.f));
    frame();
    // Dragging the sound slider's handle to the left end turns the sound down.
    engine::GameObject* slider = findObjectByPath(engine->world(), panel + "Sound/Slider");
    ASSERT_NE(slider, nullptr);
    auto centre = platform::headless::widgetCentre(engine->world(), panel + "Sound/Slider/Handle",
                                                   engine->input().screenSize());
    auto track = platform::headless::widgetCentre(engine->world(), panel + "Sound/Slider",
                                                  engine->input().screenSize());
    ASSERT_TRUE(centre && track);
    drag(*centre, {0.f, track->y});
    EXPECT_LT(slider->getComponent<engine::ui::Slider>()->value(), 0.05f);
    EXPECT_LT(store->getFloat("soundVolume", 1.f), 0.05f);
    // The vibration switch flips with a click.
    bool vibrationOn = shown(panel + "Vibration/Switch/On");
    ASSERT_TRUE(click(panel + "Vibration/Switch"));
    EXPECT_NE(shown(panel + "Vibration/Switch/On"), vibrationOn);
    ASSERT_TRUE(click("SettingsCanvas/SafeArea/Close"));
    EXPECT_TRUE(waitForScene("Home", 3.f)) << "closing did not lead back home";
}

}  // namespace
