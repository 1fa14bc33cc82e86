#pragma once
// Sound one-shots through SDL2_mixer. When no audio device opens, the dummy driver stands in,
// and when even that fails every sound is dropped: the game goes on silently either way.

#include "engine/audio.h"

#include <filesystem>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace platform::desktop {

class SdlAudio final : public engine::AudioDevice {
public:
    /// Opens the device and loads every clip under `soundsFolder` ahead of play.
    explicit SdlAudio(const std::filesystem::path& soundsFolder);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playOneShot(const engine::AudioClip& clip, float volume) override;
    void setPaused(bool paused) override;
    bool paused() const { return paused_; }
    /// "device", "dummy" (no sound card, mixing into nothing) or "silent" (no mixer at all).
    const std::string& mode() const { return mode_; }
    /// Sounds the mixer has started playing.
    int started() const { return started_; }

private:
    Mix_Chunk* chunk(const std::filesystem::path& file);
    std::string mode_ = "silent";
    int started_ = 0;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace platform::desktop
