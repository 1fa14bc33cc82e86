#include "engine/toasts.h"

namespace engine {

void Toasts::show(std::string message, float seconds) {
    if (!(seconds > 0.f)) return;
    queue_.push_back({std::move(message), seconds});
}

void Toasts::advance(float realSeconds) {
    // Time left over from a message that just ended does not eat into the next one: each is
    // shown for its whole time.
    if (queue_.empty()) return;
    queue_.front().remaining -= realSeconds;
    if (queue_.front().remaining <= 0.f) queue_.pop_front();
}

}  // namespace engine
