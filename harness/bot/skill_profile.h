#pragma once
// How well a stand-in player plays: how late her keys answer what she sees, how far ahead she
// reads the road, how steadily she holds her line and how often she misjudges a jump. The
// profiles range from a first-time player to one who knows the game; the flawless player is
// the bot at its best, with no human limits at all.

#include <string>
#include <string_view>
#include <vector>

namespace bot {

struct SkillProfile {
    std::string name;
    /// Seconds between a plan and the keys that carry it out.
    float reactionSeconds = 0.f;
    /// Seconds of road ahead she reads; nothing farther is seen.
    float lookAheadSeconds = 2.4f;
    /// Typical size of her drift off the line she aims for, in units across the road.
    float steeringNoise = 0.f;
    /// Chance that a jump she means to take is pressed too early or too late.
    float jumpMisjudgeChance = 0.f;
};

/// The bot at its best: no delay, the whole planning horizon, no noise, no misjudged jump.
const SkillProfile& FlawlessPlayer();

/// novice, casual, skilled and expert, from the weakest to the strongest.
const std::vector<SkillProfile>& SkillProfiles();

/// The profile of that name, or none.
const SkillProfile* FindSkillProfile(std::string_view name);

}  // namespace bot
