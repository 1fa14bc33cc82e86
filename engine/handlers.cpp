/*
 * Resolves event handlers by name and runs them. Each lookup asks the target's components to list
 * their handlers to a visitor, which keeps the first match; nothing is cached between calls.
 * HandlerList::invoke goes through the bindings, then the listeners added in code, and holds back
 * changes to those listeners until the outermost invoke ends.
 */
#include "engine/handlers.h"

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/guard.h"

#include <algorithm>
#include <array>
namespace engine {

namespace {

class HandlerFinder final : public HandlerVisitor {
public:
    explicit HandlerFinder(std::string_view name) : name_(name) {}
    void handler(std::string_view name, std::function<void()> fn) override {
        if (!found() && name == name_) plain = std::move(fn);
    }
    void handler(std::string_view name, std::function<void(float)> fn) override {
        if (!found() && name == name_) withValue = std::move(fn);
    }
    bool found() const { return plain || withValue; }

    std::function<void()> plain;
    std::function<void(float)> withValue;

private:
    std::string_view name_;
};

// Components are asked in their order on the object, and those being destroyed are skipped. The
// search stops at the first component with a match, so a later one listing the same name is not
// called.
HandlerFinder find(const GameObject& target, std::string_view name) {
    HandlerFinder finder(name);
    for (const auto& c : target.components()) {
        if (c->destroyPending()) continue;
        c->visitHandlers(finder);
        if (finder.found()) break;
    }
    return finder;
}

}  // namespace

void HandlerBinding::visitFields(FieldVisitor& v) {
    v.field("target", target);
    v.field("handler", handler);
}

void HandlerList::add(Listener listener) {
    (invoking_ ? pending_ : listeners_).push_back(std::move(listener));
}

void HandlerList::addListener(std::function<void()> fn) {
    add({std::move(fn), {}});
}

void HandlerList::addListener(std::function<void(float)> fn) {
    add({{}, std::move(fn)});
}

void HandlerList::removeAllListeners() {
    pending_.clear();
    // Clearing now would destroy the listener that is running. pending_ is emptied at once, so
    // listeners added earlier in the same call go too.
    if (invoking_)
        clearAsked_ = true;
    else
        listeners_.clear();
}

namespace {
/// A binding's handler name, held while its handler runs (which may rebind the list).
class HeldName {
public:
    explicit HeldName(const std::string& name) {
        // Names of up to 64 bytes fit in place and need no allocation. view_ points into this
        // object, which must therefore stay where it was built.
        if (name.size() <= room_.size()) {
            std::copy(name.begin(), name.end(), room_.begin());
            view_ = {room_.data(), name.size()};
        } else {
            long_ = name;
            view_ = long_;
        }
    }
    std::string_view view() const { return view_; }

private:
    std::array<char, 64> room_;
    std::string long_;
    std::string_view view_;
};
}  // namespace

void HandlerList::invoke(float value) const {
    ++invoking_;
    // By index, re-reading the list: a handler may rebind or destroy it.
    for (size_t i = 0; i < bindings.size(); ++i) {
        // The target and the name are copied out because bindings[i] may be gone once the handler
        // runs.
        const Ref<GameObject> held = bindings[i].target;
        GameObject* target = held.get();
        if (!target || target->destroyPending()) continue;
        const HeldName name(bindings[i].handler);
        guarded(name.view(), [&] { callHandler(*target, name.view(), value); });
    }
    for (size_t i = 0; i < listeners_.size(); ++i) {
        const Listener& l = listeners_[i];
        guarded("Event listener", [&] {
            if (l.plain)
                l.plain();
            else if (l.withValue)
                l.withValue(value);
        });
    }
    if (--invoking_ > 0) return;
    // Only the outermost call gets here. Clearing comes before appending, so a handler that
    // removes 2 listeners and then adds 1 leaves that 1.
    if (clearAsked_) listeners_.clear();
    clearAsked_ = false;
    for (Listener& l : pending_) listeners_.push_back(std::move(l));
    pending_.clear();
}

bool callHandler(GameObject& target, std::string_view name, float value) {
    HandlerFinder finder = find(target, name);
    if (finder.plain) {
        finder.plain();
    } else if (finder.withValue) {
        finder.withValue(value);
    } else {
        log::warn("'{}' has no handler '{}'", target.name(), name);
        return false;
    }
    return true;
}

bool hasHandler(const GameObject& target, std::string_view name) {
    return find(target, name).found();
}

}  // namespace engine
