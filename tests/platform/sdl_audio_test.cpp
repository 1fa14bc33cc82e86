// Sound on the desktop without a sound card: the mixer falls back to SDL's dummy driver and
// the game's clips play into nothing, without failing. On SDL's disk driver, which records
// what the device plays in real time, the music is decoded aside and heard under the clips.

#include "engine/audio.h"
#include "engine/log.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

const std::filesystem::path kContent = RUNNER_CONTENT_DIR;

TEST(SdlAudio, WithoutADeviceTheDummyDriverStandsInAndClipsStillPlay) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "nosuchdriver");
    {
        platform::desktop::SdlAudio audio(kContent / "Sounds");
        EXPECT_EQ(audio.mode(), "dummy");
        engine::AudioClip gem{"Sounds/gem", kContent / "Sounds/gem.wav"};
        engine::AudioClip missing{"Sounds/none", "/nonexistent/none.wav"};
        for (int i = 0; i < 40; ++i) audio.playOneShot(gem, 0.45f);  // more than its channels
        audio.playOneShot(missing, 1.f);
        audio.playMusic({"Music/home", kContent / "Music/home.ogg"}, 1.f);
        audio.pauseAll(true);
        audio.pauseAll(false);
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

class SdlAudioOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
        setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
        audio = std::make_unique<platform::desktop::SdlAudio>(kContent / "Sounds");
        if (audio->mode() != "device") GTEST_SKIP() << "no disk audio driver";
    }
    void TearDown() override {
        audio.reset();
        unsetenv("SDL_DISKAUDIOFILE");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    }
    /// The RMS of what the device plays over the next `seconds` of wall-clock time, after
    /// what was already on its way.
    double listen(double seconds) {
        SDL_Delay(250);
        const auto from = std::filesystem::file_size(recording) & ~uintmax_t(3);
        SDL_Delay(Uint32(seconds * 1000.0));
        std::vector<int16_t> samples((std::filesystem::file_size(recording) - from) / 2);
        std::ifstream in(recording, std::ios::binary);
        in.seekg(std::streamoff(from));
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
        double sum = 0.0;
        for (int16_t s : samples) sum += double(s) * double(s);
        return samples.empty() ? -1.0 : std::sqrt(sum / double(samples.size()));
    }

    testing_support::TempDir dir;
    std::filesystem::path recording = dir / "audio.raw";
    std::unique_ptr<platform::desktop::SdlAudio> audio;
    engine::AudioClip home{"Music/home", kContent / "Music/home.ogg"};
    engine::AudioClip run{"Music/run", kContent / "Music/run.ogg"};
};

TEST_F(SdlAudioOnDisk, TheMusicIsHeardUntilItIsStoppedAndPausedWithEverySound) {
    audio->playMusic(home, 1.f);
    const double playing = listen(0.8);
    audio->playMusic(run, 0.5f);
    audio->playOneShot({"Sounds/gem", kContent / "Sounds/gem.wav"}, 1.f);
    const double changed = listen(0.8);
    audio->pauseAll(true);
    audio->playOneShot({"Sounds/gem", kContent / "Sounds/gem.wav"}, 1.f);
    const double paused = listen(0.5);
    audio->pauseAll(false);
    audio->stopMusic();
    SDL_Delay(Uint32(platform::desktop::MusicMixer::kCrossFadeSeconds * 1000.f));
    const double stopped = listen(0.8);
    EXPECT_GT(playing, 100.0);
    EXPECT_GT(changed, 100.0);
    EXPECT_EQ(paused, 0.0) << "nothing is heard while paused, nor started";
    EXPECT_EQ(stopped, 0.0) << "the music faded out";
    EXPECT_EQ(audio->started(), 1) << "the clip asked for while paused is dropped";
}

TEST_F(SdlAudioOnDisk, ALoopThatCannotBeDecodedIsLoggedAndTheMusicBeforePlaysOn) {
    engine::log::Capture logs;
    std::ofstream(dir / "broken.ogg") << "OggS and nothing else";
    audio->playMusic(home, 1.f);
    listen(0.3);
    audio->playMusic({"Music/broken", dir / "broken.ogg"}, 1.f);
    EXPECT_GT(listen(0.8), 100.0);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "could not be loaded"), 1);
}

}  // namespace
