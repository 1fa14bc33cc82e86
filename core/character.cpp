/*
 * Steers and jumps the runner by moving `head` inside the root object, and passes walking, flying
 * and sliding on to the PlayerBehaviorController. In DoSwpie the drag, the arrow keys and a held
 * lane set laneTime in that order, so the later one has the last word, while the height follows
 * from jumpTime alone. Init has to run before steering, because until then the road limit is 0 and
 * she cannot leave the middle.
 */
#include "core/character.h"

#include "core/gameplay.h"
#include "core/level.h"
#include "elements/dog_animator.h"
#include "elements/player_behavior_controller.h"
#include "meta/shop_manager.h"
#include "meta/sound_manager.h"

ENGINE_REGISTER_COMPONENT(Character, "Character");

void Character::visitFields(engine::FieldVisitor& v) {
    v.field("head", head);
    v.field("flowCamera", flowCamera);
    v.field("swipeSpeed", swipeSpeed);
    v.field("startVelocity", startVelocity);
    v.field("gravity", gravity);
    v.field("mainCamera", mainCamera);
    v.field("playerBehaviorController", playerBehaviorController);
}

void Character::Init() {
    ShopManager* shop = ShopManager::Instance();
    const engine::GameObject* model = shop ? shop->GetSkinModel(shop->CurrentSkin()) : nullptr;
    if (model && head) {
        // The scene's own pet is looked up and hidden before the copy is made, so the search
        // cannot hit the copy's animator instead.
        if (DogAnimator* scenePet = gameObject().getComponentInChildren<DogAnimator>())
            scenePet->gameObject().setActive(false);
        engine::GameObject* copy = engine::world().instantiate(*model, &head->transform());
        copy->setActive(true);
        copy->transform().setLocalPosition({0.f, 0.f, -2.13f});
        if (playerBehaviorController)
            playerBehaviorController->dogAnimator = copy->getComponentInChildren<DogAnimator>(true);
    }
    jumping = false;
    // The furthest the body may go to either side of the middle: 3 - 0.2 = 2.8 when there is no
    // run controller to ask.
    roadWith = (Gameplay::Instance ? Gameplay::Instance->RoadWidth() : 3.f) - RADIUS;
}

void Character::Play() {
    if (playerBehaviorController) {
        if (playerBehaviorController->anim) playerBehaviorController->anim->setFloat("Speed", 1.f);
        playerBehaviorController->ApplyDogWalk(true);
    }
}

void Character::Lose() {
    if (playerBehaviorController) {
        if (playerBehaviorController->anim) playerBehaviorController->anim->setTrigger("Lose");
        playerBehaviorController->ApplyDogWalk(false);
    }
}

void Character::WarmUp() {
    if (playerBehaviorController) {
        playerBehaviorController->ApplyDogWalk(false);
        if (playerBehaviorController->anim) playerBehaviorController->anim->setFloat("Speed", 0.f);
    }
}

void Character::Move() {
    Gameplay* game = Gameplay::Instance;
    if (game && game->level && game->level->CurrentPart())
        inAirLine = game->level->CurrentPart()->IsAirLine();
}

void Character::DoSwpie() {
    if (!head) return;
    engine::Transform& body = head->transform();
    const engine::Input& in = engine::input();
    float frame = engine::time().deltaTime();
    // Kept from before any steering, so that a held lane can limit the step of the whole frame.
    const float before = body.localPosition().x;

    // A pointer that pressed a widget works the widget, not the steering.
    flag = in.pointerHeld() && !in.pointerTakenByUI();
    if (!flag) {
        isTouchDown = false;
    } else if (mainCamera) {
        touchPosition = {in.pointerPosition().x, in.pointerPosition().y, 0.f};
        engine::Vec3 w = mainCamera->screenToWorldPoint({touchPosition.x, touchPosition.y, 5.5f});
        // Scales the drag: a finger that moves 0.5 in the world asks for 1.1 across the road.
        float x = w.x * 2.2f;
        if (!isTouchDown) {
            // Each touch starts from where the body is now, so it never jumps sideways.
            touchPositionOrigin = {x, w.y, w.z};
            isTouchDown = true;
            playerPositionOrigin = body.localPosition();
        }
        // The target is measured from where body and finger were when the touch began. A body that
        // started at 1 and is dragged by 1.1 heads for 2.1.
        num = std::clamp(playerPositionOrigin.x + (x - touchPositionOrigin.x), -roadWith, roadWith);
        float t = engine::clamp01(engine::time().smoothDeltaTime() * 45.f);
        float bx = body.localPosition().x;
        // Closes three quarters of the gap per frame at 60 frames a second, and never passes the
        // target because t is clamped to 1.
        laneTime = bx + (num - bx) * t;
    }

    // The keys are held to the road like the drag: a key held down stops her at the edge.
    float keys = float(in.keyHeld(engine::Key::Right)) - float(in.keyHeld(engine::Key::Left));
    // Left and right together cancel out and leave her where she is.
    if (in.keyHeld(engine::Key::Left) || in.keyHeld(engine::Key::Right))
        laneTime = std::clamp(laneTime + keys * frame * swipeSpeed, -roadWith, roadWith);
    if (heldLane) {
        // Held to a lane: this frame's steering is dropped and a touch begins afresh after.
        isTouchDown = false;
        float step = frame * swipeSpeed;
        // Measured from `before`, so whatever drag or keys put into laneTime is lost. At
        // swipeSpeed 10 she glides at most 0.167 in a frame of 1/60 second.
        laneTime = std::clamp(*heldLane, before - step, before + step);
    }

    // headY still holds the height worked out at the end of the previous call, so a jump first
    // shows one frame after it starts.
    body.setLocalPosition({laneTime, headY, body.localPosition().z});

    jumpTime += frame;
    if (jumpTime > jumpTotalTime) {
        jumping = false;
        // On the ground the time rests at the end of the jump, where the height formula below
        // gives 0 again. Without this the height would go on falling below the road.
        jumpTime = jumpTotalTime;
    }
    // Read after the landing check, so a jump can start in the very frame the last one ends.
    if (in.keyDown(engine::Key::Space)) Jump();
    headY = startVelocity * jumpTime - 0.5f * gravity * jumpTime * jumpTime;
}

void Character::Jump() {
    // A second jump in the air is ignored; restarting jumpTime would drop her to the ground at
    // once.
    if (jumping) return;
    jumping = true;
    jumpTime = 0.f;
    jumpTotalTime = 2.f * startVelocity / gravity;
    SoundManager::Play("DM-CGS-47", 0.6f);
}

void Character::ToggleInAirLine(bool isInAirLine) {
    if (playerBehaviorController) playerBehaviorController->toggleFlyMode(isInAirLine);
}

void Character::ToggleInSlideLine(bool isInSlideLine) {
    if (playerBehaviorController) playerBehaviorController->toggleSlideModeMode(isInSlideLine);
}

void Character::MoveTo(const engine::Vec3& target) {
    transform().setPosition(target);
}
