/*
 * Does the work of a run's states on entry and per frame by calling into the Gameplay handed to
 * Enter. Init sets the run up and already allows steering, and Play advances the run and then
 * steers. Win and Lose act on entry only: they log the result and open the result scene.
 */
#include "core/game_states.h"

#include "core/character.h"
#include "base/game_constanst.h"
#include "core/gameplay.h"
#include "engine/tween/tween.h"
#include "meta/profile.h"
#include "meta/scene_master.h"
#include "meta/sound_manager.h"
#include "services/analytics.h"

#include <limits>

void GameStateBase::Enter(engine::Object* data) {
    // Any other kind of object gives null, and InitState and PlayState use `game` unchecked, so
    // `data` must be a Gameplay.
    game = dynamic_cast<Gameplay*>(data);
}

void InitState::Enter(engine::Object* data) {
    GameStateBase::Enter(data);
    game->Init();
}

void InitState::Execute() {
    game->character->DoSwpie();
}

void PlayState::Execute() {
    game->DoFrame();
    // Asked after DoFrame, in which the run may finish: steering would otherwise overwrite the
    // head position that the landing tweens.
    if (!game->Finished()) game->character->DoSwpie();
}

void WinState::Enter(engine::Object* data) {
    GameStateBase::Enter(data);
    engine::Engine::current().haptics().pulse(engine::HapticPulse::Success);
    Profile* profile = Profile::Instance();
    // Logged before the level goes up, so the event carries the level just won.
    Analytics::Instance()->LogEvent(fmt::format("win_{0}", profile->Level()));
    // The level number stops at the largest one there is rather than overflow.
    const int level = profile->Level();
    profile->Level(level < std::numeric_limits<int>::max() ? level + 1 : level);
    engine::tween::value(0.f, 1.f, 6.f, [](float v) {
        float t = engine::clamp01(v);
        engine::RenderSettings& r = engine::Engine::current().renderSettings();
        // Moves by a growing share of the gap that is left, and at v = 1 lands exactly on the far
        // value.
        r.fogStartDistance += t * (GameConstanst::FogStartDistanceFar - r.fogStartDistance);
        r.fogEndDistance += t * (GameConstanst::FogEndDistanceFar - r.fogEndDistance);
    });
    SceneMaster::Instance()->OpenScene(SceneID::Result);
}

void LoseState::Enter(engine::Object* data) {
    GameStateBase::Enter(data);
    Analytics::Instance()->LogEvent(fmt::format("lose_{0}", Profile::Instance()->Level()));
    SceneMaster::Instance()->OpenScene(SceneID::Result);
    SoundManager::Instance()->PlaySFX("DM-CGS-44", 1.f);
    engine::Engine::current().haptics().pulse(engine::HapticPulse::Failure);
}
