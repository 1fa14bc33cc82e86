/*
 * Simulates many careers by drawing random results from recorded runs and applying the reward,
 * chest and shop rules after each one. EconomyOf groups the runs by level, plays all careers once
 * without videos and once with them, and condenses the counts into a low, median and high figure.
 * CareerPlay holds the rules of one career; the text and JSON writers only format what EconomyOf
 * returns. A single random generator feeds everything, so the same outcomes, rules, player count
 * and seed give the same figures.
 */
#include "tools/economy_model.h"

#include "engine/random.h"
#include "meta/result_scene.h"
#include "tools/balance_report.h"

#include <fmt/format.h>

#include <algorithm>

namespace tools {

namespace {

// The game's numbers (the shop, the result screen, the chest room).
constexpr int kPetPrice = 1500;           // times the pets owned
constexpr int kShopVideoGems = 500;       // the shop's video
// As a float this is slightly above one sixth, and six additions reach 1.f, so the bar fills on
// the sixth result. A slightly smaller value could need a seventh.
constexpr float kSkinStep = 0.16666667f;  // of the reward bar, per result
constexpr int kKeysForChests = 3;
constexpr int kChestOpeningsOffered = 9;  // three more keys are offered until nine are open
// Careers longer than this are cut off (a player who never gets there).
constexpr int kMostLevels = 2000;

/// Level number to the asset played: every eleventh is the bonus level, the others cycle
/// through the ten levels.
int AssetOf(int level) { return level % 11 == 0 ? 11 : (level - 1) % 10 + 1; }

struct Career {
    // kMostLevels doubles as "not reached": a field keeps it until its goal is met.
    int secondByGems = kMostLevels, thirdByGems = kMostLevels;
    int secondOwned = kMostLevels, thirdOwned = kMostLevels;
    long gems = 0;
    int levels = 0;
};

// Plays careers one after another from the same generator, so each call of Play continues the
// random sequence and gives a different career. It keeps references to the runs, rules and
// generator, which must outlive it.
class CareerPlay {
public:
    CareerPlay(const std::map<int, std::vector<const BalanceOutcome*>>& runs, const EconomyRules& rules,
               bool videos, engine::Random& random)
        : runs_(runs), rules_(rules), videos_(videos), random_(random) {}

    Career Play() {
        Career c;
        int level = 1, owned = 1, keys = 0, bought = 0;
        long wallet = 0, gemsOnly = 0;  // gems with every rule; gems for the pets by gems alone
        float bar = 0.f;
        // A break leaves c.levels at the number of levels played, but running out leaves it at
        // kMostLevels + 1, which EconomyOf trims.
        for (c.levels = 1; c.levels <= kMostLevels; ++c.levels) {
            // at() throws for an absent level; EconomyOf makes sure that assets 1 to 11 each have
            // a run. Level 11 plays asset 11, level 12 asset 2 and level 21 asset 1.
            const auto& choices = runs_.at(AssetOf(level));
            const BalanceOutcome& o = *choices[size_t(random_.range(0, int(choices.size())))];
            // Tenths are cut to whole gems before the multiplier applies: 57 pays 5 gems, and a
            // claimed video multiplies 5, not 5.7.
            long paid = long(o.earnedGem / 10) * (videos_ ? ResultScene::X_GEM : 1);
            // After a loss the level stays, so the next pass draws again from the same runs, while
            // the pass itself still counts as a level played.
            if (o.won) ++level;
            keys += o.keys;
            bar = std::min(bar + kSkinStep, 1.f);
            // A full bar takes precedence over the chests: the keys are kept and the chest room
            // waits for the next result. Once all pets are owned this branch is closed, the bar
            // stays full and only chests remain.
            if (bar >= 1.f && owned < rules_.skins) {
                if (videos_) ++owned;  // the reward pet
                bar = 0.f;
            } else if (keys >= kKeysForChests) {
                paid += Chests(owned);
                keys = 0;
            }
            wallet += paid;
            // The same income goes into two separate purses. Pets bought in the shop are paid from
            // wallet alone, so gemsOnly still measures what gems by themselves would buy.
            gemsOnly += paid;
            c.gems += paid;
            // The shop: the price rises with the pets owned.
            const int price = owned >= rules_.skins ? 225000 : owned * kPetPrice;
            // With one pet owned the price is 1500, so 1000 gems plus the 500 of the video are
            // enough and leave 0. At most one pet is bought per level played.
            if (wallet + (videos_ ? kShopVideoGems : 0) >= price && owned < rules_.skins) {
                if (videos_) wallet += kShopVideoGems, c.gems += kShopVideoGems;
                wallet -= price;
                ++owned;
            }
            // The gems-only track has its own count of pets: 1500 for the first purchase, 3000 for
            // the next, whatever `owned` says.
            const int gemsPrice = (bought + 1) * kPetPrice;
            if (bought < 2 && gemsOnly + (videos_ ? kShopVideoGems : 0) >= gemsPrice) {
                gemsOnly += (videos_ ? kShopVideoGems : 0) - gemsPrice;
                (++bought == 1 ? c.secondByGems : c.thirdByGems) = c.levels;
            }
            // The comparison with kMostLevels records only the first time. These are two separate
            // tests because a reward pet and a purchase can take `owned` from 1 to 3 in one pass.
            if (owned >= 2 && c.secondOwned == kMostLevels) c.secondOwned = c.levels;
            if (owned >= 3 && c.thirdOwned == kMostLevels) c.thirdOwned = c.levels;
            // Both tracks must be finished before the career ends. With fewer than three skins in
            // the rules that cannot happen, and the career runs to the limit.
            if (bought >= 2 && owned >= 3) break;
        }
        return c;
    }

private:
    /// A visit of the chest room with three keys: gems paid; a pet won raises `owned`.
    long Chests(int& owned) {
        // The pet's place is never below 4, so the three openings of a career without videos (0 to
        // 2) cannot reach it and pay gems only.
        const int best = random_.range(4, 10);
        const int openings = videos_ ? kChestOpeningsOffered : kKeysForChests;
        long gems = 0;
        for (int i = 0; i < openings; ++i) {
            if (i != best) {
                gems += 50 * random_.range(1, 6);
            } else if (owned < rules_.skins) {
                ++owned;
            } else {
                gems += 100 * random_.range(5, 11);
            }
        }
        return gems;
    }

