#pragma once
// Sound: one-shots and one music loop. A clip is a WAV resource ("Sounds/gem" ->
// content/Sounds/gem.wav); the device plays it once at a volume, over whatever is already
// playing. The music is an Ogg Vorbis loop ("Music/home" -> content/Music/home.ogg) that
// plays on, round and round, under the one-shots until it is stopped or another takes over.

#include <filesystem>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;            // resource path, e.g. "Sounds/gem"
    std::filesystem::path file;  // resolved file inside the content folder
    // Read from a WAV clip's header; 0 for music, which the device measures when it loads it.
    float seconds = 0.f;
    int sampleRate = 0;
    int channels = 0;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;

    /// Loops `loop` as the music at `volume` (0 to 1), taking over from the music playing.
    /// The loop that plays already goes on where it is, at the new volume.
    virtual void playMusic(const AudioClip& loop, float volume) = 0;
    /// The volume (0 to 1) of the music playing.
    virtual void setMusicVolume(float volume) = 0;
    /// Ends the music; nothing plays until the next playMusic.
    virtual void stopMusic() = 0;
    /// Holds every sound where it is, the music too, or lets them play on. While paused
    /// nothing new is heard: one-shots are dropped and the music asked for starts on resume.
    virtual void pauseAll(bool paused) = 0;
};

}  // namespace engine
