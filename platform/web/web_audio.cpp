/*
 * Sound calls are passed to the page's audio functions, with volumes held between 0 and 1. open_
 * is settled once in the constructor, and when it is false each method returns without calling the
 * page.
 */
#include "platform/web/web_audio.h"

#include "engine/log.h"

#include <algorithm>
#include <system_error>

extern "C" {
int web_audio_open();
void web_audio_load(const char* path);
void web_audio_play(const char* path, float volume);
void web_audio_play_music(const char* path, float volume);
void web_audio_music_volume(float volume);
void web_audio_stop_music();
void web_audio_pause(int paused);
}

namespace platform::web {

WebAudio::WebAudio(const std::filesystem::path& soundsFolder) : open_(web_audio_open() != 0) {
    if (!open_) {
        engine::log::warn("This browser has no Web Audio: the game runs silently");
        return;
    }
    // With the error code, a sounds folder that cannot be opened gives an empty listing instead of
    // an exception, and no clip is loaded ahead.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(soundsFolder, ec))
        if (entry.path().extension() == ".wav")
            web_audio_load(entry.path().lexically_normal().c_str());
}

void WebAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    if (!open_) return;
    // The path is normalised just as at loading, so "sounds/./a.wav" and "sounds/a.wav" name the
    // same clip.
    web_audio_play(clip.file.lexically_normal().c_str(), std::clamp(volume, 0.f, 1.f));
}

void WebAudio::playMusic(const engine::AudioClip& loop, float volume) {
    if (!open_) return;
    web_audio_play_music(loop.file.lexically_normal().c_str(), std::clamp(volume, 0.f, 1.f));
}

void WebAudio::setMusicVolume(float volume) {
    if (open_) web_audio_music_volume(std::clamp(volume, 0.f, 1.f));
}

void WebAudio::stopMusic() {
    if (open_) web_audio_stop_music();
}

void WebAudio::pauseAll(bool paused) {
    if (open_) web_audio_pause(paused ? 1 : 0);
}

}  // namespace platform::web
