/*
 * Parses JSON text within bounds of size and depth, and takes typed values out of it only when
 * they fit the target type. parse and parseTree report a failure as a phrase such as "is not valid
 * JSON", to be put after the name of the source. The read overloads return false on a mismatch and
 * then leave the target as it was, so a caller can fill it with a default first. Numbers from both
 * kinds of tree pass through the same Number and range checks, which makes the two accept the same
 * values.
 */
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
    // Brackets inside strings do not count, and a backslash skips the character after it, so \"
    // does not end a string. With a bound of 2, "[[1]]" passes and a third open bracket fails.
    // Whether the brackets match is left to the parser.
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

// The kind and value of a number, alike for both trees.
struct Number {
    enum { None, Unsigned, Integer, Float } kind = None;
    uint64_t u = 0;
    int64_t i = 0;
    double d = 0;
};

Number numberOf(const nlohmann::json& j) {
    // The library's is_number_integer() is true for unsigned values as well, so the unsigned test
    // must come first; otherwise a value above the signed range would be read as a signed one.
    if (j.is_number_unsigned()) return {Number::Unsigned, j.get<uint64_t>(), 0, 0};
    if (j.is_number_integer()) return {Number::Integer, 0, j.get<int64_t>(), 0};
    if (j.is_number_float()) return {Number::Float, 0, 0, j.get<double>()};
    return {};
}

Number numberOf(const JsonNode& j) {
    if (j.isUnsigned()) return {Number::Unsigned, j.unsignedInteger(), 0, 0};
    if (j.isInteger()) return {Number::Integer, 0, j.integer(), 0};
    if (j.isFloat()) return {Number::Float, 0, 0, j.number()};
    return {};
}

template <class Json>
bool integral(const Json& j, int64_t lowest, int64_t highest, int64_t& out) {
    // Whole numbers are accepted however they are written: 3 and 3.0 both give 3, while 3.5 is
    // refused. `lowest` must be 0 or less and `highest` 0 or more, since the unsigned branch
    // compares with the upper bound alone.
    Number n = numberOf(j);
    if (n.kind == Number::Unsigned) {
        if (n.u > static_cast<uint64_t>(highest)) return false;
        out = static_cast<int64_t>(n.u);
        return true;
    }
    if (n.kind == Number::Integer) {
        if (n.i < lowest || n.i > highest) return false;
        out = n.i;
        return true;
    }
    if (n.kind == Number::Float) {
        double d = n.d;
        // For an int, 2147483647.0 is below 2147483648.0 and passes, and 2147483648.0 itself
        // fails. Infinity and NaN are sorted out first.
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

template <class Json>
bool readInt(const Json& j, int& out) {
    // A 64-bit integer holds the whole range of the target, so the range is checked before the
    // value is narrowed.
    int64_t v = 0;
    if (!integral(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    out = static_cast<int>(v);
    return true;
}

template <class Json>
bool readUint32(const Json& j, uint32_t& out) {
    int64_t v = 0;
    if (!integral(j, 0, std::numeric_limits<uint32_t>::max(), v)) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

template <class Json>
bool readInt64(const Json& j, int64_t& out) {
    return integral(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                    out);
}

template <class Json>
bool readFloat(const Json& j, float& out) {
    // Integers are accepted for a float too, and are rounded to the nearest one where needed:
    // 16777217 becomes 16777216. Only size is checked, not loss of precision.
    Number n = numberOf(j);
    if (n.kind == Number::None) return false;
    double d = n.kind == Number::Float      ? n.d
               : n.kind == Number::Integer ? static_cast<double>(n.i)
                                           : static_cast<double>(n.u);
    // Converting a double beyond the float range is undefined, and infinity is no value.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

// Size and depth, checked on the raw text before anything is built.
bool withinBounds(std::string_view text, std::string& problem) {
    if (text.size() > kMaxBytes) {
        problem = fmt::format("is larger than {} bytes", kMaxBytes);
        return false;
    }
    if (!withinDepth(text, kMaxDepth)) {
        problem = fmt::format("is nested deeper than {} levels", kMaxDepth);
        return false;
    }
    return true;
}

}  // namespace

std::optional<nlohmann::json> parse(std::string_view text, std::string& problem) {
    if (!withinBounds(text, problem)) return std::nullopt;
    try {
        // With exceptions turned off, bad syntax comes back as a discarded value. The catch below
        // is for what can still be thrown, such as a failed allocation.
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

std::unique_ptr<JsonTree> parseTree(std::string_view text, std::string& problem) {
    // The size is compared first, so withinBounds is called here only for a text that is too long,
    // and then just to write the message.
    if (text.size() > kMaxBytes && !withinBounds(text, problem)) return nullptr;
    try {
        // The tree is built without recursion and stops at the depth bound itself, so the
        // text is scanned for its depth only when it fails, to say why as parse() does.
        auto tree = JsonTree::parse(text, kMaxDepth);
        // If the text breaks a bound, withinBounds has already written the reason; if it does not,
        // the syntax is at fault.
        if (!tree && withinBounds(text, problem)) problem = "is not valid JSON";
        return tree;
    } catch (const std::exception& e) {
        problem = fmt::format("cannot be read ({})", e.what());
        return nullptr;
    }
}

bool read(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool read(const nlohmann::json& j, int& out) { return readInt(j, out); }
bool read(const nlohmann::json& j, uint32_t& out) { return readUint32(j, out); }
bool read(const nlohmann::json& j, int64_t& out) { return readInt64(j, out); }
bool read(const nlohmann::json& j, float& out) { return readFloat(j, out); }

bool read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool read(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    // Collected aside so that the result is all or nothing: ["a", 1] returns false and the
    // caller's list is unchanged.
    std::vector<std::string> items;
    items.reserve(j.size());
    for (const auto& item : j) {
        if (!item.is_string()) return false;
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return true;
}

bool read(const JsonNode& j, bool& out) {
    if (!j.isBoolean()) return false;
    out = j.boolean();
    return true;
}
bool read(const JsonNode& j, int& out) { return readInt(j, out); }
bool read(const JsonNode& j, uint32_t& out) { return readUint32(j, out); }
bool read(const JsonNode& j, int64_t& out) { return readInt64(j, out); }
bool read(const JsonNode& j, float& out) { return readFloat(j, out); }

bool read(const JsonNode& j, std::string& out) {
    if (!j.isString()) return false;
    out = j.string();
    return true;
}

bool read(const JsonNode& j, std::vector<std::string>& out) {
    if (!j.isArray()) return false;
    std::vector<std::string> items;
    items.reserve(j.size());
    for (const JsonNode& item : j) {
        if (!item.isString()) return false;
        items.emplace_back(item.string());
    }
    out = std::move(items);
    return true;
}

std::string dump(const nlohmann::json& j) {
    // Written on one line, with non-ASCII characters left as they are. Invalid UTF-8 in a string
    // is replaced by U+FFFD, where the library's default would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// As above, but this type keeps its keys in the order they were inserted instead of sorting them.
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
