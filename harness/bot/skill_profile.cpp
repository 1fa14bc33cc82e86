#include "harness/bot/skill_profile.h"

namespace bot {

const SkillProfile& FlawlessPlayer() {
    static const SkillProfile flawless{"flawless"};
    return flawless;
}

const std::vector<SkillProfile>& SkillProfiles() {
    // Human reaction to something seen coming lies between a fifth and half a second; the
    // drift and the misjudged jumps shrink as a player learns the game.
    static const std::vector<SkillProfile> profiles = {
        {"novice", 0.45f, 1.0f, 0.32f, 0.3f},
        {"casual", 0.32f, 1.3f, 0.26f, 0.2f},
        {"skilled", 0.22f, 1.7f, 0.2f, 0.1f},
        {"expert", 0.12f, 2.2f, 0.08f, 0.01f},
    };
    return profiles;
}

const SkillProfile* FindSkillProfile(std::string_view name) {
    for (const SkillProfile& p : SkillProfiles())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace bot
