// The preview picture of a skin, drawn by the runner's screenshot command from the skin's
// model: the model alone, filling a picture of the preview size, on a clear background.

#include "platform/temp_dir.h"
#include "support/png_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace {

constexpr int kNoContext = 3;

using Picture = testing_support::PngPicture;

class SkinPreview : public ::testing::Test {
protected:
    /// Runs the screenshot command for `skin`; its exit code, 3 when no OpenGL context can be
    /// made.
    int draw(const std::string& skin, const std::string& extra = "") {
        std::string command = "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 " +
                              std::string(RUNNER_BINARY) + " --screenshot " + file().string() +
                              " --skin '" + skin + "' " + extra + " 2>/dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::path file() const { return dir / "preview.png"; }
    Picture read() const {
        Picture p = Picture::load(file(), 4);
        EXPECT_EQ(p.channels, 4) << "the picture keeps its clear background";
        return p;
    }

    testing_support::TempDir dir;
};

TEST_F(SkinPreview, ShowsTheModelAloneFillingThePictureOnAClearBackground) {
    int code = draw("Corgi");
    if (code == kNoContext) GTEST_SKIP() << "no OpenGL context";
    ASSERT_EQ(code, 0);
    Picture p = read();
    ASSERT_TRUE(p.pixels);
    EXPECT_EQ(p.width, 256);
    EXPECT_EQ(p.height, 256);
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.alpha(x, y) == 255) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            } else {
                EXPECT_EQ(p.alpha(x, y), 0) << "at " << x << "," << y;
            }
    ASSERT_GE(right, 0) << "nothing was drawn";
    // Clear all round, most of the picture's larger side, in its middle.
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    EXPECT_LT(right, p.width - 1);
    EXPECT_LT(bottom, p.height - 1);
    EXPECT_GT(std::max(right - left, bottom - top), 200);
    EXPECT_NEAR((left + right) / 2, 128, 12);
    EXPECT_NEAR((top + bottom) / 2, 128, 12);
}

TEST_F(SkinPreview, IsDrawnAtTheSizeAskedFor) {
    int code = draw("Husky", "--size 128x96");
    if (code == kNoContext) GTEST_SKIP() << "no OpenGL context";
    ASSERT_EQ(code, 0);
    Picture p = read();
    EXPECT_EQ(p.width, 128);
    EXPECT_EQ(p.height, 96);
}

TEST_F(SkinPreview, ASkinThatIsNotThereDrawsNothing) {
    for (const char* name : {"Nobody", "../Scenes/Main"}) {
        int code = draw(name);
        if (code == kNoContext) GTEST_SKIP() << "no OpenGL context";
        EXPECT_EQ(code, 2) << name;  // nothing to picture: refused as any unusable input
        EXPECT_FALSE(std::filesystem::exists(file())) << name;
    }
}

}  // namespace
