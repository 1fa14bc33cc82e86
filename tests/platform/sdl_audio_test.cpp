// Sound on the desktop without a sound card: the mixer falls back to SDL's dummy driver and
// the game's clips play into nothing, without failing.

#include "engine/audio.h"
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlAudio, WithoutADeviceTheDummyDriverStandsInAndClipsStillPlay) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "nosuchdriver");
    {
        platform::desktop::SdlAudio audio(std::filesystem::path(RUNNER_CONTENT_DIR) / "Sounds");
        EXPECT_EQ(audio.mode(), "dummy");
        engine::AudioClip gem{"Sounds/gem", std::filesystem::path(RUNNER_CONTENT_DIR) / "Sounds/gem.wav"};
        engine::AudioClip missing{"Sounds/none", "/nonexistent/none.wav"};
        for (int i = 0; i < 40; ++i) audio.playOneShot(gem, 0.45f);  // more than its channels
        audio.playOneShot(missing, 1.f);
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

}  // namespace
