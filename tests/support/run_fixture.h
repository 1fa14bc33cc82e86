#pragma once
// A run on the game's own gameplay scene, with levels written by the test: parts of a
// simple test kind that run straight ahead for their length and may turn at their end.

#include "core/gameplay.h"
#include "core/level.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace testing_support {

/// The text of a file of the shipped content ("Scenes/Pause.json").
std::string shippedContent(const std::string& file);

/// Every Enter and Exit of a test part, in order ("enter:A", "exit:A").
std::vector<std::string>& partCalls();

class TestPart : public LevelPart {
public:
    float length = 10.f;
    float turn = 0.f;  // degrees about up, at the end of the part
    bool air = false;
    int inits = 0;

    void Init() override { ++inits; }
    engine::Vec3 GetPointAtTime(float t) override;
    engine::Quat GetDirectionAtTime(float t) override;
    float Length() override { return length; }
    engine::Vec3 EndPoint() override;
    engine::Vec3 OutDirection() override;
    bool IsAirLine() override { return air; }
    void Enter() override;
    void Exit() override;

    void visitFields(engine::FieldVisitor& v) override {
        LevelPart::visitFields(v);
        v.field("length", length);
        v.field("turn", turn);
        v.field("air", air);
    }
};

/// One part of a test level: its name, length, speed and turn.
struct PartSpec {
    std::string name;
    float length = 10.f;
    float speed = 10.f;
    float turn = 0.f;
};

class RunTest : public EngineTest {
protected:
    void SetUp() override;

    /// Writes Levels/Level<number> made of `parts` (each with an environment decoration).
    void writeLevel(int number, const std::vector<PartSpec>& parts, int healthyFoodPoints = 100);
    /// Writes the three finish lines as test parts of `length`.
    void writeFinishLines(float length);
    /// Gives (or takes back) the player's consent in the store.
    void setConsent(bool given);
    /// Loads the gameplay scene at profile level `level` and steps one frame.
    void loadRun(int level);
    Gameplay* game() { return Gameplay::Instance; }
    Level* level() { return game()->level.get(); }
    std::vector<std::string> engineEvents();

    TempContent content;
};

}  // namespace testing_support
