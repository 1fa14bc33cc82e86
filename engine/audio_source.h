#pragma once
// A source of sound on an object. One-shots play once over whatever is already playing.

#include "engine/audio.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
public:
    /// Plays `clip` once at `volume` (0 to 1). A disabled source plays nothing.
    void playOneShot(const AudioClip& clip, float volume = 1.f);
};

}  // namespace engine
