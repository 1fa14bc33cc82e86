#pragma once
// Keyframe animation player model: named clips, a default clip, play and cross-fade. The
// renderer samples the clips; the game only picks which one runs.

#include "engine/engine.h"

#include <set>
#include <string>

namespace engine {

class AnimationPlayer : public Component {
public:
    /// The clip played by play() without a name.
    std::string defaultClip;

    void addClip(const std::string& name) { clips_.insert(name); }
    bool hasClip(std::string_view name) const { return clips_.count(std::string(name)) > 0; }
    /// Plays the default clip; false when there is none.
    bool play() { return play(defaultClip); }
    bool play(const std::string& name);
    /// Fades to `name` over `seconds`; throws when the clip is unknown.
    void crossFade(const std::string& name, float seconds);
    const std::string& current() const { return current_; }
    float fadeSeconds() const { return fade_; }

    void visitFields(FieldVisitor& v) override { v.field("defaultClip", defaultClip); }

private:
    std::set<std::string> clips_;
    std::string current_;
    float fade_ = 0.f;
};

}  // namespace engine
