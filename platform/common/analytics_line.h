#pragma once

#include "engine/analytics.h"

#include <string>
#include <string_view>

namespace platform {

/// One analytics event as the backends keep it: a JSON object on one line (time in ms since
/// the epoch, the service that sent it, its name and, when there are any, its parameters).
std::string analyticsLine(const char* service, std::string_view name,
                          const engine::EventParameters& parameters);

}  // namespace platform
