#pragma once
// Sound one-shots. A clip is a WAV resource ("Sounds/gem" -> content/Sounds/gem.wav); the
// device plays it once at a volume, over whatever is already playing.

#include <filesystem>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;            // resource path, e.g. "Sounds/gem"
    std::filesystem::path file;  // resolved file inside the content folder
    float seconds = 0.f;
    int sampleRate = 0;
    int channels = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
    /// Holds every sound that is playing, and drops new ones, until released (the game's
    /// pause); a device without sound has nothing to hold.
    virtual void setPaused(bool paused) { (void)paused; }
};

}  // namespace engine
