// The music loops that tools/make_sounds.sh writes, decoded as the desktop mixer decodes them:
// each plays on across its end without a click, and is long enough not to tire at once.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

class MusicLoops : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    }
};

TEST_F(MusicLoops, EachPlaysOnAcrossItsEndWithoutAClick) {
    const std::filesystem::path folder = std::filesystem::path(RUNNER_CONTENT_DIR) / "Music";
    int loops = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++loops;
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        const size_t frames = chunk->alen / 4;
        EXPECT_GT(frames, size_t(44100 * 10)) << "at least ten seconds before it repeats";
        // The largest jump between neighbouring samples, within the loop and across its seam
        // (its last frame followed by its first).
        std::vector<int> steps;
        for (size_t f = 0; f + 1 < frames; ++f)
            for (size_t c = 0; c < 2; ++c)
                steps.push_back(std::abs(s[(f + 1) * 2 + c] - s[f * 2 + c]));
        std::sort(steps.begin(), steps.end());
        const int typical = steps[steps.size() * 9 / 10];
        for (size_t c = 0; c < 2; ++c)
            EXPECT_LE(std::abs(s[c] - s[(frames - 1) * 2 + c]), typical)
                << "the seam jumps more than nine in ten steps of the music itself";
        Mix_FreeChunk(chunk);
    }
    EXPECT_EQ(loops, 2) << "a calm loop for the home screen and a livelier one for runs";
}

}  // namespace
