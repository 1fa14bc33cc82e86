#pragma once
// `runner inspect`: sets a level up as a run would, with a chosen finish line, and describes
// each part (kind, length, end point, out direction) and each element (kind, Position, world
// position), so that a level can be checked without playing it.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

struct InspectReport {
    bool ok = false;
    /// The description, or why there is none.
    std::string text;
};

/// `source` is a resource path ("Levels/Level3") or a JSON file; needs a running engine.
InspectReport inspectLevel(const std::string& source, int finishLine, bool json);

struct InspectOptions {
    std::string source;
    std::optional<int> finish;
    bool json = false;
};

/// Adds `inspect RESOURCE_OR_FILE [--finish K] [--json]` to the command line.
CLI::App* addInspectCommand(CLI::App& app, InspectOptions& options);
