/*
 * Registers the light component and finds the first light that is active and enabled.
 */
#include "engine/light.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light, "Light");

Light* Light::main() {
    for (Light* l : world().findObjectsOfType<Light>())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

}  // namespace engine
