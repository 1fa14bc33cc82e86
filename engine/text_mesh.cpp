/*
 * Registers the world text component under the name "TextMesh".
 */
#include "engine/text_mesh.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh, "TextMesh");

}  // namespace engine
