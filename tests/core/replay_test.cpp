// A seeded run is repeatable frame for frame: the same level, seed and input give the same
// run. A bot run of a shipped level ends in a pinned state and summary, every time.

#include "app/bot_input.h"
#include "core/character.h"
#include "harness/run_session.h"
#include "elements/bonus_coin_element.h"
#include "elements/element.h"
#include "support/run_fixture.h"

#include <fmt/format.h>

namespace {

/// FNV-1a, 64 bits.
uint64_t Hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Vec(const engine::Vec3& v) {
    return fmt::format("({:.4f},{:.4f},{:.4f})", v.x, v.y, v.z);
}

class Replay : public testing_support::RunTest {
protected:
    struct Run {
        uint64_t state, summary;
        std::string trace;  // a position every second, to point at where two runs part
    };

    Run Play(int number, uint64_t seed) {
        engine.reset();
        engine::EngineOptions options;
        options.seed = seed;
        engine = std::make_unique<engine::Engine>(platform.services(), options);
        setConsent(true);
        const size_t heard = platform.audio.played.size(), logged = platform.analytics.events.size();
        bot::RunBot bot;
        platform.input.script = botInput(bot);
        RunSession session(number, 300.f);
        Run run;
        while (session.step())
            if (game() && game()->character && engine->time().frameCount() % 60 == 0)
                run.trace += Vec(game()->character->transform().position());
        RunSummary s = session.summary();

        std::string summary = fmt::format("{} {} {} {} {} {} {} {} {}", s.level, s.result, s.frames,
                                          s.earnedGem, s.wealth, s.multiplier, s.profileLevel,
                                          s.coins, s.keys);
        for (size_t i = heard; i < platform.audio.played.size(); ++i)
            summary += fmt::format(" {}@{}", platform.audio.played[i].name, platform.audio.played[i].frame);
        for (size_t i = logged; i < platform.analytics.events.size(); ++i)
            summary += " " + platform.analytics.events[i].name;

        Character& c = *game()->character;
        std::string state = fmt::format("{} {} {:.4f} {} {}", Vec(c.transform().position()),
                                        Vec(c.Head()->transform().localPosition()),
                                        level()->TravelDistance(), level()->iPath, game()->EarnedGem);
        state += fmt::format(" x{}", BonusCoinElement::XCount);
        level()->gameObject().walk([&](engine::GameObject& o) {
            if (o.getComponent<Element>()) state += o.activeSelf() ? '1' : '0';
            return true;
        });
        run.state = Hash(state);
        run.summary = Hash(summary);
        return run;
    }
};

TEST_F(Replay, ASeededBotRunOfLevelFourEndsTheSameEveryTime) {
    Run first = Play(4, 0x5eed);
    Run second = Play(4, 0x5eed);
    EXPECT_EQ(first.trace, second.trace);
    EXPECT_EQ(first.state, second.state);
    EXPECT_EQ(first.summary, second.summary);
    // Pinned: a change that alters how the run plays shows here. (The summary counts frames
    // from the boot: a session that kept the start-up screen's 5 s wait would hash to
    // 16814674260130166782.)
    EXPECT_EQ(first.state, 5499311003643746791ull);
    EXPECT_EQ(first.summary, 16867540224188845713ull);
}

TEST_F(Replay, AnotherSeedPlaysAnotherRun) {
    // The seed picks the finish line and with it how the run ends.
    EXPECT_NE(Play(4, 0x5eed).summary, Play(4, 1).summary);
}

}  // namespace
