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
    /// Destroyed at the end of this frame, on its own or with its object.
    bool destroyPending() const;

    /// Registered type of this component (set by the type registry).
    const TypeInfo* typeInfo() const { return typeInfo_; }
    std::string_view typeName() const;

    /// Lists the serialised fields once; loading, copying and checking content all use it.
    virtual void visitFields(FieldVisitor&) {}
    /// Lists the operations a scene resource may bind events to by name (engine/handlers.h).
    virtual void visitHandlers(HandlerVisitor&) {}

    // Routines: coroutines that await frames or seconds; they stop when this component is
    // disabled or destroyed, and wait while it is about to be destroyed. Starting runs the
    // routine up to its first wait.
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
    // The engine calls these three only for types that override them: the empty defaults
    // take the component off their list the first time they run.
    virtual void onFrame();
    virtual void onFixedStep();
    virtual void onLateFrame();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onQuit() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class TypeRegistry;

    void dropCallback(int phase);

    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledState_ = false;
    bool destroyRequested_ = false;
    bool noticed_ = false;  // its destruction notices have been given
    uint8_t callbacks_ = kFrameCallback | kFixedCallback | kLateCallback;
    int listIndex_[3] = {-1, -1, -1};
    int startIndex_ = -1;
};

}  // namespace engine
