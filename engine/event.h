#pragma once
// A list of subscribers raised together, for the static events of the game's services.
// Subscribers may subscribe or unsubscribe while the event is being raised.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    /// Returns an id for `unsubscribe`.
    int subscribe(std::function<void(Args...)> fn) {
        int id = nextId_++;
        subscribers_.push_back({id, std::move(fn)});
        return id;
    }
    void unsubscribe(int id) {
        std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
    }
    bool hasSubscribers() const { return !subscribers_.empty(); }

    void raise(Args... args) const {
        auto copy = subscribers_;
        for (auto& s : copy) s.fn(args...);
    }

private:
    struct Subscriber {
        int id;
        std::function<void(Args...)> fn;
    };
    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
};

}  // namespace engine
