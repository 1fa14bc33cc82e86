#pragma once
// A failing callback is logged and the frame goes on: one broken component must not stop
// the game.

#include "engine/log.h"

#include <exception>
#include <string_view>

namespace engine {

template <class Fn>
void guarded(std::string_view what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("{} failed: {}", what, e.what());
    } catch (...) {
        log::error("{} failed", what);
    }
}

}  // namespace engine
