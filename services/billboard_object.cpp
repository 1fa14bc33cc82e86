/*
 * Copies the main camera's rotation each late frame; without one, the object keeps its own.
 */
#include "services/billboard_object.h"

#include "engine/camera.h"

ENGINE_REGISTER_COMPONENT(BillboardObject, "BillboardObject");

void BillboardObject::onLateFrame() {
    if (engine::Camera* main = engine::Camera::main())
        transform().setRotation(main->transform().rotation());
}
