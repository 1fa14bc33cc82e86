#pragma once
// Components hold the game's logic. Lifecycle: created, enabled, started before their first
// frame, per-frame / fixed-step / late callbacks while active and enabled, disabled,
// destroyed. Routines and delayed calls belong to the component and die with it.

#include "engine/object.h"
#include "engine/routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Collider;
class FieldVisitor;
class GameObject;
class HandlerVisitor;
class Transform;
struct TypeInfo;

enum CallbackBits : uint8_t {
    kFrameCallback = 1,
    kFixedCallback = 2,
    kLateCallback = 4,
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    bool hasGameObject() const { return gameObject_ != nullptr; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy of a loaded scene.
    bool isActiveAndEnabled() const { return enabledState_; }
    bool destroyPending() const { return destroyPending_; }

    /// Registered type of this component (set by the type registry).
    const TypeInfo* typeInfo() const { return typeInfo_; }
    std::string_view typeName() const;

    /// Lists the serialised fields once; loading, copying and checking content all use it.
    virtual void visitFields(FieldVisitor&) {}
    /// Lists the operations a scene resource may bind events to by name (engine/handlers.h).
    virtual void visitHandlers(HandlerVisitor&) {}

    // Routines: coroutines that await frames or seconds; they stop when this component is
    // disabled or destroyed. Starting runs the routine up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

    // Delayed calls by operation name, on game time.
    void invoke(std::string_view name, float delaySeconds, std::function<void()> fn);
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;
    /// A delayed call on real time (runs while the game is frozen).
    void invokeRealtime(float delaySeconds, std::function<void()> fn);

    // Lifecycle callbacks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onFixedStep() {}
    virtual void onLateFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onQuit() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}

    void setCallbackMask(uint8_t mask) { callbackMask_ = mask; }
    uint8_t callbackMask() const { return callbackMask_; }

private:
    friend class GameObject;
    friend class World;
    friend class TypeRegistry;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledState_ = false;
    bool destroyPending_ = false;
    uint8_t callbackMask_ = 0;
    int listIndex_[3] = {-1, -1, -1};
    int startIndex_ = -1;
};

/// Which per-frame callbacks a component type overrides, so the engine only calls those.
/// (Overrides of the three per-frame callbacks are public so that this can see them.)
template <class T>
constexpr uint8_t callbackMaskOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>)
        m |= kFrameCallback;
    if constexpr (!std::is_same_v<decltype(&T::onFixedStep), void (Component::*)()>)
        m |= kFixedCallback;
    if constexpr (!std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>)
        m |= kLateCallback;
    return m;
}

}  // namespace engine
