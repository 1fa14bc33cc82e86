/*
 * Turns on the depth texture of the camera found at start, if any.
 */
#include "services/enable_depth.h"

ENGINE_REGISTER_COMPONENT(EnableDepth, "EnableDepth");

void EnableDepth::onStart() {
    cam = gameObject().getComponent<engine::Camera>();
    if (engine::Camera* c = cam.get()) c->depthTexture = true;
}
