#include "engine/collider.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider, "BoxCollider");
ENGINE_REGISTER_COMPONENT(SphereCollider, "SphereCollider");

}  // namespace engine
