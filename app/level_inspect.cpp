/*
 * Turns a level into a description, as text or JSON. The source is loaded as a template and
 * checked, then a copy is placed in the world and initialised with the finish line, and its parts
 * and elements are measured from that copy. It works on the current engine's resources and world,
 * so an engine must exist first. A refusal travels back in the report's text with ok still false.
 */
#include "app/level_inspect.h"

#include "core/level.h"
#include "elements/element.h"
#include "engine/engine.h"
#include "engine/outside_file.h"
#include "engine/safe_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace {

using nlohmann::ordered_json;

// Four decimals are plenty for a designer and keep the output stable across builds.
double rounded(float v) {
    // Widened before scaling, so the rounding is done in double: 1.23456 becomes 12345.6, then
    // 12346, then 1.2346.
    return std::round(double(v) * 1e4) / 1e4;
}
ordered_json vec(const engine::Vec3& v) {
    return ordered_json::array({rounded(v.x), rounded(v.y), rounded(v.z)});
}
std::string text(const engine::Vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

/// The level template named by `source`: a file when one exists there, else a resource.
const engine::GameObject* loadSource(const std::string& source,
                                     std::unique_ptr<engine::GameObject>& owned,
                                     std::string& error) {
    // With an error code a path that cannot be examined counts as no file instead of throwing, and
    // the name is then tried as a resource.
    std::error_code ec;
    if (std::filesystem::is_regular_file(source, ec)) {
        engine::OutsideFile read = engine::readOutsideFile(source);
        std::string problem = read.problem;
        // A failed read skips the parse and leaves j empty too, so the one check below covers both
        // failures.
        auto j = read.text ? engine::safe_json::parse(*read.text, problem) : std::nullopt;
        if (!j) {
            error = source + " " + problem;
            return nullptr;
        }
        // The caller's pointer owns a tree built from a file, and the result only borrows it. For
        // a resource, owned stays null.
        owned = engine::resources().buildTree(*j, source);
        if (!owned) error = source + " holds no object";
        return owned.get();
    }
    const engine::GameObject* tree = engine::resources().loadObject(source);
    if (!tree) error = "there is no file or resource " + source;
    return tree;
}

}  // namespace

InspectReport inspectLevel(const std::string& source, int finishLine, bool json) {
    InspectReport report;
    std::unique_ptr<engine::GameObject> owned;
    // The report's text doubles as the error slot here.
    const engine::GameObject* tree = loadSource(source, owned, report.text);
    if (!tree) return report;
    if (!tree->getComponent<Level>()) {
        report.text = source + " has no Level on its root object";
        return report;
    }
    if (tree->getComponentsInChildren<LevelPart>(false).empty()) {
        report.text = source + " has no parts";
        return report;
    }
    // Init works on this copy; the template is only read.
    Level* level = engine::world().instantiate(*tree)->getComponent<Level>();
    level->Init(finishLine);
    if (!level->Problem().empty()) {
        report.text = source + ": " + level->Problem();
        return report;
    }

    ordered_json parts = ordered_json::array();
    std::string lines = fmt::format("{}: theme {}, length {:.2f}, finish line {}\n", source,
                                    engine::enumName(level->theme), level->Length(), finishLine);
    for (LevelPart* part : level->levelParts) {
        ordered_json elements = ordered_json::array();
        lines += fmt::format("{} {}: length {:.2f}, end {}, out {}\n", part->typeName(),
                             part->gameObject().name(), part->Length(), text(part->EndPoint()),
                             text(part->OutDirection()));
        // The search covers the whole subtree: with part B nested under part A, an element of B
        // also turns up in A's search and is skipped there.
        for (Element* e : part->gameObject().getComponentsInChildren<Element>(false)) {
            // An element belongs to the nearest part above it.
            if (e->gameObject().getComponentInParent<LevelPart>() != part) continue;
            engine::Vec3 world = e->transform().position();
            elements.push_back({{"name", e->gameObject().name()},
                                {"kind", e->typeName()},
                                {"Position", rounded(e->Position())},
                                {"world", vec(world)}});
            lines += fmt::format("  {} {}: Position {:.2f}, world {}\n", e->typeName(),
                                 e->gameObject().name(), e->Position(), text(world));
        }
        parts.push_back({{"name", part->gameObject().name()},
                         {"kind", part->typeName()},
                         {"length", rounded(part->Length())},
                         {"endPoint", vec(part->EndPoint())},
                         {"outDirection", vec(part->OutDirection())},
                         {"elements", std::move(elements)}});
    }
    report.ok = true;
    // Both forms were filled in the same pass, so they describe the same parts and elements; only
    // the number of decimals differs.
    if (!json) {
        report.text = lines;
        return report;
    }
    ordered_json out = {{"source", source},
                        {"finishLine", finishLine},
                        {"theme", engine::enumName(level->theme)},
                        {"length", rounded(level->Length())},
                        {"parts", std::move(parts)}};
    report.text = out.dump(1);
    return report;
}

// The options are bound by reference and filled in during parsing, so o must outlive the parse.
CLI::App* addInspectCommand(CLI::App& app, InspectOptions& o) {
    CLI::App* c = app.add_subcommand(
        "inspect", "set a level up as a run would and describe its parts and elements");
    c->add_option("RESOURCE_OR_FILE", o.source, "a level resource (Levels/Level3) or a JSON file")
        ->required();
    // Left empty when not given, which tells the caller to draw a finish line itself.
    c->add_option("--finish", o.finish, "finish line to append (0 to 2; else drawn as a run does)")
        ->check(CLI::Range(0, 2));
    c->add_flag("--json", o.json, "print one JSON object instead of lines of text");
    return c;
}
