/*
 * Moves the follow camera to an anchor plus offset: Chase closes part of the gap per call and can
 * be switched off, while ChaseImmediate jumps there regardless of ChaseEnable.
 */
#include "core/camera_controller.h"

ENGINE_REGISTER_COMPONENT(CameraController, "CameraController");

void CameraController::Chase(engine::GameObject* anchor) {
    if (!ChaseEnable || !anchor) return;
    float dt = engine::time().smoothDeltaTime();
    engine::Transform& self = transform();
    engine::Vec3 p = self.position();
    // At velocity 50 and 60 frames a second this covers 0.83 of the gap. The clamp keeps a long
    // frame from overshooting the anchor.
    float t = engine::clamp01(velocity * dt);
    self.setPosition(p + (anchor->transform().position() + offset - p) * t);
    self.setRotation(engine::slerp(self.rotation(), anchor->transform().rotation(),
                                   engine::clamp01(smoothRotate * dt)));
}

void CameraController::ChaseImmediate(engine::GameObject* anchor) {
    if (!anchor) return;
    transform().setPosition(anchor->transform().position() + offset);
    transform().setRotation(anchor->transform().rotation());
}
