/*
 * Draws revision numbers from one process-wide atomic counter.
 */
#include "engine/key_value_store.h"

#include <atomic>

namespace engine {

uint64_t KeyRevisions::fresh() {
    static std::atomic<uint64_t> last{0};
    // Pre-increment makes the first number 1, as 0 means "cannot tell".
    return ++last;
}

}  // namespace engine
