/*
 * Turns a handler's name into a call. A finder walks a target's components and keeps the first
 * function listed under the name; callHandler runs it, while hasHandler just asks whether it
 * exists. An event's invoke sends its value through callHandler for its bindings, then to its
 * listeners.
 */
#include "engine/handlers.h"

#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/guard.h"

namespace engine {

namespace {

// One slot per signature, and found() looks at both, so the first match ends the search for either
// kind. The name is viewed, not owned, and must outlive the search.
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

// The finder keeps the function it was given, so the walk over the components is over before
// callHandler runs it.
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

void HandlerList::addListener(std::function<void()> fn) {
    listeners_.push_back([fn = std::move(fn)](float) { fn(); });
}

void HandlerList::addListener(std::function<void(float)> fn) {
    listeners_.push_back(std::move(fn));
}

void HandlerList::invoke(float value) const {
    // Copies: a handler may rebind, clear or destroy this very list.
    std::vector<HandlerBinding> bound = bindings;
    std::vector<std::function<void(float)>> listeners = listeners_;
    for (const HandlerBinding& b : bound) {
        // Looked up anew on each turn: an earlier handler may have destroyed this target.
        GameObject* target = b.target.get();
        if (!target || target->destroyPending()) continue;
        guarded(b.handler, [&] { callHandler(*target, b.handler, value); });
    }
    for (const auto& fn : listeners) guarded("Event listener", [&] { fn(value); });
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
