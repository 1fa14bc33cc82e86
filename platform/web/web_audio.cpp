#include "platform/web/web_audio.h"

#include "engine/log.h"

#include <algorithm>
#include <system_error>

extern "C" {
int web_audio_open();
void web_audio_load(const char* path);
void web_audio_play(const char* path, float volume);
}

namespace platform::web {

WebAudio::WebAudio(const std::filesystem::path& soundsFolder) : open_(web_audio_open() != 0) {
    if (!open_) {
        engine::log::warn("This browser has no Web Audio: the game runs silently");
        return;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(soundsFolder, ec))
        if (entry.path().extension() == ".wav")
            web_audio_load(entry.path().lexically_normal().c_str());
}

void WebAudio::playOneShot(const engine::AudioClip& clip, float volume) {
    if (!open_) return;
    web_audio_play(clip.file.lexically_normal().c_str(), std::clamp(volume, 0.f, 1.f));
}

}  // namespace platform::web
