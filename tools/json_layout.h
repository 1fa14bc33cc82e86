#pragma once
// JSON laid out for people who edit it by hand: a value that fits on one line stays on one
// line, anything longer opens up with one member or entry per line.

#include <nlohmann/json.hpp>

#include <string>

namespace tools {

std::string layoutJson(const nlohmann::ordered_json& value, size_t width = 140);

}  // namespace tools
