#pragma once
// The level runner: a chain of level parts laid end to end. Every frame it advances the
// distance travelled along the current part and puts the character at that point and
// heading, handing over to the next part when the distance passes the end.

#include "base/game_constanst.h"
#include "core/level_part.h"
#include "elements/awake_zone.h"
#include "track/environment.h"

#include <vector>

class Level : public engine::Component {
public:
    std::vector<LevelPart*> levelParts;
    EnvironmentTheme theme = EnvironmentTheme::PurpleCity;
    int iPath = 0;
    float travelDistance = GameConstanst::StartPosition;
    float totalPartTravelDistance = 0.f;
    int HealthyFoodPoints = 0;
    int FastFoodPoints = 0;
    int totalCoins = 0;
    std::vector<class EnvironmentPart*> environmentParts;

    /// Prepares the level for a run with one of the three finish lines, drawn at random. A
    /// level that cannot be run (no parts, parts beyond the build bounds, a part without
    /// length) is left unbuilt and says why in Problem().
    void Init();
    /// The same with finish line `finishLine` (0 to 2; another number runs without one).
    void Init(int finishLine);
    /// Why the level cannot be run; empty when it can.
    const std::string& Problem() const { return problem; }
    void DoFrame();
    /// Moves the runner back along the current part (no clamping) and re-places the character.
    void ThrowBack(float distance);
    void ValidateLevelPart();
    void ManualInit() { ValidateLevelPart(); }
    void RefreshEnvironment();
    void RandomTheme();
    /// Keeps the level's moving elements awake within `radius` of `centre` and lets those
    /// beyond sleep (until then, after Init, all of them move).
    void KeepAwakeAround(const engine::Vec3& centre, float radius) {
        awakeZone.Update(centre, radius);
    }
    const AwakeZone& Awake() const { return awakeZone; }

    LevelPart* CurrentPart() const;
    float TravelDistance() const { return travelDistance; }
    float TravelTime() const { return travelDistance / CurrentPart()->Length(); }
    float GlobalTravelDistance() const { return totalPartTravelDistance + travelDistance; }
    float Length() const { return length; }
    float Width() const { return CurrentPart()->Width(); }

    void visitFields(engine::FieldVisitor& v) override {
        v.field("theme", theme);
        v.field("HealthyFoodPoints", HealthyFoodPoints);
        v.field("FastFoodPoints", FastFoodPoints);
        v.field("totalCoins", totalCoins);
    }

private:
    void CollectParts();
    void PlaceCharacter(LevelPart& part, float t);
    void StartApproachFog();
    float length = 0.f;
    std::string problem;
    AwakeZone awakeZone;
};
