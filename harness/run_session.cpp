#include "harness/run_session.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "elements/blob.h"
#include "elements/bonus_coin_element.h"
#include "elements/player_behavior_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/widgets.h"
#include "meta/profile.h"
#include "services/att_checker.h"

#include <algorithm>
#include <cmath>

namespace {
// The screens after a run get a second to open before the session ends.
constexpr int kSettleFrames = 60;

// A headless frame is 1/60 s (engine::Time::kHeadlessFrame, which is not exact as a float).
constexpr double kHeadlessFramesPerSecond = 60.0;

// Frames the boot and start-up screens may take to reach a run.
constexpr int kBootFrames = 600;

// A frozen run (the rewarded jump with no video to show) waits for the overlay's control;
// without it game time would never pass and the session would never end.
void GoOnPastTheOverlay(const Gameplay& game) {
    engine::GameObject* overlay = game.setTimeScale.get();
    if (!overlay || !overlay->activeInHierarchy()) return;
    if (auto* control = overlay->getComponent<engine::ui::Button>()) control->click();
}
}  // namespace

int64_t headlessFrames(double seconds) {
    // Not a number fails both comparisons and is held at no time at all.
    double held = seconds > 0.0 ? std::min(seconds, kLongestRunSeconds) : 0.0;
    return std::llround(held * kHeadlessFramesPerSecond);
}

RunSession::RunSession(std::optional<int> level, double maxSeconds, StartupScreen startup)
    : maxFrames_(headlessFrames(maxSeconds)), handOverAtOnce_(startup == StartupScreen::HandOverAtOnce) {
    if (level) Profile::Instance()->Level(*level);
    level_ = Profile::Instance()->Level();
    engine::world().loadScene("Main");
    startFrame_ = engine::time().frameCount();
}

bool RunSession::withinTime() {
    if (engine::time().frameCount() - startFrame_ < maxFrames_) return true;
    outOfTime_ = true;
    return false;
}

void RunSession::handOverFromStartup() {
    if (!handOverAtOnce_ || handedOver_) return;
    if (ATTChecker* screen = engine::world().findObjectOfType<ATTChecker>())
        handedOver_ = screen->HandOverNow();
}

bool RunSession::step() {
    engine::Engine& e = engine::Engine::current();
    e.step();
    Gameplay* game = Gameplay::Instance;
    if (!game) handOverFromStartup();
    if (!game)
        return !e.hasQuit() && e.time().frameCount() - startFrame_ < kBootFrames && withinTime();
    const StateKey& state = game->stateManager.CurrentStateKey();
    if (!started_ && state == StateKey(Gameplay::GameState::Init)) {
        if (!game->GetLevel()) {
            levelMissing_ = true;
            return false;
        }
        if (!game->SetupProblem().empty()) return false;  // the level cannot be run
        started_ = true;
        game->Play();
    } else if (!started_ && !game->SetupProblem().empty()) {
        return false;  // the scene lacks what a run needs
    } else if (started_ && endFrame_ < 0) {
        if (state == StateKey(Gameplay::GameState::Win)) result_ = "win";
        if (state == StateKey(Gameplay::GameState::Lose)) result_ = "lose";
        if (result_ != "running") endFrame_ = e.time().frameCount();
        if (everyFrame && endFrame_ < 0) everyFrame();
        GoOnPastTheOverlay(*game);
    }
    if (endFrame_ >= 0) return e.time().frameCount() - endFrame_ < kSettleFrames && withinTime();
    return withinTime();
}

RunSummary RunSession::play() {
    while (step()) {
    }
    return summary();
}

RunSummary RunSession::summary() const {
    RunSummary s;
    s.level = level_;
    s.result = result_;
    s.frames = (endFrame_ >= 0 ? endFrame_ : engine::time().frameCount()) - startFrame_;
    s.multiplier = BonusCoinElement::XCount;
    if (Gameplay* game = Gameplay::Instance) {
        s.earnedGem = game->EarnedGem;
        if (game->character && game->character->playerBehaviorController)
            s.wealth = game->character->playerBehaviorController->currentPoint;
        if (game->character)
            if (const Blob* blob = game->character->gameObject().getComponentInChildren<Blob>()) {
                s.body = "blob";
                s.blobSize = blob->Size();
                s.blobParts = blob->ConnectedParts();
            }
    }
    if (Profile* profile = Profile::Instance()) {
        s.profileLevel = profile->Level();
        s.coins = profile->Coins();
        s.keys = profile->KeyAmount();
    }
    return s;
}
