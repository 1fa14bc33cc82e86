/*
 * Keeps the object it sits on alive across scene loads.
 */
#include "base/dont_destroy.h"

ENGINE_REGISTER_COMPONENT(DontDestroy, "DontDestroy");

void DontDestroy::onStart() {
    engine::world().surviveLoads(&gameObject());
}
