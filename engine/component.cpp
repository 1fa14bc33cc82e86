/*
 * Links a component to its object, world and scheduler. Enabled changes and unused callbacks are
 * reported to the world, while routines and delayed calls go to the scheduler with this component
 * as their owner. Stopping, cancelling and querying first check that an engine exists, so they
 * also work without one; starting a routine or call needs a running engine.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

std::string_view Component::typeName() const {
    return typeInfo_ ? std::string_view(typeInfo_->name) : std::string_view("(unregistered)");
}

bool Component::destroyPending() const {
    // The object's own pending destruction counts too, so a component can be doomed without having
    // been asked to go itself.
    return destroyRequested_ || noticed_ || (gameObject_ && gameObject_->destroyPending());
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored before the world is told, so the world sees the new value. Outside a
    // scene only the flag changes.
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->world().enabledChanged(*this);
}

void Component::onFrame() {
    // An override must not call this base version, as that would take the component off its frame
    // list. The same holds for the other two callbacks.
    dropCallback(0);
}

void Component::onFixedStep() {
    dropCallback(1);
}

void Component::onLateFrame() {
    dropCallback(2);
}

void Component::dropCallback(int phase) {
    // The phase is a bit position in CallbackBits: phase 1 clears the value 2, turning 7 into 5.
    callbacks_ = static_cast<uint8_t>(callbacks_ & ~(1 << phase));
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->world().callbackUnused(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    // A refused routine is discarded without running, and the caller gets an empty handle.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !enabled_ || destroyPending()) {
        log::warn("Routine not started: '{}' is inactive", gameObject_ ? gameObject_->name() : "");
        return {};
    }
    return Engine::current().scheduler().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
    if (Engine::exists()) Engine::current().scheduler().stop(handle);
    // Cleared even without an engine, so the caller never keeps a stale handle.
    handle = {};
}

void Component::stopAllRoutines() {
    if (Engine::exists()) Engine::current().scheduler().stopAll(this);
}

// Unlike startRoutine, this accepts a disabled component; only one whose destruction notices have
// been given is turned away, silently.
void Component::invoke(std::string_view name, float delaySeconds, std::function<void()> fn) {
    if (noticed_) return;  // a destroyed component's call would outlive it
    Engine::current().scheduler().invoke(this, name, delaySeconds, false, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    if (Engine::exists()) Engine::current().scheduler().cancelInvoke(this, name);
}

bool Component::isInvoking(std::string_view name) const {
    return Engine::exists() && Engine::current().scheduler().isInvoking(this, name);
}

void Component::invokeRealtime(float delaySeconds, std::function<void()> fn) {
    if (noticed_) return;
    // The flag selects real time over game time. The call has no name of its own to cancel or
    // query it by.
    Engine::current().scheduler().invoke(this, {}, delaySeconds, true, std::move(fn));
}

}  // namespace engine
