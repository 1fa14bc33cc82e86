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

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->world().enabledChanged(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !enabled_ || destroyPending_) {
        log::warn("Routine not started: '{}' is inactive", gameObject_ ? gameObject_->name() : "");
        return {};
    }
    return Engine::current().scheduler().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
    if (Engine::exists()) Engine::current().scheduler().stop(handle);
    handle = {};
}

void Component::stopAllRoutines() {
    if (Engine::exists()) Engine::current().scheduler().stopAll(this);
}

void Component::invoke(std::string_view name, float delaySeconds, std::function<void()> fn) {
    Engine::current().scheduler().invoke(this, name, delaySeconds, false, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    if (Engine::exists()) Engine::current().scheduler().cancelInvoke(this, name);
}

bool Component::isInvoking(std::string_view name) const {
    return Engine::exists() && Engine::current().scheduler().isInvoking(this, name);
}

void Component::invokeRealtime(float delaySeconds, std::function<void()> fn) {
    Engine::current().scheduler().invoke(this, {}, delaySeconds, true, std::move(fn));
}

}  // namespace engine
