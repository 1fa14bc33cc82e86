#pragma once
// Sound one-shots through the browser's Web Audio (js/audio.library.js). Every clip under the
// sounds folder is decoded ahead of play. The browser lets a page sound only after the
// player's first touch, click or key; until then, and without Web Audio at all, sounds are
// dropped and the game goes on silently.

#include "engine/audio.h"

#include <filesystem>

namespace platform::web {

class WebAudio final : public engine::AudioDevice {
public:
    explicit WebAudio(const std::filesystem::path& soundsFolder);
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void playOneShot(const engine::AudioClip& clip, float volume) override;

private:
    bool open_ = false;
};

}  // namespace platform::web
