// The music as the window plays it, recorded by SDL's disk audio driver: the settings
// screen's music slider, dragged with the mouse, sets how loud the recording is, and a pause
// of all sound silences it. The driver writes in real time, so each level is listened to for
// a second or so of wall-clock time.

#include "engine/ui/slider.h"
#include "platform/headless/widget_path.h"
#include "support/window_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::headless::findObjectByPath;

const std::string kMusicSlider = "SettingsCanvas/SafeArea/Panel/Music/Slider";

class MusicInTheWindow : public testing_support::WindowSession {
protected:
    void configure(platform::desktop::DesktopPlatform::Options&) override {
        recording = dir / "audio.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    }
    void SetUp() override {
        WindowSession::SetUp();
        if (!desktop) return;
        if (desktop->audio().mode() != "device") GTEST_SKIP() << "no disk audio driver";
        store->setInt("CCPA", 1);
        launch();
    }
    void TearDown() override {
        WindowSession::TearDown();
        unsetenv("SDL_DISKAUDIOFILE");
    }

    /// Drags the music slider's handle to `x` (picture pixels) with the mouse.
    float slideMusicTo(float x) {
        auto handle = centre(kMusicSlider + "/Handle");
        EXPECT_TRUE(handle);
        if (!handle) return -1.f;
        drag(*handle, {x, handle->y}, 6);
        return findObjectByPath(engine->world(), kMusicSlider)
            ->getComponent<engine::ui::Slider>()
            ->value();
    }
    /// Frames at the pace of the wall clock for `seconds`.
    void live(double seconds) {
        const Uint64 end = SDL_GetPerformanceCounter() +
                           Uint64(seconds * double(SDL_GetPerformanceFrequency()));
        while (SDL_GetPerformanceCounter() < end) {
            frame();
            SDL_Delay(10);
        }
    }
    /// The loudness (RMS of 16-bit samples) of what the device plays over the next
    /// `seconds`, once what was already on its way has been played.
    double listen(double seconds = 1.5) {
        live(0.3);
        const auto from = std::filesystem::file_size(recording);
        live(seconds);
        const auto to = std::filesystem::file_size(recording);
        std::ifstream in(recording, std::ios::binary);
        in.seekg(std::streamoff(from & ~uintmax_t(3)));
        std::vector<int16_t> samples((to - from) / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
        EXPECT_GT(samples.size(), size_t(44100 * seconds)) << "the driver is not recording";
        double sum = 0.0;
        for (int16_t s : samples) sum += double(s) * double(s);
        return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    }

    std::filesystem::path recording;
};

TEST_F(MusicInTheWindow, TheRecordingIsAsLoudAsTheMusicSliderSays) {
    ASSERT_TRUE(waitFor([&] { return engine->world().findScene("Home"); }, 15.f));
    ASSERT_TRUE(click("HomeCanvas/Settings")) << "no gear on the home screen";
    ASSERT_TRUE(waitFor([&] { return shown(kMusicSlider + "/Handle"); }, 3.f));
    live(0.6);  // the sliders are filled from the store half a second in
    const double full = listen();
    auto track = centre(kMusicSlider);
    ASSERT_TRUE(track);
    EXPECT_LT(slideMusicTo(0.f), 0.02f);
    const double silent = listen();
    EXPECT_NEAR(slideMusicTo(track->x), 0.5f, 0.1f);
    const double half = listen();
    EXPECT_GT(slideMusicTo(engine->input().screenSize().x), 0.98f);
    const double again = listen();
    EXPECT_LT(silent, 1.0) << "the slider at 0 leaves the music silent";
    EXPECT_GT(half, 100.0) << "the music is heard at half volume";
    EXPECT_GT(full, 1.4 * half) << "full " << full << ", half " << half;
    EXPECT_GT(again, 1.4 * half) << "full again " << again << ", half " << half;
    EXPECT_NEAR(store->getFloat("musicVolume", -1.f), 1.f, 0.02f);
}

TEST_F(MusicInTheWindow, APauseOfAllSoundSilencesTheMusicUntilItEnds) {
    ASSERT_TRUE(waitFor([&] { return engine->world().findScene("Home"); }, 15.f));
    live(0.5);
    const double before = listen(1.0);
    desktop->audio().pauseAll(true);
    const double paused = listen(1.0);
    desktop->audio().pauseAll(false);
    const double after = listen(1.0);
    EXPECT_GT(before, 100.0) << "the home screen's music";
    EXPECT_LT(paused, 1.0);
    EXPECT_GT(after, 100.0) << "the music goes on after the pause";
}

}  // namespace
