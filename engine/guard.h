#pragma once
// The failure rule of the whole game: a piece that fails is reported and the game goes on,
// never stopped by one broken component, service call or stored record. A failure is
// reported in one of three ways:
//   guarded(place, fn)  logs "<place> failed: <what>" as an error;
//   attempt(fn, report) hands the failure's description to `report`, for a place that has
//                       a message of its own or a lower level;
//   quietly(fn)         drops it without a word, where the game's rule keeps it silent
//                       (calls into services, screens that stay as far as they got).
// Each returns whether `fn` ran to its end.

#include "engine/log.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

/// The description of the failure being handled (inside a catch block, or a routine's
/// unhandled_exception).
inline std::string currentFailure() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

template <class Fn, class Report>
bool attempt(Fn&& fn, Report&& report) {
    try {
        fn();
        return true;
    } catch (...) {
        report(std::string_view(currentFailure()));
        return false;
    }
}

template <class Fn>
bool guarded(std::string_view place, Fn&& fn) {
    return attempt(fn, [&](std::string_view what) { log::error("{} failed: {}", place, what); });
}

template <class Fn>
bool quietly(Fn&& fn) {
    return attempt(fn, [](std::string_view) {});
}

}  // namespace engine
