#include "meta/sound_manager.h"

#include "meta/settings.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(SoundManager, "SoundManager");

void SoundManager::onCreate() {
    sfxAS = gameObject().getComponent<engine::AudioSource>();
    if (!sfxAS) sfxAS = gameObject().addComponent<engine::AudioSource>();
    // Every clip is found before play, so that a first sound in a run allocates nothing.
    for (const std::string& path : engine::resources().list(resourceFolder, ".wav"))
        if (const engine::AudioClip* clip = engine::resources().loadClip(path))
            dict.emplace(path.substr(resourceFolder.size() + 1), clip);
}

void SoundManager::Play(const std::string& key, float volume) {
    if (SoundManager* sounds = Instance()) sounds->PlaySFX(key, volume);
}

std::map<std::string, const engine::AudioClip*>& SoundManager::Dict() {
    return dict;
}

void SoundManager::PlaySFX(const std::string& key, float _volume) {
    // A stored volume outside 0..1 is bad data; a negative one must not reach the device.
    float master = std::clamp(Settings::soundVolume(), 0.f, 1.f);
    UserSettings* settings = UserSettings::Instance();
    if (!settings || !settings->SoundOn()) return;

    auto it = dict.find(key);
    if (it == dict.end()) {
        const engine::AudioClip* clip = engine::resources().loadClip(resourceFolder + "/" + key);
        if (!clip) {
            engine::log::error("{}/{} not exist", resourceFolder, key);
            return;
        }
        it = dict.emplace(key, clip).first;
    }
    if (sfxAS) sfxAS->playOneShot(*it->second, master * _volume);
}
