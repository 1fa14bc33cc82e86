#pragma once
// Short on-screen messages. The game queues them; the UI renderer draws the current one for
// its duration of real time, so a frozen game still shows and clears it. Messages queue up
// and are shown one after the other, each for its own time.

#include <deque>
#include <string>

namespace engine {

class Toasts {
public:
    /// The platform's short toast.
    static constexpr float kShortSeconds = 2.f;

    void show(std::string message, float seconds = kShortSeconds);
    /// The message on screen now; null when none is shown.
    const std::string* current() const { return queue_.empty() ? nullptr : &queue_.front().text; }
    /// Seconds the current message stays on screen; 0 when none is shown.
    float remaining() const { return queue_.empty() ? 0.f : queue_.front().remaining; }
    size_t waiting() const { return queue_.size(); }

    /// Real time passing; the engine calls it once a frame.
    void advance(float realSeconds);

private:
    struct Entry {
        std::string text;
        float remaining;
    };
    std::deque<Entry> queue_;
};

}  // namespace engine
