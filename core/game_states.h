#pragma once
// The four states of a run.

#include "core/state_manager.h"

class Gameplay;

class GameStateBase : public State {
public:
    /// `game` becomes `data` when that is a run controller, otherwise none.
    void Enter(engine::Object* data) override;
    void Exit() override {}
    void Execute() override {}

protected:
    Gameplay* game = nullptr;
};

/// Sets the run up; the player may already steer.
class InitState final : public GameStateBase {
public:
    void Enter(engine::Object* data) override;
    void Execute() override;
};

class PlayState final : public GameStateBase {
public:
    void Execute() override;
};

class WinState final : public GameStateBase {
public:
    void Enter(engine::Object* data) override;
};

class LoseState final : public GameStateBase {
public:
    void Enter(engine::Object* data) override;
};
