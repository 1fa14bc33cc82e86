#pragma once
// The remote ad configuration: how often interstitials show, and the frequency used while
// the installed version is the one under store review. It comes from a server, so it is
// read as untrusted text: a member that is missing or of the wrong kind, or a frequency below
// 0, keeps its default.

#include "engine/fields.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tamsel {

struct parseJSON_AdManager {
    int frequency = 0;
    int reviewAdfrequency = 0;
    int isInReview = 0;
    float reviewVersion = 0.f;

    void visitFields(engine::FieldVisitor& v) {
        v.field("frequency", frequency);
        v.field("reviewAdfrequency", reviewAdfrequency);
        v.field("isInReview", isInReview);
        v.field("reviewVersion", reviewVersion);
    }

    /// The record in `text`; none (and the reason logged) when it is not a JSON object.
    static std::optional<parseJSON_AdManager> FromJson(std::string_view text);
};

/// An application version text read as a decimal number ("1.2"); none for anything else,
/// such as a version with two points ("1.2.3").
std::optional<float> VersionNumber(std::string_view version);

}  // namespace Tamsel
