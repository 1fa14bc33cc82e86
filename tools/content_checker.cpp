#include "tools/content_checker.h"

#include "tools/level_checks.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/material.h"

#include <algorithm>

namespace tools {

namespace {

/// Collects the field names a component lists.
class NameCollector final : public engine::FieldVisitor {
public:
    std::vector<std::string> names;
    void value(std::string_view n, engine::ValuePtr) override { names.emplace_back(n); }
    void enumeration(std::string_view n, engine::EnumAccess&) override { names.emplace_back(n); }
    void reference(std::string_view n, engine::RefAccess&) override { names.emplace_back(n); }
    void asset(std::string_view n, engine::AssetAccess&) override { names.emplace_back(n); }
    void list(std::string_view n, engine::ListAccess&) override { names.emplace_back(n); }
    void record(std::string_view n, engine::RecordAccess&) override { names.emplace_back(n); }
};

void checkFieldNames(std::vector<ContentProblem>& out) {
    for (const engine::TypeInfo* info : engine::TypeRegistry::instance().all()) {
        auto component = info->create();
        NameCollector names;
        component->visitFields(names);
        for (const std::string& n : names.names)
            if (n == "type" || n == "enabled")
                out.push_back({info->name, "field name '" + n + "' is the loader's own key"});
        std::sort(names.names.begin(), names.names.end());
        auto dup = std::adjacent_find(names.names.begin(), names.names.end());
        if (dup != names.names.end())
            out.push_back({info->name, "field '" + *dup + "' is listed twice"});
    }
}

}  // namespace

std::vector<ContentProblem> checkContent(const std::filesystem::path& contentRoot) {
    std::vector<ContentProblem> problems;
    checkFieldNames(problems);
    engine::EngineOptions options;
    options.contentRoot = contentRoot;
    engine::Engine e({}, options);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(contentRoot)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string path =
            entry.path().lexically_relative(contentRoot).replace_extension().generic_string();
        if (path == "Settings") continue;  // not an object tree
        engine::log::Capture capture;
        if (path.rfind("Materials/", 0) == 0) {
            if (!engine::loadMaterial(path)) problems.push_back({path, "not a material"});
        } else if (const engine::GameObject* root = e.resources().loadObject(path); !root) {
            problems.push_back({path, "does not load"});
        } else if (path.rfind("Levels/", 0) == 0) {
            checkLevelBuild(path, *root, problems);
        } else if (path.rfind("FinishLine_", 0) == 0) {
            checkPartsBuild(path, *root, problems);
        }
        for (const auto& line : capture.entries())
            if (line.level != engine::log::Level::Info) problems.push_back({path, line.text});
    }
    return problems;
}

}  // namespace tools
