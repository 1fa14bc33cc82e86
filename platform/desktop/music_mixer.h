#pragma once
// The music's own mixer, run by the audio device's thread: loops of 16-bit samples played
// round and round, a new loop cross-faded in over the old, and every change of volume ramped
// over a few milliseconds, so that nothing clicks. The game's thread tells it what to play.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace platform::desktop {

/// Interleaved samples in the device's format, filled by whoever decodes them; the mixer waits
/// for `ready` before it reads them and never frees them.
struct MusicLoop {
    const int16_t* samples = nullptr;
    size_t frames = 0;
    std::atomic<bool> ready{false};
};

class MusicMixer {
public:
    static constexpr float kCrossFadeSeconds = 0.5f;
    static constexpr float kVolumeRampSeconds = 0.05f;

    MusicMixer(int sampleRate, int channels);

    /// Fades `loop` in at `volume` and the others out. The loop playing or fading out already
    /// comes back from where it is; one still loading starts when it is ready, and the music
    /// before it plays on until then.
    void play(const MusicLoop& loop, float volume);
    void setVolume(float volume);
    /// Fades every loop out.
    void stop();
    /// Holds the music where it is, or lets it go on.
    void setPaused(bool paused);

    /// Adds the music to `out`, `samples` interleaved samples (audio thread).
    void mixInto(int16_t* out, size_t samples);

private:
    struct Voice {
        const MusicLoop* loop = nullptr;
        size_t position = 0;  // frame
        float fade = 0.f;
    };
    static constexpr size_t kVoices = 3;

    Voice* voiceFor(const MusicLoop& loop);

    const int channels_;
    const float fadeStep_;
    const float volumeStep_;
    std::mutex mutex_;
    std::array<Voice, kVoices> voices_;
    const MusicLoop* current_ = nullptr;
    float volume_ = 0.f;
    float targetVolume_ = 0.f;
    bool paused_ = false;
};

}  // namespace platform::desktop
