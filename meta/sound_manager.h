#pragma once
// Plays every sound effect of the game: short clips looked up by name under "Sounds", found
// when the manager is made (and a clip added later on first use), played once over each
// other at the stored sound volume.

#include "base/singleton.h"
#include "engine/audio.h"
#include "engine/audio_source.h"

#include <map>
#include <string>

class SoundManager : public Singleton<SoundManager> {
public:
    const std::string resourceFolder = "Sounds";
    /// The one source every effect plays on: the audio source of its own object.
    engine::Ref<engine::AudioSource> sfxAS;

    /// Plays the clip `key` once at the stored "soundVolume" times `_volume`; nothing when
    /// "SoundOn" is off; logs "Sounds/<key> not exist" when there is no such clip.
    void PlaySFX(const std::string& key, float _volume);
    /// PlaySFX on the running manager; nothing while the app quits (there is none then).
    static void Play(const std::string& key, float volume);

    std::map<std::string, const engine::AudioClip*>& Dict();

protected:
    void onCreate() override;

private:
    std::map<std::string, const engine::AudioClip*> dict;
};
