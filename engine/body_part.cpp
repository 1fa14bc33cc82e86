/*
 * Registers the body part component, which holds only data, by name.
 */
#include "engine/body_part.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BodyPart, "BodyPart");

}  // namespace engine
