/*
 * Gathers content problems into one list, in three passes that checkContent runs in order: the
 * field names of the registered component types, the JSON files under the content root, then the
 * resources that must exist. Each file is loaded in a running engine, and its resource path
 * decides which further checks it gets. The checks return nothing and stop nothing: they append to
 * the shared list, so one bad resource does not hide the next. Whatever the engine logs above Info
 * while a file is handled becomes a problem of that file too.
 */
#include "tools/content_checker.h"

#include "core/gameplay.h"
#include "core/level.h"
#include "tools/level_checks.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/material.h"
#include "track/asset_manager.h"
#include "track/environment.h"
#include "track/group_path.h"

#include <algorithm>

namespace tools {

namespace {

/// Collects the field names a component lists.
class NameCollector final : public engine::FieldVisitor {
public:
    std::vector<std::string> names;
    // Names of every kind of field go into the same list, so a clash between, say, a value and a
    // reference is found as well.
    void value(std::string_view n, engine::ValuePtr) override { names.emplace_back(n); }
    void enumeration(std::string_view n, engine::EnumAccess&) override { names.emplace_back(n); }
    void reference(std::string_view n, engine::RefAccess&) override { names.emplace_back(n); }
    void asset(std::string_view n, engine::AssetAccess&) override { names.emplace_back(n); }
    void list(std::string_view n, engine::ListAccess&) override { names.emplace_back(n); }
    void record(std::string_view n, engine::RecordAccess&) override { names.emplace_back(n); }
};

// Runs before checkContent starts its engine, so a component's constructor and visitFields have to
// work without one.
void checkFieldNames(std::vector<ContentProblem>& out) {
    for (const engine::TypeInfo* info : engine::TypeRegistry::instance().all()) {
        auto component = info->create();
        NameCollector names;
        component->visitFields(names);
        for (const std::string& n : names.names)
            if (n == "type" || n == "enabled")
                out.push_back({info->name, "field name '" + n + "' is the loader's own key"});
        // Sorting puts equal names side by side, which is what adjacent_find needs: b, a, b
        // becomes a, b, b. It stops at the first pair, so a type gets at most one message about
        // repeated names.
        std::sort(names.names.begin(), names.names.end());
        auto dup = std::adjacent_find(names.names.begin(), names.names.end());
        if (dup != names.names.end())
            out.push_back({info->name, "field '" + *dup + "' is listed twice"});
    }
}

// What the game loads by name and cannot do well without.
void checkRequired(engine::Resources& resources, std::vector<ContentProblem>& out) {
    // Finish lines count from 0 (FinishLine_0 to FinishLine_2) while levels count from 1 up to and
    // including levelCount.
    std::vector<std::string> required = {"Scenes/Main", "Scenes/Gameplay", "GameConst", "ShopData"};
    for (int k = 0; k < 3; ++k) required.push_back("FinishLine_" + std::to_string(k));
    for (int n = 1; n <= AssetManager::levelCount; ++n)
        required.push_back("Levels/Level" + std::to_string(n));
    for (const auto& path : required)
        if (!resources.exists(path)) out.push_back({path, "is missing"});
}

// A level must have parts to run on, and what they take to build must stay within bounds.
void checkLevel(const std::string& path, const engine::GameObject& root,
                std::vector<ContentProblem>& out) {
    // Without a Level the remaining checks have no meaning, so this is the one early return here;
    // later problems add up.
    if (!root.getComponent<Level>()) {
        out.push_back({path, "has no Level component on its root"});
        return;
    }
    std::vector<LevelPart*> parts = root.getComponentsInChildren<LevelPart>(false);
    if (parts.empty()) out.push_back({path, "has no active parts: the run cannot start"});
    BuildCost total;
    for (LevelPart* part : parts) {
        // Only an estimate is taken, nothing is built. checkLevelBuild relies on the same estimate
        // to decide whether building is affordable.
        BuildCost cost = part->EstimateBuildCost();
        total += cost;
        if (!cost.within(LevelPart::MAX_PART_COST))
            out.push_back(
                {path, fmt::format("part '{}' would take about {:.0f} samples and {:.0f} "
                                   "curve steps to build, beyond the bound of one part",
                                   part->gameObject().name(), cost.samples, cost.curveSteps)});
        // Applies to road segments alone; other kinds of part fail the cast and are skipped.
        if (auto* road = dynamic_cast<RoadCreator::RoadSegment*>(part);
            road && road->points.size() < 2)
            out.push_back({path, fmt::format("road segment '{}' has fewer than two control points",
                                             part->gameObject().name())});
    }
    // Separate from the bound of one part: many parts, each within its own bound, can still add up
    // to more than a level may take.
    if (!total.within(LevelPart::MAX_LEVEL_COST))
        out.push_back({path, fmt::format("would take about {:.0f} road samples and {:.0f} curve "
                                         "steps to build, beyond the bound of a level",
                                         total.samples, total.curveSteps)});
}

void checkGameplay(const std::string& path, const engine::GameObject& root,
                   std::vector<ContentProblem>& out) {
    // Passing true widens the search to inactive objects, so a controller that is switched off
    // still counts as present.
    const auto* game = root.getComponentInChildren<Gameplay>(true);
    if (!game) {
        out.push_back({path, "has no Gameplay component: no run can start"});
        return;
    }
    for (const auto& name : game->MissingReferences())
        out.push_back({path, fmt::format("Gameplay does not set {}: the run cannot start", name)});
}

}  // namespace

// Problems come out as field names first, then file by file, then missing resources. The directory
// iterator promises no order, so the order among files can differ between machines.
std::vector<ContentProblem> checkContent(const std::filesystem::path& contentRoot) {
    std::vector<ContentProblem> problems;
    checkFieldNames(problems);
    engine::EngineOptions options;
    options.contentRoot = contentRoot;
    // Has to outlive the loop: the build checks instantiate their copies in the world of the
    // current engine.
    engine::Engine e({}, options);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentRoot)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Turns a file into the name the game loads it by: Levels/Level3.json under the root
        // becomes "Levels/Level3". The generic form uses forward slashes on every platform, which
        // the prefix tests below depend on.
        std::string path =
            entry.path().lexically_relative(contentRoot).replace_extension().generic_string();
        if (path == "Settings") continue;  // not an object tree
        // A fresh capture for each file, opened before loading, ties every log line to the
        // resource that caused it. One capture around the whole loop would lose that link.
        engine::log::Capture capture;
        // Stays null for materials and for files that fail to load, which keeps them out of the
        // controller check further down.
        const engine::GameObject* root = nullptr;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (path.rfind("Materials/", 0) == 0) {
            if (!engine::loadMaterial(path)) problems.push_back({path, "not a material"});
        } else if (root = e.resources().loadObject(path); !root) {
            problems.push_back({path, "does not load"});
        } else if (path.rfind("Levels/", 0) == 0) {
            // Goes first because checkLevelBuild silently skips a level without parts or over the
            // bound and leaves the report to this call.
            checkLevel(path, *root, problems);
            checkLevelBuild(path, *root, problems);
        } else if (path.rfind("FinishLine_", 0) == 0) {
            checkPartsBuild(path, *root, problems);
        } else if (path == "Scenes/Gameplay") {
            checkGameplay(path, *root, problems);
        }
        if (root && path != "Scenes/Gameplay" && root->getComponentInChildren<Gameplay>(true))
            problems.push_back({path,
                                "holds a run controller, which never starts there: is the "
                                "gameplay scene inside it?"});
        // Read after the checks, so warnings raised while a copy was being built are included. A
        // file that does not load can therefore appear several times, once for the failure and
        // again for each logged reason.
        for (const auto& line : capture.entries())
            if (line.level != engine::log::Level::Info) problems.push_back({path, line.text});
    }
    checkRequired(e.resources(), problems);
    return problems;
}

}  // namespace tools
