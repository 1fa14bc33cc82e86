/*
 * Registers the blob shadow component, which holds only data, by name.
 */
#include "engine/blob_shadow.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BlobShadow, "BlobShadow");

}  // namespace engine
