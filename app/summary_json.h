#pragma once
// The one JSON object a headless run prints at its end.

#include "harness/run_session.h"
#include "platform/headless/headless_platform.h"

#include <string>

std::string summaryJson(const RunSummary& summary,
                        const platform::headless::HeadlessPlatform& platform);
