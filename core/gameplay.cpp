/*
 * Runs one play-through from set-up to result. onCreate checks the scene's references and enters
 * the Init state, which calls back into Init; Play, Win and Lose change the state, and onFrame
 * runs the current one, which in play leads to DoFrame. Land takes the runner onto the finish
 * stage with a tween and a timer, and the tween's end leads to Win. `Instance` marks the
 * controller that is running, `setupProblem` keeps Play from starting a failed run, and `finished`
 * stops the level from moving her once she lands.
 */
#include "core/gameplay.h"

#include "core/camera_controller.h"
#include "core/character.h"
#include "base/game_constanst.h"
#include "core/game_states.h"
#include "core/level.h"
#include "elements/blob_elements.h"
#include "elements/bonus_coin_element.h"
#include "elements/collectibles.h"
#include "elements/bonus_level.h"
#include "elements/cool_pool.h"
#include "elements/dog_animator.h"
#include "elements/player_behavior_controller.h"
#include "engine/guard.h"
#include "engine/tween/tween.h"
#include "meta/profile.h"
#include "meta/scene_master.h"
#include "meta/settings.h"
#include "meta/sound_manager.h"
#include "services/ads.h"
#include "services/analytics.h"
#include "services/set_time_scale.h"
#include "track/asset_manager.h"
#include "track/environment.h"
#include "track/finish_line.h"
#include "track/finish_stage.h"

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(Gameplay, "Gameplay");

namespace {
// Counts the runs started since the program began, so a late callback can tell its own run from a
// newer one.
uint64_t gRuns = 0;

void RoomForOneMoreChild(engine::GameObject& parent) {
    // Makes space ahead of time for a child that is attached during play, so the list need not
    // grow then.
    parent.reserveChildren(parent.children().size() + 1);
}
}  // namespace

void Gameplay::visitFields(engine::FieldVisitor& v) {
    v.field("mainCamera", mainCamera);
    v.field("character", character);
    v.field("level", level);
    v.field("cameraController", cameraController);
    v.field("flyElementGroup", flyElementGroup);
    v.field("finishStage", finishStage);
    v.field("progressArrow", progressArrow);
    v.field("levelProgressText", levelProgressText);
    v.field("keyGroup", keyGroup);
    v.field("setTimeScale", setTimeScale);
}

void Gameplay::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("Play", [this] { Play(); });
}

void Gameplay::onCreate() {
    engine::quietly([&] {
        // This way out comes before Instance and the states are set, so the controller takes no
        // part while the other scene loads.
        if (!Settings::isCCPA_GDPR()) {
            engine::world().loadScene("CCPAScene", engine::LoadMode::Single);
            return;
        }
        if (Instance && Instance != this) {
            // A resource that holds the gameplay scene would otherwise start runs without end.
            engine::log::error(
                "A second run controller ('{}') is not started while one runs: is the gameplay "
                "scene inside another resource?",
                gameObject().name());
            setupProblem = "another run is going on";
            return;
        }
        Instance = this;
        runNumber = ++gRuns;
        Analytics::Instance()->Init();
        Ads::Instance()->Init();
        if (auto missing = MissingReferences(); !missing.empty()) {
            std::string names;
            // All missing names are gathered into one message, so a scene can be mended in one go.
            for (const auto& n : missing) names += (names.empty() ? "" : ", ") + n;
            RefuseToStart(fmt::format("the gameplay scene does not set {}", names));
            return;
        }
        stateManager.AddState(GameState::Init, std::make_unique<InitState>());
        stateManager.AddState(GameState::Play, std::make_unique<PlayState>());
        stateManager.AddState(GameState::Win, std::make_unique<WinState>());
        stateManager.AddState(GameState::Lose, std::make_unique<LoseState>());
        stateManager.owner = this;
        // The states and their owner are in place by now, as entering Init starts the whole set-up
        // and needs the controller.
        ChangeState(GameState::Init);
    });
}

// `level` is not checked here, because Init looks for one elsewhere when the scene sets none. The
// head is asked for only when there is a character to ask.
std::vector<std::string> Gameplay::MissingReferences() const {
    std::vector<std::string> missing;
    if (!character) missing.emplace_back("'character'");
    if (character && !character->Head()) missing.emplace_back("the character's 'head'");
    if (!cameraController) missing.emplace_back("'cameraController'");
    if (!finishStage) missing.emplace_back("'finishStage'");
    return missing;
}

void Gameplay::RefuseToStart(std::string why) {
    // A text in setupProblem is what makes Play return without starting.
    setupProblem = std::move(why);
    engine::log::error("The run cannot start: {}", setupProblem);
}

void Gameplay::onDestroy() {
    // A second controller that was turned away is destroyed too, and must not clear the entry of
    // the one that runs.
    if (Instance == this) Instance = nullptr;
}

