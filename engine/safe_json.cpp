#include "engine/safe_json.h"

#include "engine/log.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace engine::safe_json {

namespace {

// The parser and every later copy or walk of the value recurse once per level, so the depth
// is bounded on the raw text before anything is built.
bool withinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool integral(const nlohmann::json& j, int64_t lowest, int64_t highest, int64_t& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(highest)) return false;
        out = static_cast<int64_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (v < lowest || v > highest) return false;
        out = v;
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return false;
        // The largest 64-bit integer rounds up to 2^63 as a double, which does not convert:
        // the bound above is exclusive.
        if (!(d >= static_cast<double>(lowest)) || !(d < static_cast<double>(highest) + 1.0))
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> parse(std::string_view text, std::string& problem) {
    if (text.size() > kMaxBytes) {
        problem = fmt::format("is larger than {} bytes", kMaxBytes);
        return std::nullopt;
    }
    if (!withinDepth(text, kMaxDepth)) {
        problem = fmt::format("is nested deeper than {} levels", kMaxDepth);
        return std::nullopt;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            problem = "is not valid JSON";
            return std::nullopt;
        }
        return j;
    } catch (const std::exception& e) {
        problem = fmt::format("cannot be read ({})", e.what());
        return std::nullopt;
    }
}

bool read(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool read(const nlohmann::json& j, int& out) {
    int64_t v = 0;
    if (!integral(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    out = static_cast<int>(v);
    return true;
}

bool read(const nlohmann::json& j, uint32_t& out) {
    int64_t v = 0;
    if (!integral(j, 0, std::numeric_limits<uint32_t>::max(), v)) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool read(const nlohmann::json& j, int64_t& out) {
    return integral(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                    out);
}

bool read(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Converting a double beyond the float range is undefined, and infinity is no value.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

bool read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool read(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    std::vector<std::string> items;
    items.reserve(j.size());
    for (const auto& item : j) {
        if (!item.is_string()) return false;
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return true;
}

std::string dump(const nlohmann::json& j) {
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string dump(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace detail {
void warnBadMember(std::string_view context, std::string_view name) {
    log::warn("{}: '{}' has the wrong type or is out of range; it keeps its default", context,
              name);
}
}  // namespace detail

}  // namespace engine::safe_json
