#include "tools/level_checks.h"

#include "core/level.h"
#include "elements/element.h"
#include "engine/engine.h"

#include <fmt/format.h>

namespace tools {

namespace {

void checkLengths(const std::string& path, const std::vector<LevelPart*>& parts,
                  std::vector<ContentProblem>& out) {
    for (LevelPart* part : parts)
        if (!(part->Length() > 0.f))
            out.push_back({path, fmt::format("part '{}' ({}) has length {} once built: the "
                                             "runner cannot run along it",
                                             part->gameObject().name(), part->typeName(),
                                             part->Length())});
}

}  // namespace

void checkLevelBuild(const std::string& path, const engine::GameObject& root,
                     std::vector<ContentProblem>& out) {
    const Level* asset = root.getComponent<Level>();
    if (!asset) return;
    if (asset->HealthyFoodPoints <= 0)
        out.push_back({path, fmt::format("HealthyFoodPoints is {}: the wealth meter needs a "
                                         "positive full mark",
                                         asset->HealthyFoodPoints)});
    // Nothing places an element that is not below a part: it would float where it stands.
    for (const Element* e : root.getComponentsInChildren<Element>(true))
        if (!e->gameObject().getComponentInParent<LevelPart>())
            out.push_back({path, fmt::format("element '{}' ({}) lies outside every part",
                                             e->gameObject().name(), e->typeName())});

    // Built as a run builds it, without a finish line (those are checked on their own); a
    // level without parts or beyond the build bounds is not built, the checker says so.
    std::vector<LevelPart*> parts = root.getComponentsInChildren<LevelPart>(false);
    BuildCost cost;
    for (LevelPart* part : parts) cost += part->EstimateBuildCost();
    if (parts.empty() || !cost.within(LevelPart::MAX_LEVEL_COST)) return;
    engine::GameObject* copy = engine::world().instantiate(root);
    Level* level = copy->getComponent<Level>();
    level->Init(-1);
    // What is left to stop a build: a part without length.
    if (!level->Problem().empty()) out.push_back({path, level->Problem()});
    engine::world().destroy(copy);
}

void checkPartsBuild(const std::string& path, const engine::GameObject& root,
                     std::vector<ContentProblem>& out) {
    if (root.getComponent<Level>() || !root.getComponentInChildren<LevelPart>(true)) return;
    engine::GameObject* copy = engine::world().instantiate(root);
    std::vector<LevelPart*> parts = copy->getComponentsInChildren<LevelPart>(false);
    for (LevelPart* part : parts) part->Init();
    checkLengths(path, parts, out);
    engine::world().destroy(copy);
}

}  // namespace tools
