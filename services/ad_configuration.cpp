#include "services/ad_configuration.h"

#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/safe_json.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace Tamsel {

std::optional<parseJSON_AdManager> parseJSON_AdManager::FromJson(std::string_view text) {
    std::string problem;
    std::optional<nlohmann::json> j = engine::safe_json::parse(text, problem);
    if (!j) {
        engine::log::warn("Ad configuration {}", problem);
        return std::nullopt;
    }
    if (!j->is_object()) {
        engine::log::warn("Ad configuration is not a JSON object");
        return std::nullopt;
    }
    parseJSON_AdManager record;
    engine::JsonFieldReader reader(*j, nullptr, "Ad configuration");
    record.visitFields(reader);
    // A negative frequency would show an interstitial at every opportunity: not a frequency.
    for (auto [name, value] : {std::pair<const char*, int*>{"frequency", &record.frequency},
                               {"reviewAdfrequency", &record.reviewAdfrequency}}) {
        if (*value >= 0) continue;
        engine::log::warn("Ad configuration: '{}' is {}, below 0; it keeps 0", name, *value);
        *value = 0;
    }
    return record;
}

std::optional<float> VersionNumber(std::string_view version) {
    std::string_view digits = version;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    bool anyDigit = false;
    int points = 0;
    for (char c : digits) {
        if (c == '.')
            ++points;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            anyDigit = true;
        else
            return std::nullopt;
    }
    if (!anyDigit || points > 1) return std::nullopt;
#if defined(__EMSCRIPTEN__)
    // That tool chain's libc++ reads no floating-point number with from_chars. The text is
    // known to be digits with at most one point by now, which strtof reads the same way.
    const std::string text(version);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    return value;
#else
    float value = 0.f;
    auto [end, ec] = std::from_chars(version.data(), version.data() + version.size(), value,
                                     std::chars_format::fixed);
    if (ec != std::errc() || end != version.data() + version.size()) return std::nullopt;
    return value;
#endif
}

}  // namespace Tamsel
