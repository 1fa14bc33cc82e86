/*
 * Chains a level's parts end to end and walks the character along them. Init must succeed before
 * DoFrame runs: it adds the finish line, links and places the parts, builds them, and leaves a
 * reason in `problem` if the level is refused. DoFrame then turns travelled distance into a
 * fraction of the current part, and `iPath` picks that part. Speed, the character and the win go
 * through Gameplay::Instance.
 */
#include "core/level.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "engine/log.h"
#include "engine/tween/tween.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(Level, "Level");

void LevelPart::SetActiveEnvironment(bool _active) {
    if (!environmentGathered_) {
        environmentGathered_ = true;
        for (EnvironmentPart* e : gameObject().getComponentsInChildren<EnvironmentPart>(true))
            environment_.emplace_back(&e->gameObject());
    }
    for (auto& e : environment_)
        if (e) e->setActive(_active);
}

// Clamping keeps the last part current once `iPath` has run past the end, so the result is null
// only for a level without parts.
LevelPart* Level::CurrentPart() const {
    if (levelParts.empty()) return nullptr;
    int i = std::clamp(iPath, 0, static_cast<int>(levelParts.size()) - 1);
    return levelParts[static_cast<size_t>(i)];
}

void Level::CollectParts() {
    levelParts = gameObject().getComponentsInChildren<LevelPart>(false);
}

void Level::Init() {
    Init(engine::random().range(0, 3));
}

void Level::Init(int finishLine) {
    totalPartTravelDistance = 0.f;
    length = 0.f;
    problem.clear();

    // Finish line numbers other than 0 to 2 stand for a build without one.
    if (finishLine >= 0 && finishLine < 3) {
        std::string finishPath = "FinishLine_" + std::to_string(finishLine);
        if (const engine::GameObject* finish = engine::resources().loadObject(finishPath)) {
            engine::GameObject* copy = engine::world().instantiate(*finish, &transform());
            // Parts are chained in the order they are collected, so the copy has to come last and
            // exist before ValidateLevelPart runs.
            copy->transform().setAsLastSibling();
        } else {
            engine::log::warn("Finish line '{}' is missing; the level runs without one",
                              finishPath);
        }
    }

    ValidateLevelPart();
    CollectParts();
    if (levelParts.empty()) {
        problem = fmt::format("level '{}' has no active parts", gameObject().name());
        return;
    }
    // Summed before any part is built, so an oversized level is refused without paying for its
    // geometry.
    BuildCost cost;
    for (LevelPart* part : levelParts) cost += part->EstimateBuildCost();
    if (!cost.within(LevelPart::MAX_LEVEL_COST)) {
        problem = fmt::format(
            "level '{}' would take about {:.0f} road samples and {:.0f} curve steps to build, "
            "beyond the bound of {:.0f} and {:.0f}",
            gameObject().name(), cost.samples, cost.curveSteps, LevelPart::MAX_LEVEL_COST.samples,
            LevelPart::MAX_LEVEL_COST.curveSteps);
        return;
    }
    for (LevelPart* part : levelParts) {
        part->Init();
        float partLength = part->Length();
        // The negated comparison also catches a NaN length. DoFrame and ThrowBack divide by this
        // value.
        if (!(partLength > 0.f) || !std::isfinite(partLength)) {
            problem = fmt::format("part '{}' of level '{}' has no length",
                                  part->gameObject().name(), gameObject().name());
            return;
        }
        // The finish line itself does not count towards the level's length.
        if (part->typeName() != "FinishLine") length += partLength;
    }
    iPath = 0;
    for (size_t i = 0; i < levelParts.size(); ++i) levelParts[i]->SetActiveEnvironment(i < 2);
    awakeZone.Gather(gameObject());
}

// EndPoint and OutDirection are read here before Init has built the parts, so they must not depend
// on that. The first part keeps its own placement, and the chain's two ends get no link, hence the
// null checks in DoFrame.
void Level::ValidateLevelPart() {
    CollectParts();
    for (size_t i = 0; i < levelParts.size(); ++i) {
        LevelPart* part = levelParts[i];
        if (i + 1 < levelParts.size()) part->Next = levelParts[i + 1];
        if (i > 0) {
            LevelPart* before = levelParts[i - 1];
            part->Backward = before;
            // Each part is already in its final place when the next one reads it.
            part->transform().setRotation(
                engine::lookRotation(before->OutDirection(), engine::kUp));
            part->transform().setPosition(before->EndPoint());
        }
    }
    RefreshEnvironment();
}

void Level::RefreshEnvironment() {
    environmentParts = gameObject().getComponentsInChildren<EnvironmentPart>(true);
    for (EnvironmentPart* e : environmentParts) e->ActiveTheme(theme);
}

// Only stores the choice; decorations change at the next RefreshEnvironment.
void Level::RandomTheme() {
    theme = static_cast<EnvironmentTheme>(engine::random().range(0, 4));
}

void Level::PlaceCharacter(LevelPart& part, float t) {
    Gameplay* game = Gameplay::Instance;
    if (!game || !game->character) return;
    engine::Transform& c = game->character->transform();
    c.setRotation(part.GetDirectionAtTime(t));
    c.setPosition(part.GetPointAtTime(t));
}

// With length 50, distance 49.9 and a step of 0.2, 50.1 passes the end: 50 joins the total, the
// next part starts at 0, and the character is not moved until the following frame.
void Level::DoFrame() {
    Gameplay* game = Gameplay::Instance;
    travelDistance += engine::time().smoothDeltaTime() * game->Speed;
    LevelPart* part = CurrentPart();
    if (travelDistance <= part->Length()) {
        PlaceCharacter(*part, travelDistance / part->Length());
        return;
    }
    // Leaving the part: what lies beyond its end is dropped.
    travelDistance = 0.f;
    totalPartTravelDistance += part->Length();
    part->Exit();
    iPath += 1;
    LevelPart* next = CurrentPart();
    next->Enter();
    next->SetActiveEnvironment(true);
    if (LevelPart* after = next->Next.get()) after->SetActiveEnvironment(true);
    if (LevelPart* before = next->Backward.get()) before->SetActiveEnvironment(false);
    game->Speed = next->speed;
    int count = static_cast<int>(levelParts.size());
    if (iPath >= count) {
        game->Win();
        return;
    }
    // Tested only after a handover, so a level of two parts never starts the fog.
    if (iPath == count - 2) StartApproachFog();
}

void Level::StartApproachFog() {
    // Each call closes a share of the gap still left, so the steps compound: a gap of 100 shrinks
    // to 90 at t = 0.1, then to 72 at t = 0.2, and closes at t = 1.
    engine::tween::value(0.f, 1.f, 4.f, [](float v) {
        float t = engine::clamp01(v);
        engine::RenderSettings& r = engine::Engine::current().renderSettings();
        r.fogStartDistance += t * (GameConstanst::FogStartDistanceNear - r.fogStartDistance);
        r.fogEndDistance += t * (GameConstanst::FogEndDistanceNear - r.fogEndDistance);
    });
}

// Never returns to the previous part: at distance 2, a throw of 5 leaves -3, which on a length of
// 50 asks the part for t = -0.06.
void Level::ThrowBack(float distance) {
    travelDistance -= distance;
    if (LevelPart* part = CurrentPart()) PlaceCharacter(*part, travelDistance / part->Length());
}
