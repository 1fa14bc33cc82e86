#pragma once
// Sound through the browser's Web Audio (js/audio.library.js): one-shots, and the music's
// loops played round and round, cross-faded into each other like the desktop's. Every clip
// under the sounds folder is decoded ahead of play, a music loop the first time it is asked
// for (the music before plays on until it is ready). The browser lets a page sound only
// after the player's first touch, click or key; until then one-shots are dropped, and
// without Web Audio at all the game goes on silently.

#include "engine/audio.h"

#include <filesystem>

namespace platform::web {

class WebAudio final : public engine::AudioDevice {
public:
    explicit WebAudio(const std::filesystem::path& soundsFolder);
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void playOneShot(const engine::AudioClip& clip, float volume) override;
    void playMusic(const engine::AudioClip& loop, float volume) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    /// Suspends the page's audio, which holds the music where it is.
    void pauseAll(bool paused) override;

private:
    bool open_ = false;
};

}  // namespace platform::web
