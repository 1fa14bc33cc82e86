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
    // SDL picks the audio driver when the subsystem starts, so it is stopped here to let the next
    // attempt honour the dummy driver hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void mixMusic(void* mixer, Uint8* stream, int bytes) {
    static_cast<MusicMixer*>(mixer)->mixInto(reinterpret_cast<int16_t*>(stream),
                                             size_t(bytes) / sizeof(int16_t));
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
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    // The mixer is opened for 16-bit samples and keeps that format; only the rate and the
    // number of channels may differ from what was asked.
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS) {
        music_ = std::make_unique<MusicMixer>(rate, channels);
        Mix_HookMusic(mixMusic, music_.get());
    } else {
        engine::log::warn("The audio device does not take 16-bit samples: no music");
    }
    // What the game's locator lists: a link out of the content folder, or a pipe in it, is
    // neither read nor waited on.
    engine::Resources content(soundsFolder.parent_path());
    for (const std::string& sound : content.list(soundsFolder.filename().string(), ".wav"))
        if (auto file = content.locate(sound, ".wav")) chunk(*file);
}

SdlAudio::~SdlAudio() {
    if (mode_ == "silent") return;
    Mix_HookMusic(nullptr, nullptr);
    for (std::thread& t : decoders_) t.join();
    Mix_HaltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [file, decoded] : loops_)
        if (decoded->chunk) Mix_FreeChunk(decoded->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::filesystem::path& file) {
    std::string key = file.lexically_normal().string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(key.c_str());
    if (!c) engine::log::error("Sound '{}' could not be loaded: {}", key, Mix_GetError());
    // A failed load is stored as null, so the file is neither tried nor logged again.
    chunks_.emplace(key, c);
    return c;
}

void SdlAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    if (mode_ == "silent" || paused_) return;
    Mix_Chunk* c = chunk(clip.file);
    if (!c) return;
    // The volume is set on a free channel before it plays, so no sound starts too loud.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_Volume(channel, int(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (Mix_PlayChannel(channel, c, 0) >= 0) ++started_;
}

const MusicLoop& SdlAudio::musicLoop(const std::filesystem::path& file) {
    std::string key = file.lexically_normal().string();
    std::unique_ptr<DecodedLoop>& slot = loops_[key];
    if (!slot) {
        slot = std::make_unique<DecodedLoop>();
        int channels = 0;
        Mix_QuerySpec(nullptr, nullptr, &channels);
        // A loop takes tens of milliseconds to decode: not on the game's thread.
        decoders_.emplace_back([decoded = slot.get(), key, channels] {
            decoded->chunk = Mix_LoadWAV(key.c_str());
            if (decoded->chunk) {
                decoded->loop.samples = reinterpret_cast<const int16_t*>(decoded->chunk->abuf);
                decoded->loop.frames =
                    decoded->chunk->alen / (sizeof(int16_t) * size_t(channels));
                decoded->loop.ready.store(true, std::memory_order_release);
            } else {
                engine::log::error("Music '{}' could not be loaded: {}", key, Mix_GetError());
            }
            // SDL keeps its error text per thread; this thread is not one of SDL's own.
            SDL_TLSCleanup();
        });
    }
    return slot->loop;
}

void SdlAudio::playMusic(const engine::AudioClip& loop, float volume) {
    if (music_) music_->play(musicLoop(loop.file), volume);
}

void SdlAudio::setMusicVolume(float volume) {
    if (music_) music_->setVolume(volume);
}

void SdlAudio::stopMusic() {
    if (music_) music_->stop();
}

void SdlAudio::pauseAll(bool paused) {
    if (mode_ == "silent" || paused == paused_) return;
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
    if (music_) music_->setPaused(paused);
}

}  // namespace platform::desktop
