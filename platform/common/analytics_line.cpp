#include "platform/common/analytics_line.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace platform {

std::string analyticsLine(const char* service, std::string_view name,
                          const engine::EventParameters& parameters) {
    nlohmann::ordered_json line;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    line["service"] = service;
    line["name"] = std::string(name);
    if (!parameters.empty()) line["parameters"] = parameters;
    // Names come from the game, but a broken UTF-8 sequence must not stop the line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