void Gameplay::onFrame() {
    // The state moves the runner first, so the elements are woken around where she is in this
    // frame.
    stateManager.UpdateExecute();
    KeepElementsAwakeAroundTheRunner();
}

void Gameplay::KeepElementsAwakeAroundTheRunner() {
    // The camera sees as far as its far plane from where it is, and the runner looks a few
    // seconds ahead at most: beyond both, nothing is drawn, touched or read.
    constexpr float kLeastRadius = 100.f;
    const engine::Camera* camera = mainCamera.get();
    if (!level || !character || !camera) return;
    const engine::Vec3 runner = character->transform().position();
    // The radius is measured from the runner but the far plane from the camera, so the distance
    // between them is added. A far plane of 300 with the camera 6 away gives 306; one of 80 gives
    // 86, and the least radius applies.
    const float seen =
        camera->farClipPlane + glm::distance(camera->transform().position(), runner);
    level->KeepAwakeAround(runner, std::max(seen, kLeastRadius));
}

bool Gameplay::IsPlaying() const {
    return stateManager.CurrentStateKey() == StateKey(GameState::Play);
}

void Gameplay::ChangeState(GameState state) {
    stateManager.ChangeState(state);
    // Runs even when the state has changed again meanwhile, and while the game is frozen.
    engine::Engine::current().delayedCall(0.5f, true, [state] {
        // Only the state's value is captured, not the controller, so the call does no harm if the
        // controller is gone by then.
        if (state != GameState::Play) return;
        engine::quietly([] {
            if (SceneMaster* master = SceneMaster::Instance()) master->CloseScene(SceneID::Home);
        });
    });
}

void Gameplay::Init() {
    engine::RenderSettings& render = engine::Engine::current().renderSettings();
    render.fogStartDistance = GameConstanst::FogStartDistanceFar;
    render.fogEndDistance = GameConstanst::FogEndDistanceFar;
    finished = false;
    cameraController->ChaseEnable = true;

    // What earlier runs left under the app-wide pool goes before this run fills it.
    if (CoolPool* pool = CoolPool::Instance()) {
        pool->Clear();
        pool->ReleaseParked();
    }

    // A level set in the scene comes first, then a bonus level for the player's level number, then
    // the asset manager's choice.
    const engine::GameObject* source = level ? &level->gameObject() : nullptr;
    if (!source) source = BonusLevel::AssetFor(Profile::Instance()->Level());
    if (!source) source = AssetManager::Instance()->GetLevel();
    Level* copy = nullptr;
    if (source) {
        // Even a level that is already in the scene is copied. The copy hangs under this object,
        // where SetBubbleElementMaterial looks for elements.
        engine::GameObject* made = engine::world().instantiate(*source, &transform());
        copy = made->getComponent<Level>();
    }
    // Reached both when no source was found and when the copy has no Level on its root.
    if (!copy) {
        RefuseToStart(
            fmt::format("there is no level to play for level {}", Profile::Instance()->Level()));
        return;
    }
    level = copy;
    level->Init();
    // Asked before anything touches the current part, which the rest of the set-up uses unchecked.
    if (!level->Problem().empty()) {
        RefuseToStart(level->Problem());
        return;
    }
    if (CoolPool* pool = CoolPool::Instance())
        pool->ReserveParking(DetachableEffects(level->gameObject()));
    character->Init();
    if (BonusLevel* bonus = level->gameObject().getComponent<BonusLevel>())
        bonus->WearBlobBody(*character);

    LevelPart* part = level->CurrentPart();
    // GetPointAtTime takes a share of the part's length, so the start distance is divided by it.
    character->transform().setPosition(
        part->GetPointAtTime(GameConstanst::StartPosition / part->Length()));
    // Comes after the character is placed; the camera then starts at her and does not sweep in
    // from its scene position.
    cameraController->ChaseImmediate(character->FlowCamera());
    KeepElementsAwakeAroundTheRunner();
    // Room for what the finish moves in play: the finish point out beside the run, the
    // runner onto the stage, the finish camera onto her head.
    if (engine::Transform* up = transform().parent())
        RoomForOneMoreChild(up->gameObject());
    else if (engine::Scene* scene = gameObject().scene())
        scene->reserveRoots(scene->roots().size() + 1);
    if (finishStage) RoomForOneMoreChild(finishStage->gameObject());
    RoomForOneMoreChild(*character->Head());
    // Pickups, hits, the HUD and the finish start short tweens of their own.
    tw::reserve(256);
    if (SetTimeScale* overlay = setTimeScale ? setTimeScale->getComponent<SetTimeScale>() : nullptr)
        overlay->BindButton();
    Speed = part->speed;
    // The count is shared by all bonus coins and outlives a run, so it is reset here.
    BonusCoinElement::XCount = 1;
    EarnedGem = 0;
    if (levelProgressText) levelProgressText->text = std::to_string(Profile::Instance()->Level());
    if (progressArrow && progressArrow->gameObject().parent())
        progressArrow->gameObject().parent()->setActive(false);
    if (finishStage) {
        // The stage stays hidden until PlaceFinishStage shows it; its materials are loaded now and
        // not at the finish.
        finishStage->gameObject().setActive(false);
        finishStage->PreloadMaterials();
    }
    SceneMaster::Instance()->OpenScene(SceneID::Home);

    int levelNumber = Profile::Instance()->Level();
    engine::quietly([&] {
        // True at levels 3, 6, 9 and so on.
        if (levelNumber % 3 == 0 && AdManager::Instance) AdManager::Instance->RequestForReview();
        Analytics::Instance()->LogEvent("StartLevel_" + std::to_string(levelNumber));
    });
    engine::quietly([] {
        if (!AdManager::Instance) return;
        AdManager::Instance->LoadInterstitialAd();
        AdManager::Instance->LoadRewardedVideoAd();
    });
    // Comes last, since it needs the level copy that was made and set up above.
    if (character->playerBehaviorController) character->playerBehaviorController->Init(level.get());
}

