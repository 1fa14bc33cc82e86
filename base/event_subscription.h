#pragma once
// A component's hold on one listener of the event bus. The listener is on the bus for as long
// as the subscription holds it: resetting, replacing or destroying the subscription takes it
// off. While its component is disabled it hears nothing, so a screen that is hidden or gone is
// never told, whatever its own code forgets.

#include "base/event_manager.h"

class EventSubscription {
public:
    EventSubscription() = default;
    /// `Method` of `component` listens to `type` from now on.
    template <auto Method, class C>
    static EventSubscription Listen(GameEvent type, C* component) {
        return EventSubscription(type, EventManager::OnEvent::BindWhileEnabled<Method>(component));
    }

    ~EventSubscription() { reset(); }
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    /// Takes the listener off the bus (nothing when it holds none or the bus is gone).
    void reset();
    /// Whether a listener is held on a bus that still exists.
    bool active() const { return bus_ && !listener_.empty(); }

private:
    EventSubscription(GameEvent type, EventManager::OnEvent listener);

    engine::Ref<EventManager> bus_;
    GameEvent type_ = GameEvent::OnCoinChange;
    EventManager::OnEvent listener_;
};
