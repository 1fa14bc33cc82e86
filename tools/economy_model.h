#pragma once
// How long a player takes to afford pets, played out with the game's own rules and numbers
// over the runs of the balance table: each level's result drawn from that player's runs of
// it, a lost level played again, and what the screens between runs pay.
//
// A player who takes the rewarded videos claims five times the gems on every result, takes
// the reward pet each time its bar fills (every sixth result), takes three more keys in the
// chest room each time they are offered, and in the shop watches the video for 500 gems once
// for each pet, when it brings the price within reach. A player who takes none collects the
// plain gems, opens three chests for every three keys, and skips the reward pet.

#include "tools/balance_runs.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace tools {

struct EconomyRules {
    int skins = 8;  // pets in the shop, the one owned at the start among them
};

/// Levels played (a lost level counts each time it is played), median and 10-90%.
struct LevelsNeeded {
    double low = 0.0, median = 0.0, high = 0.0;
};

struct EconomyFigures {
    bool videos = false;
    /// Gems alone: until the gems buy the second pet (1500) and then the third (3000).
    LevelsNeeded secondPetByGems, thirdPetByGems;
    /// Every way there is (the shop, the reward pet, a chest): until she owns two, three pets.
    LevelsNeeded secondPetOwned, thirdPetOwned;
    double gemsPerLevel = 0.0;  // what a level played pays on average, the rooms included
};

/// The figures for a player whose runs of level 1 to 11 (the bonus level) are `outcomes`;
/// `players` simulated careers, drawn from `seed`. Empty when a level is missing.
std::vector<EconomyFigures> EconomyOf(const std::vector<BalanceOutcome>& outcomes,
                                      const EconomyRules& rules, int players = 4000,
                                      uint64_t seed = 1);

std::string EconomyText(const std::string& player, const std::vector<EconomyFigures>& figures);
nlohmann::ordered_json EconomyJson(const std::string& player,
                                   const std::vector<EconomyFigures>& figures);

}  // namespace tools
