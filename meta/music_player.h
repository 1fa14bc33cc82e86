#pragma once
// The game's music. Each screen names the loop it plays (SceneMusic); the one heard is that
// of the screen shown last among those still shown, and a screen that names none leaves the
// music as it is, so that it goes on across scene loads. It plays at the stored
// "musicVolume" while "MusicOn" is on, and follows both as soon as they are stored.

#include "base/singleton.h"
#include "engine/audio.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class SceneMusic;

class MusicPlayer : public Singleton<MusicPlayer> {
public:
    const std::string resourceFolder = "Music";
    /// Screens load a frame or two apart (the home screen over a fresh run): a loop starts
    /// only once it has been the one wanted for this long, in real time.
    static constexpr double kSettleSeconds = 0.25;

    void Show(SceneMusic& screen);
    void Hide(SceneMusic& screen);
    /// Reads the stored music volume and switch again, and the music follows them.
    void ApplySettings();
    /// ApplySettings on the running player, when there is one.
    static void SettingsChanged();

    void onFrame() override;

protected:
    void onCreate() override;

private:
    void Want(const std::string& loop);
    /// The loop "Music/<name>"; null, logged once, when there is none.
    const engine::AudioClip* Loop(const std::string& name);

    std::vector<SceneMusic*> shown_;
    // The loop of the screen on top, since when, and the one that has stayed wanted long
    // enough to be played.
    std::string wanted_;
    double wantedSince_ = 0.0;
    std::string settled_;
    // The loop last started (or found missing); "" while the music is off.
    std::string chosen_;
    float volume_ = 1.f;
    bool on_ = true;
    std::map<std::string, std::optional<engine::AudioClip>> loops_;
};

/// The music of a screen, while the screen is shown.
class SceneMusic : public engine::Component {
public:
    /// The loop under "Music", e.g. "home".
    std::string loop;

    void visitFields(engine::FieldVisitor& v) override { v.field("loop", loop); }

protected:
    void onEnable() override;
    void onDisable() override;
};
