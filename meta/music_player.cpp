#include "meta/music_player.h"

#include "meta/settings.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(MusicPlayer, "MusicPlayer");
ENGINE_REGISTER_COMPONENT(SceneMusic, "SceneMusic");

namespace {

engine::AudioDevice& device() {
    return engine::Engine::current().audio();
}

}  // namespace

void MusicPlayer::onCreate() {
    // Room for every screen at once, so that showing one allocates nothing.
    shown_.reserve(16);
    ApplySettings();
}

void MusicPlayer::Show(SceneMusic& screen) {
    std::erase(shown_, &screen);
    shown_.push_back(&screen);
    Want(screen.loop);
    // The settings may have changed behind the player's back (a reset erases them).
    ApplySettings();
}

void MusicPlayer::Hide(SceneMusic& screen) {
    std::erase(shown_, &screen);
    // With no screen that names a loop, the one settled on plays on.
    Want(shown_.empty() ? settled_ : shown_.back()->loop);
}

void MusicPlayer::Want(const std::string& loop) {
    if (loop == wanted_) return;
    wanted_ = loop;
    wantedSince_ = engine::time().realtimeSinceStartup();
}

void MusicPlayer::onFrame() {
    if (wanted_ != settled_ &&
        engine::time().realtimeSinceStartup() - wantedSince_ >= kSettleSeconds)
        settled_ = wanted_;
    if (!on_ || settled_.empty() || settled_ == chosen_) return;
    chosen_ = settled_;
    if (const engine::AudioClip* clip = Loop(chosen_)) device().playMusic(*clip, volume_);
}

void MusicPlayer::ApplySettings() {
    // A stored volume outside 0..1 is bad data; the device gets one it can play.
    volume_ = std::clamp(Settings::musicVolume(), 0.f, 1.f);
    UserSettings* settings = UserSettings::Instance();
    on_ = settings && settings->MusicOn();
    if (chosen_.empty()) return;
    if (on_) {
        device().setMusicVolume(volume_);
    } else {
        device().stopMusic();
        chosen_.clear();
    }
}

void MusicPlayer::SettingsChanged() {
    if (MusicPlayer* player = Existing()) player->ApplySettings();
}

const engine::AudioClip* MusicPlayer::Loop(const std::string& name) {
    auto it = loops_.find(name);
    if (it == loops_.end()) {
        std::optional<engine::AudioClip> clip;
        const std::string path = resourceFolder + "/" + name;
        if (auto file = engine::resources().locate(path, ".ogg"))
            clip = engine::AudioClip{path, *file};
        else
            engine::log::error("{} not exist", path);
        it = loops_.emplace(name, std::move(clip)).first;
    }
    return it->second ? &*it->second : nullptr;
}

void SceneMusic::onEnable() {
    if (MusicPlayer* player = MusicPlayer::Instance()) player->Show(*this);
}

void SceneMusic::onDisable() {
    if (MusicPlayer* player = MusicPlayer::Existing()) player->Hide(*this);
}