void Gameplay::Play() {
    if (!setupProblem.empty()) return;
    // Started before the home screen has come up (in the frame it was asked for), the run
    // never has it come up over it.
    SceneMaster::Instance()->CancelOpen(SceneID::Home);
    SceneMaster::Instance()->CloseScene(SceneID::Home);
    character->Play();
    if (progressArrow && progressArrow->gameObject().parent())
        progressArrow->gameObject().parent()->setActive(true);
    ChangeState(GameState::Play);
}

void Gameplay::DoFrame() {
    // A run whose set-up failed (no level to play) does not advance.
    if (!level || !level->CurrentPart()) return;
    // After the landing begins the level no longer moves her, but the camera goes on following
    // until LandingHalfway switches it off.
    if (!finished) level->DoFrame();
    character->Move();
    cameraController->Chase(character->FlowCamera());
    if (progressArrow) {
        float ratio = level->GlobalTravelDistance() / level->Length();
        // The arrow travels 610 units over the level: a quarter of the way puts it at 152.5, and
        // it stops at 610 even if the distance runs past the length.
        float x = 610.f * engine::clamp01(ratio);
        progressArrow->anchoredPosition = {x, progressArrow->anchoredPosition.y};
    }
}

void Gameplay::Win() {
    if (progressArrow && progressArrow->gameObject().parent())
        progressArrow->gameObject().parent()->setActive(false);
    // The gems are added before the change of state, because entering Win opens the result scene.
    if (character && character->playerBehaviorController)
        EarnedGem +=
            character->playerBehaviorController->currentPoint * GameConstanst::COIN_MUL_VALUE;
    ChangeState(GameState::Win);
}

void Gameplay::Lose() {
    character->Lose();
    ChangeState(GameState::Lose);
}

// Called at the finish line and again by Land. The second call finds the final point already
// outside the level and sets the stage from it once more.
void Gameplay::PlaceFinishStage() {
    FinishLine* finish = level ? level->gameObject().getComponentInChildren<FinishLine>() : nullptr;
    if (!finish || !finish->finalPoint || !finishStage) return;
    engine::Transform& finalPoint = *finish->finalPoint;
    // Moves the point out of the level while keeping its place in the world.
    finalPoint.setParent(transform().parent(), true);
    engine::Transform& stage = finishStage->transform();
    // 15 units ahead of the final point along its own z axis, turned to face the way the current
    // part leads out.
    stage.setPosition(finalPoint.transformPoint({0.f, 0.f, 15.f}));
    stage.setRotation(engine::lookRotation(level->CurrentPart()->OutDirection(), engine::kUp));
    finishStage->gameObject().setActive(true);
}

void Gameplay::FiniLineEnter(bool v) {
    if (v) PlaceFinishStage();
}

