/*
 * Switches the current clip by name. An unknown clip leaves clip and fade time as they were: play
 * returns false, while crossFade throws. play also sets the fade to zero, for an immediate cut.
 */
#include "engine/animation_player.h"

#include <stdexcept>

namespace engine {

ENGINE_REGISTER_COMPONENT(AnimationPlayer, "AnimationPlayer");

bool AnimationPlayer::play(const std::string& name) {
    if (!hasClip(name)) return false;
    current_ = name;
    fade_ = 0.f;
    return true;
}

void AnimationPlayer::crossFade(const std::string& name, float seconds) {
    if (!hasClip(name))
        throw std::invalid_argument("The animation state '" + name + "' could not be played");
    current_ = name;
    fade_ = seconds;
}

}  // namespace engine
