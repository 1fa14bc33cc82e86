#include "engine/light.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light, "Light");

}  // namespace engine
