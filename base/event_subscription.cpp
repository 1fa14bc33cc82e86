#include "base/event_subscription.h"

#include <utility>

EventSubscription::EventSubscription(GameEvent type, EventManager::OnEvent listener)
    : type_(type), listener_(std::move(listener)) {
    bus_.reset(EventManager::Instance());
    if (bus_) bus_->AddListener(type_, listener_);
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)),
      type_(other.type_),
      listener_(std::exchange(other.listener_, {})) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // The two may be equal listeners (one operation of one object): the bus takes off the
        // earlier, the one held so far, and keeps the new one.
        reset();
        bus_ = std::exchange(other.bus_, nullptr);
        type_ = other.type_;
        listener_ = std::exchange(other.listener_, {});
    }
    return *this;
}

void EventSubscription::reset() {
    if (EventManager* bus = bus_.get()) bus->RemoveEvent(type_, listener_);
    bus_.reset();
    listener_ = {};
}
