#include "platform/desktop/sdl_audio.h"

#include "engine/log.h"
#include "engine/resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace platform::desktop {

namespace {

constexpr int kChannels = 24;

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

SdlAudio::SdlAudio(const std::filesystem::path& soundsFolder) {
    if (openMixer()) {
        mode_ = "device";
    } else {
        engine::log::warn("No audio device ({}): sounds are mixed into nothing", SDL_GetError());
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (openMixer()) {
            mode_ = "dummy";
        } else {
            engine::log::warn("No audio mixer ({}): the game runs silently", SDL_GetError());
            return;
        }
    }
    Mix_AllocateChannels(kChannels);
    // What the game's locator lists: a link out of the content folder, or a pipe in it, is
    // neither read nor waited on.
    engine::Resources content(soundsFolder.parent_path());
    for (const std::string& sound : content.list(soundsFolder.filename().string(), ".wav"))
        if (auto file = content.locate(sound, ".wav")) chunk(*file);
}

SdlAudio::~SdlAudio() {
    if (mode_ == "silent") return;
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::filesystem::path& file) {
    std::string key = file.lexically_normal().string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(key.c_str());
    if (!c) engine::log::error("Sound '{}' could not be loaded: {}", key, Mix_GetError());
    chunks_.emplace(key, c);
    return c;
}

void SdlAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    if (mode_ == "silent") return;
    Mix_Chunk* c = chunk(clip.file);
    if (!c) return;
    // The volume is set on a free channel before it plays, so no sound starts too loud.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_Volume(channel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(channel, c, 0) >= 0) ++started_;
}

}  // namespace platform::desktop
