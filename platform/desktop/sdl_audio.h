#pragma once
// Sound through SDL2_mixer: one-shots on its channels, the music through a mixer of our own
// hooked in as its music (loops cross-faded without a click). When no audio device opens,
// the dummy driver stands in, and when even that fails every sound is dropped: the game
// goes on silently either way.

#include "engine/audio.h"
#include "platform/desktop/music_mixer.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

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
    /// A loop is decoded on a thread of its own the first time it is asked for, so that play
    /// does not wait; it starts once it is ready.
    void playMusic(const engine::AudioClip& loop, float volume) override;
    void setMusicVolume(float volume) override;
    void stopMusic() override;
    void pauseAll(bool paused) override;
    bool paused() const { return paused_; }

    /// "device", "dummy" (no sound card, mixing into nothing) or "silent" (no mixer at all).
    const std::string& mode() const { return mode_; }
    /// Sounds the mixer has started playing.
    int started() const { return started_; }

private:
    struct DecodedLoop {
        MusicLoop loop;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunk(const std::filesystem::path& file);
    const MusicLoop& musicLoop(const std::filesystem::path& file);

    std::string mode_ = "silent";
    int started_ = 0;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unique_ptr<MusicMixer> music_;
    std::map<std::string, std::unique_ptr<DecodedLoop>> loops_;
    std::vector<std::thread> decoders_;
};

}  // namespace platform::desktop