void Gameplay::Land() {
    if (finished) return;
    // Set before anything else, so a second call does nothing and the level stops placing the root
    // that the tween below moves.
    finished = true;
    if (finishStage && finishStage->xText)
        finishStage->xText->text = "X" + std::to_string(BonusCoinElement::XCount);
    PlaceFinishStage();

    engine::Transform& head = character->Head()->transform();
    // Brings her back to the ground and the middle of the road, facing straight ahead, within half
    // a second.
    tw::moveLocalY(head, 0.f, 0.5f);
    tw::moveLocalX(head, 0.f, 0.5f);
    tw::rotateLocal(head, {0.f, 0.f, 0.f}, 0.5f);

    engine::Transform& body = character->transform();
    // Measured after the stage has been placed, as it decides how long the landing takes.
    float distance = glm::distance(body.position(), finishStage->transform().position());
    if (PlayerBehaviorController* wealth = character->playerBehaviorController.get())
        if (DogAnimator* dog = wealth->dogAnimator.get())
            dog->transform().setLocalPosition({1.3f, 0.f, 0.f});
    // She keeps her place in the world but is now a child of the stage, so moving to local zero
    // ends at the stage's origin.
    body.setParent(&finishStage->transform(), true);
    // Keeps the running speed: 30 units at a speed of 10 take 3 seconds, and the cameras change
    // over after 1.5. Speed must not be 0 here.
    float duration = distance / Speed;

    // The landing's end reaches the run only while it lasts: it is known by its number,
    // which makes a call that carries nothing to allocate.
    tw::moveLocal(body, {0.f, 0.f, 0.f}, duration).setEase(tw::Ease::Linear).onComplete(
        [run = runNumber] {
            if (Instance && Instance->runNumber == run) Instance->LandingReached();
        });
    invokeRealtime(duration * 0.5f, [this] { LandingHalfway(); });
}

void Gameplay::LandingReached() {
    if (PlayerBehaviorController* wealth = character->playerBehaviorController.get()) {
        wealth->ApplyDogWalk(false);
        wealth->HumanMode();
        if (wealth->anim) wealth->anim->setTrigger("Win");
    }
    engine::GameObject* head = character->Head();
    // Attached to the head before the half turn starts, so the turn carries the camera round with
    // her.
    if (finishStage->finishCamera)
        finishStage->finishCamera->transform().setParent(&head->transform(), true);
    tw::rotateLocal(head->transform(), {0.f, 180.f, 0.f}, 0.5f);
    Win();
}

void Gameplay::LandingHalfway() {
    // DoFrame may still call Chase, which returns at once when this is off.
    cameraController->ChaseEnable = false;
    cameraController->gameObject().setActive(false);
    if (finishStage->finishCamera) finishStage->finishCamera->setEnabled(true);
}

engine::Routine Gameplay::IEChangeSpeed(float target, float totalTime) {
    Speed = target;
    co_await engine::waitSeconds(totalTime);
    // Returns to the speed of the part she is on by then, which may not be the one where the
    // change began.
    Speed = level->CurrentPart()->speed;
}

void Gameplay::SpeedUp() {
    // Based on the part's speed and not the current one, so a boost during a boost does not
    // multiply: a part at 10 gives 17 both times.
    startRoutine(IEChangeSpeed(level->CurrentPart()->speed * 1.7f, 5.f));
    SoundManager::Instance()->PlaySFX("DM-CGS-15", 1.f);
}

void Gameplay::SpeedDown() {
    float target = level->CurrentPart()->speed * 0.8f;
    // Already at or below the target, for instance in a second hit within the same second, she is
    // not slowed again and the running timer is left alone.
    if (Speed <= target) return;
    // Ends an earlier slowdown that is still waiting, which would otherwise restore the speed in
    // the middle of this one.
    stopRoutine(speedDownRoutine);
    speedDownRoutine = startRoutine(IEChangeSpeed(target, 1.f));
}

void Gameplay::ShowKeyAmount() {
    if (!keyGroup) return;
    engine::ui::CanvasGroup& group = *keyGroup;
    group.alpha = 0.f;
    tw::fade(group, 1.f, 0.3f);
    int keys = Profile::Instance()->KeyAmount();
    engine::Transform& slots = group.transform();
    // The slots are children 1 to 3; child 0 is passed over. With 2 keys the marks of slots 1 and
    // 2 show and slot 2 pops up as the newest; with 0 keys, or more than 3, none pops.
    for (int index = 1; index <= 3; ++index) {
        engine::Transform* slot = slots.child(index);
        if (!slot) continue;
        if (engine::Transform* mark = slot->child(0)) mark->gameObject().setActive(keys >= index);
        if (index == keys) {
            slot->setLocalScale(engine::Vec3(0.f));
            tw::scaleTo(*slot, 1.f, 0.5f).setDelay(0.3f).setEase(tw::Ease::OutBack);
        }
    }
    // Starts 3.5 seconds later, well after the fade-in of 0.3 seconds is over.
    tw::fade(group, 0.f, 0.3f).setDelay(3.5f);
}

void Gameplay::SetBubbleElementMaterial(std::shared_ptr<engine::Material> mat) {
    // Of the blobs only the active ones get the material, while the gates below are taken even
    // when inactive.
    for (BlobElement* e : gameObject().getComponentsInChildren<BlobElement>(false))
        e->SetMaterial(mat);
    for (GateElement* e : gameObject().getComponentsInChildren<GateElement>(true))
        e->SetMaterial(mat);
}
