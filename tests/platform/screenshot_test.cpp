// Pictures of the game made by the runner's screenshot command on the offscreen video driver
// (software OpenGL, no display), checked loosely: something is drawn, the road lies across
// the bottom of a run and the screens' widgets show at the top.

#include "platform/temp_dir.h"
#include "support/png_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

using Picture = testing_support::PngPicture;

class Screenshots : public ::testing::Test {
protected:
    /// Runs the screenshot command; skips the test when no OpenGL context can be made.
    Picture take(const std::string& args, const std::string& size = "360x640") {
        std::string file = (dir / "shot.png").string();
        std::string command = "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 " +
                              std::string(RUNNER_BINARY) + " --screenshot " + file +
                              " --size " + size + " " + args + " 2>/dev/null";
        int status = std::system(command.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 3) {
            skipped = true;
            return Picture{};
        }
        EXPECT_EQ(code, 0) << command;
        Picture p = Picture::load(file);
        EXPECT_TRUE(p) << "no picture was written";
        return p;
    }

    testing_support::TempDir dir;
    bool skipped = false;
};

#define SKIP_WITHOUT_GL()                                                                   \
    if (skipped) GTEST_SKIP() << "No OpenGL 3.3 context can be made here (offscreen driver " \
                                 "and Mesa's software renderer are needed)"

bool skyBlue(Picture::Rgb c) {
    return c.b - c.r > 0.2f;
}

// Widgets are drawn white, or in the strong colours of the meter; the sky is never that pale.
bool widgetLike(Picture::Rgb c) {
    bool white = c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
    bool warm = c.r > 0.8f && c.b < 0.45f;
    return white || warm;
}

TEST_F(Screenshots, ARunInProgressShowsTheRoadBelowAndTheHudAbove) {
    // Past the start-up screen, which covers the first five seconds.
    Picture p = take("--level 1 --frames 500");
    SKIP_WITHOUT_GL();
    ASSERT_TRUE(p.pixels);
    EXPECT_EQ(p.width, 360);
    EXPECT_EQ(p.height, 640);
    EXPECT_GT(p.brightnessSpread(), 0.2f) << "the picture is blank";
    // The road runs towards the camera under the runner: its pale surface fills both lower
    // corners' inner parts, where the sky cannot be.
    for (float x : {0.25f, 0.75f}) {
        Picture::Rgb c = p.at(x, 0.95f);
        EXPECT_FALSE(skyBlue(c)) << "no road at the bottom (" << x << ")";
        EXPECT_GT(c.r + c.g + c.b, 1.5f) << "the road is dark at " << x;
    }
    EXPECT_TRUE(skyBlue(p.at(0.5f, 0.02f))) << "no sky above";
    EXPECT_GT(p.share(0.f, 0.2f, widgetLike), 0.002f) << "no HUD at the top";
    EXPECT_LT(p.share(0.8f, 1.f, widgetLike), 0.5f);
}

TEST_F(Screenshots, TheScreenOverTheRunBeforeItStartsIsDrawn) {
    Picture p = take("--scene Gameplay --frames 60");
    SKIP_WITHOUT_GL();
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.brightnessSpread(), 0.2f) << "the picture is blank";
    EXPECT_FALSE(skyBlue(p.at(0.5f, 0.95f))) << "no road below the runner";
}

bool white(Picture::Rgb c) {
    return c.r > 0.92f && c.g > 0.92f && c.b > 0.92f;
}

TEST_F(Screenshots, TheHomeScreenShowsTheRoadBelowItsButtonsAndTitle) {
    // The game as it boots, past its start-up screen: the home screen over the level.
    Picture p = take("--scene Main --frames 400");
    SKIP_WITHOUT_GL();
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.brightnessSpread(), 0.2f) << "the picture is blank";
    for (float x : {0.3f, 0.7f}) {
        Picture::Rgb c = p.at(x, 0.92f);
        EXPECT_FALSE(skyBlue(c)) << "no road below the runner (" << x << ")";
        EXPECT_GT(c.r + c.g + c.b, 1.5f) << "the road is dark at " << x;
    }
    // The gear and the gem count along the top edge, the level's title under them.
    EXPECT_GT(p.share(0.f, 0.1f, white), 0.002f) << "no buttons at the top";
    EXPECT_LT(p.share(0.f, 0.1f, white), 0.3f);
    EXPECT_GT(p.share(0.18f, 0.28f, white), 0.01f) << "no title";
}

