#pragma once
// Hands the headless input over to the built-in bot.

#include "harness/bot/run_bot.h"

#include <cstdint>
#include <functional>

/// An input script that lets `bot` fill every frame's input.
inline std::function<void(int64_t, engine::InputState&)> botInput(bot::RunBot& bot) {
    return [&bot](int64_t, engine::InputState& state) { bot.Steer(state); };
}