    const std::map<int, std::vector<const BalanceOutcome*>>& runs_;
    const EconomyRules& rules_;
    bool videos_;
    engine::Random& random_;
};

// Careers that were cut off stay in the list as 2000, so when more than half of them never reach a
// goal, the median itself reads as never.
LevelsNeeded NeededOf(std::vector<double> levels) {
    Spread s = SpreadOf(std::move(levels));
    return {s.low, s.median, s.high};
}

// Each of the three numbers is tested on its own, so a text such as "37 (21–never)" is possible.
std::string NeededText(const LevelsNeeded& n) {
    auto one = [](double v) {
        return v >= kMostLevels ? std::string("never") : fmt::format("{:.0f}", v);
    };
    return fmt::format("{} ({}–{})", one(n.median), one(n.low), one(n.high));
}

// Here a goal that was not reached stays the number 2000; only the text table says "never".
nlohmann::ordered_json NeededJson(const LevelsNeeded& n) {
    return {{"p10", n.low}, {"median", n.median}, {"p90", n.high}};
}

}  // namespace

std::vector<EconomyFigures> EconomyOf(const std::vector<BalanceOutcome>& outcomes,
                                      const EconomyRules& rules, int players, uint64_t seed) {
    std::map<int, std::vector<const BalanceOutcome*>> runs;
    // Groups by level alone, so the caller must pass the outcomes of one player. The pointers
    // refer into `outcomes`, which lives through the whole call.
    for (const BalanceOutcome& o : outcomes) runs[o.game.level].push_back(&o);
    for (int level = 1; level <= 11; ++level)
        if (runs[level].empty()) return {};
    std::vector<EconomyFigures> figures;
    // Shared by both passes: the careers with videos continue the sequence where those without
    // left off, so changing the order or the number of players changes their figures.
    engine::Random random(seed);
    for (bool videos : {false, true}) {
        CareerPlay play(runs, rules, videos, random);
        std::vector<double> second, third, secondOwned, thirdOwned;
        double gems = 0.0, levels = 0.0;
        for (int p = 0; p < players; ++p) {
            Career c = play.Play();
            second.push_back(c.secondByGems);
            third.push_back(c.thirdByGems);
            secondOwned.push_back(c.secondOwned);
            thirdOwned.push_back(c.thirdOwned);
            gems += double(c.gems);
            levels += double(std::min(c.levels, kMostLevels));
        }
        EconomyFigures f;
        f.videos = videos;
        f.secondPetByGems = NeededOf(second);
        f.thirdPetByGems = NeededOf(third);
        f.secondPetOwned = NeededOf(secondOwned);
        f.thirdPetOwned = NeededOf(thirdOwned);
        // Total gems over total levels, so long careers weigh more: 100 gems in 1 level and 100 in
        // 3 give 50 a level. Zero players give 0 rather than a division by zero.
        f.gemsPerLevel = levels > 0.0 ? gems / levels : 0.0;
        figures.push_back(f);
    }
    return figures;
}

// Writes a Markdown table with a row for each entry; empty figures leave just the title and the
// header.
std::string EconomyText(const std::string& player, const std::vector<EconomyFigures>& figures) {
    std::string out = fmt::format(
        "Economy of a {} player: levels played (a lost level counts each time), median (10–90%)\n\n"
        "| videos | gems a level | 2nd pet by gems (1500) | 3rd pet by gems (+3000) | owns 2 pets | owns 3 pets |\n"
        "|---|---:|---:|---:|---:|---:|\n",
        player);
    for (const EconomyFigures& f : figures)
        out += fmt::format("| {} | {:.0f} | {} | {} | {} | {} |\n", f.videos ? "takes them" : "none",
                           f.gemsPerLevel, NeededText(f.secondPetByGems),
                           NeededText(f.thirdPetByGems), NeededText(f.secondPetOwned),
                           NeededText(f.thirdPetOwned));
    return out;
}

// The ordered JSON type keeps the keys in the order written here, and the gems per level are not
// rounded as they are in the text.
nlohmann::ordered_json EconomyJson(const std::string& player,
                                   const std::vector<EconomyFigures>& figures) {
    nlohmann::ordered_json out = {{"player", player}, {"careers", nlohmann::ordered_json::array()}};
    for (const EconomyFigures& f : figures)
        out["careers"].push_back({{"videos", f.videos},
                                  {"gemsPerLevel", f.gemsPerLevel},
                                  {"secondPetByGems", NeededJson(f.secondPetByGems)},
                                  {"thirdPetByGems", NeededJson(f.thirdPetByGems)},
                                  {"secondPetOwned", NeededJson(f.secondPetOwned)},
                                  {"thirdPetOwned", NeededJson(f.thirdPetOwned)}});
    return out;
}

}  // namespace tools
