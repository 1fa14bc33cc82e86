#pragma once
// Reading outside JSON text safely: parsing with bounds on size and nesting, and reading one
// value as a given type without throwing. A value of another kind, or one the type cannot
// hold (an integer beyond 32 bits, a number beyond the range of a float), reads as nothing
// and the caller keeps its default.

#include "engine/json_tree.h"
#include "engine/outside_file.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::safe_json {

/// Deepest nesting of arrays and objects accepted in a text.
inline constexpr int kMaxDepth = 256;
/// Largest text accepted, in bytes: as much as an outside file may hold.
inline constexpr size_t kMaxBytes = kMaxOutsideFileBytes;

/// Parses `text`; on failure `problem` says why (not JSON, too deep, too large).
std::optional<nlohmann::json> parse(std::string_view text, std::string& problem);
/// The same for content that is read once: a compact tree, with the same bounds and problems.
std::unique_ptr<JsonTree> parseTree(std::string_view text, std::string& problem);

bool read(const nlohmann::json& j, bool& out);
bool read(const nlohmann::json& j, int& out);
bool read(const nlohmann::json& j, uint32_t& out);
bool read(const nlohmann::json& j, int64_t& out);
bool read(const nlohmann::json& j, float& out);
bool read(const nlohmann::json& j, std::string& out);
bool read(const nlohmann::json& j, std::vector<std::string>& out);

bool read(const JsonNode& j, bool& out);
bool read(const JsonNode& j, int& out);
bool read(const JsonNode& j, uint32_t& out);
bool read(const JsonNode& j, int64_t& out);
bool read(const JsonNode& j, float& out);
bool read(const JsonNode& j, std::string& out);
bool read(const JsonNode& j, std::vector<std::string>& out);

/// Reads member `name` of `object` into `out`. Nothing happens when the member is missing;
/// when it cannot be read as the type, a warning names `context` and the member and `out`
/// keeps its value. True when the member was read.
template <class T>
bool readMember(const nlohmann::json& object, std::string_view name, T& out,
                std::string_view context);
template <class T>
bool readMember(const JsonNode& object, std::string_view name, T& out, std::string_view context);

/// Text of `j` that never throws: bad UTF-8 in strings is replaced.
std::string dump(const nlohmann::json& j);
std::string dump(const nlohmann::ordered_json& j);

namespace detail {
void warnBadMember(std::string_view context, std::string_view name);
}

template <class T>
bool readMember(const nlohmann::json& object, std::string_view name, T& out,
                std::string_view context) {
    if (!object.is_object()) return false;
    auto it = object.find(name);
    if (it == object.end()) return false;
    if (read(*it, out)) return true;
    detail::warnBadMember(context, name);
    return false;
}

template <class T>
bool readMember(const JsonNode& object, std::string_view name, T& out, std::string_view context) {
    const JsonNode* member = object.find(name);
    if (!member) return false;
    if (read(*member, out)) return true;
    detail::warnBadMember(context, name);
    return false;
}

}  // namespace engine::safe_json
