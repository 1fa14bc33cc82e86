#pragma once
// `runner --headless --script FILE`: replays an input script (platform/headless/input_script.h)
// through the real scenes, from the boot scene, and prints one JSON summary:
// {"scenes": [every scene loaded, in order],
//  "runs": [{"level", "result": "win" or "lose", "earnedGem"}, one per run that ended],
//  "frames", "events", "sounds", "links", "profile": {"level", "coins", "keys",
//  "skinProgress", "firstOpen"}}.

#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

#include <string>

/// The script file is read as any outside file is (engine/outside_file.h). Exit codes: 0 the
/// script ran to its end, 2 it could not be read, 5 it was still running after `maxSeconds`
/// of game time (that many 1/60 s frames, the boot and start-up screens included).
int runScript(const std::string& file, engine::Engine& e,
              platform::headless::HeadlessPlatform& platform, double maxSeconds);
