/*
 * Forwards one-shots to the engine's audio device. A sound requested while the source is inactive
 * is dropped with a warning, not kept for later.
 */
#include "engine/audio_source.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, "AudioSource");

void AudioSource::playOneShot(const AudioClip& clip, float volume) {
    if (!isActiveAndEnabled()) {
        log::warn("Cannot play '{}' on a disabled audio source", clip.name);
        return;
    }
    Engine::current().audio().playOneShot(clip, volume);
}

}  // namespace engine
