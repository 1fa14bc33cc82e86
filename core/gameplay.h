#pragma once
// The controller of one run: builds the level at the start, drives the level runner, the
// character and the follow camera every frame of play, and ends the run in a win or a loss.
// Exactly one lives at a time; everything else reaches it through Gameplay::Instance.

#include "core/state_manager.h"
#include "engine/camera.h"
#include "engine/ui/widgets.h"

class Character;
class CameraController;
class FinishStage;
class Level;
namespace engine {
struct Material;
}

class Gameplay : public engine::Component {
public:
    enum class GameState : int32_t {
        Init = 0,
        Play = 1,
        Lose = 2,
        Win = 3,
        Pause = 4,
        Resume = 5,
        Revive = 6
    };
    ENGINE_NESTED_ENUM_NAMES(GameState, "Init", "Play", "Lose", "Win", "Pause", "Resume", "Revive")

    static inline Gameplay* Instance = nullptr;

    // Scene values.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<Character> character;
    engine::Ref<Level> level;
    engine::Ref<CameraController> cameraController;
    engine::Ref<engine::GameObject> flyElementGroup;
    engine::Ref<FinishStage> finishStage;
    engine::Ref<engine::ui::UIRect> progressArrow;
    engine::Ref<engine::ui::Text> levelProgressText;
    engine::Ref<engine::ui::CanvasGroup> keyGroup;
    engine::Ref<engine::GameObject> setTimeScale;

    StateManager stateManager;
    float Speed = 10.f;
    engine::RoutineHandle speedDownRoutine;

    engine::Camera* Camera() const { return mainCamera.get(); }
    Character* GetCharacter() const { return character.get(); }
    Level* GetLevel() const { return level.get(); }
    engine::GameObject* FlyElementGroup() const { return flyElementGroup.get(); }
    FinishStage* GetFinishStage() const { return finishStage.get(); }
    bool Finished() const { return finished; }
    /// Why the run could not be set up and does not start (a scene reference that is not
    /// set, no level to play, a level that cannot be run); empty while it can run.
    const std::string& SetupProblem() const { return setupProblem; }
    /// The scene references the run cannot do without, by field name, that are not set.
    std::vector<std::string> MissingReferences() const;
    int EarnedGem = 0;
    bool IsPlaying() const;
    float RoadWidth() const { return 3.f; }

    void ChangeState(GameState state);
    void Init();
    /// Starts the run (bound to the start control of the scene).
    void Play();
    void Win();
    void Lose();
    void DoFrame();
    /// Flies the character onto the finish stage and wins; later calls do nothing.
    void Land();
    void SpeedUp();
    void SpeedDown();
    engine::Routine IEChangeSpeed(float target, float totalTime);
    void ShowKeyAmount();
    void FiniLineEnter(bool v);
    /// Gives every active blob element and every gate element below the run the bubble's look.
    void SetBubbleElementMaterial(std::shared_ptr<engine::Material> mat);

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

    void onFrame() override;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void PlaceFinishStage();
    /// Lets the level's moving elements sleep beyond what the camera can see of the run.
    void KeepElementsAwakeAroundTheRunner();
    void LandingReached();
    void LandingHalfway();

    /// Logs why the run cannot start and keeps it from starting.
    void RefuseToStart(std::string why);

    bool finished = false;
    std::string setupProblem;
    /// Tells this run from those before and after it, for calls that outlive nothing of it.
    uint64_t runNumber = 0;
};