TEST_F(Screenshots, TheResultScreenShowsItsTitleAboveItsButtons) {
    // Level 1 ends before frame 2700 with this seed; the result screen has settled by 3300.
    Picture p = take("--level 1 --seed 24301 --frames 3300");
    SKIP_WITHOUT_GL();
    ASSERT_TRUE(p.pixels);
    EXPECT_GT(p.brightnessSpread(), 0.2f) << "the picture is blank";
    auto warm = [](Picture::Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f; };
    // Green, also dimmed to half over the dark backdrop while no video is ready.
    auto green = [](Picture::Rgb c) { return c.g - c.r > 0.12f && c.g - c.b > 0.03f; };
    EXPECT_GT(p.share(0.1f, 0.17f, warm), 0.01f) << "no golden title near the top";
    EXPECT_LT(p.share(0.4f, 1.f, warm), 0.01f) << "the title is not at the top";
    EXPECT_GT(p.share(0.f, 0.08f, white), 0.001f) << "no gem count at the top";
    EXPECT_GT(p.share(0.6f, 0.75f, green), 0.02f) << "no claim button below the reward";
    // The screen's backdrop hides the level.
    Picture::Rgb side = p.at(0.03f, 0.5f);
    EXPECT_LT(side.r + side.g + side.b, 1.2f);
}

TEST_F(Screenshots, NothingStandsBehindTheResultTitleInATallOrAWideWindow) {
    for (const char* size : {"360x640", "640x360"}) {
        SCOPED_TRACE(size);
        Picture p = take("--level 1 --seed 24301 --frames 3300", size);
        SKIP_WITHOUT_GL();
        ASSERT_TRUE(p.pixels);
        // The band of the title, across the whole window, holds the backdrop's dark blue and
        // the golden title with its dark rim, and nothing else (no sign of the finish).
        const Picture::Rgb backdrop = p.at(0.5f, 0.3f);
        auto titleOrBackdrop = [&](Picture::Rgb c) {
            float d = std::abs(c.r - backdrop.r) + std::abs(c.g - backdrop.g) + std::abs(c.b - backdrop.b);
            bool gold = c.r >= c.g && c.g >= c.b && c.r - c.b > 0.1f;
            bool rim = c.r < 0.15f && c.g < 0.15f && c.b < 0.25f;
            return d < 0.1f || gold || rim;
        };
        EXPECT_GT(p.share(0.09f, 0.18f, [](Picture::Rgb c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.45f; }),
                  0.02f) << "no golden title";
        EXPECT_GT(p.share(0.09f, 0.18f, titleOrBackdrop), 0.99f);
    }
}

TEST_F(Screenshots, ABadSizeIsRefusedWithoutAPicture) {
    std::string file = (dir / "bad.png").string();
    std::string command = std::string(RUNNER_BINARY) + " --screenshot " + file +
                          " --level 1 --size 12by7 2>/dev/null";
    int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

TEST_F(Screenshots, TheDebugOptionAddsTheOverlayAndItsLevelButtons) {
    Picture plain = take("--scene SettingsScene --frames 60");
    SKIP_WITHOUT_GL();
    Picture debug = take("--scene SettingsScene --frames 60 --debug");
    ASSERT_TRUE(plain.pixels && debug.pixels);
    // "Next" fills the bottom-right corner, 150 x 70 pixels; the screen's middle is the same.
    auto differs = [&](float fx, float fy) {
        Picture::Rgb a = plain.at(fx, fy), b = debug.at(fx, fy);
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
    };
    EXPECT_TRUE(differs(0.8f, 0.97f));
    EXPECT_TRUE(differs(0.1f, 0.97f));
    EXPECT_FALSE(differs(0.5f, 0.5f));
}
