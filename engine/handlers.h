#pragma once
// Handlers bound by name. A component lists, once, the operations that a scene resource may
// bind an event to:
//
//   void visitHandlers(engine::HandlerVisitor& v) override {
//       v.handler("OnCloseClicked", [this] { OnCloseClicked(); });
//       v.handler("OnVolume", [this](float value) { OnVolume(value); });
//   }
//
// and a resource binds an event (a button's click, a slider's change) to one of them by the
// path of the object that carries it and the handler's name:
//
//   "onClick": [{"target": "Canvas/Panel", "handler": "OnCloseClicked"}]
//
// An event may also get listeners in code. Handlers without an argument ignore the event's
// value.

#include "engine/object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FieldVisitor;
class GameObject;

class HandlerVisitor {
public:
    virtual ~HandlerVisitor() = default;
    virtual void handler(std::string_view name, std::function<void()> fn) = 0;
    virtual void handler(std::string_view name, std::function<void(float)> fn) = 0;
};

/// One call bound in a resource: the handler `handler` of a component on `target`.
struct HandlerBinding {
    Ref<GameObject> target;
    std::string handler;

    void visitFields(FieldVisitor& v);
};

/// An event: the calls bound in the resource, then the listeners added in code, in order.
class HandlerList {
public:
    std::vector<HandlerBinding> bindings;

    void addListener(std::function<void()> fn);
    void addListener(std::function<void(float)> fn);
    void removeAllListeners();
    /// Calls every binding and listener; a failing one is logged and the rest still run.
    /// Survives handlers that change the list or destroy its owner: listeners added or
    /// removed meanwhile count from the next call on.
    void invoke(float value = 0.f) const;

private:
    struct Listener {
        std::function<void()> plain;
        std::function<void(float)> withValue;
    };
    void add(Listener listener);

    // Listeners are called where they stand (no copies, so a click allocates nothing); what
    // changes them during a call waits in `pending_` until the call is over.
    mutable std::vector<Listener> listeners_;
    mutable std::vector<Listener> pending_;
    mutable bool clearAsked_ = false;
    mutable int invoking_ = 0;
};

/// Calls the handler `name` of the first component of `target` that lists one; false (and a
/// warning) when none does.
bool callHandler(GameObject& target, std::string_view name, float value);
/// Whether a component of `target` lists a handler called `name`.
bool hasHandler(const GameObject& target, std::string_view name);

}  // namespace engine
