#pragma once
// What a tween changes, and the object it belongs to. Start values are read when the tween
// starts; every step then writes start + change x (loops done + eased progress).

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

#include <functional>
#include <memory>
#include <variant>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::tween::detail {

/// Where a tween stands: whole changes already added by incremental loops, plus the eased
/// and the plain progress of the current loop.
struct Progress {
    int increments = 0;
    float eased = 0.f;
    float linear = 0.f;
};

/// The object a tween belongs to. A tween with no target (values, delayed calls, sequences)
/// is always alive.
struct Target {
    std::shared_ptr<LifeToken> life;
    const GameObject* object = nullptr;
    const Component* component = nullptr;
    const Object* identity = nullptr;

    static Target of(const Object& o);
    /// False once the object is destroyed or marked for destruction.
    bool alive() const { return !life || (life->alive && !pendingDestroy()); }
    /// Whether this target is `o` or part of the same scene object.
    bool matches(const Object& o) const;

private:
    bool pendingDestroy() const;
};

struct NoProperty {
    void capture() {}
    void apply(const Progress&) {}
};

enum class Vec3Channel { WorldPosition, LocalPosition, LocalScale };

struct TransformVec3 {
    Transform* transform;
    Vec3Channel channel;
    Vec3 to;
    Vec3 from{0.f};
    void capture();
    void apply(const Progress& p);
};

struct TransformAxis {
    Transform* transform;
    int axis;
    float to;
    float from = 0.f;
    void capture();
    void apply(const Progress& p);
};

struct TransformRotation {
    Transform* transform;
    bool local;
    RotateMode mode;
    Vec3 toEuler;
    Vec3 fromEuler{0.f};
    Quat from = identityRotation();
    Quat to = identityRotation();
    void capture();
    void apply(const Progress& p);
};

struct TransformJump {
    Transform* transform;
    Vec3 to;
    float power;
    int jumps;
    Vec3 from{0.f};
    void capture();
    void apply(const Progress& p);
};

struct FloatField {
    float* field;
    float to;
    float from = 0.f;
    void capture() { from = *field; }
    void apply(const Progress& p);
};

struct FloatAccessor {
    std::function<float()> get;
    std::function<void(float)> set;
    float to;
    float from = 0.f;
    void capture() { from = get(); }
    void apply(const Progress& p);
};

struct ColorAccessor {
    std::function<Color()> get;
    std::function<void(Color)> set;
    Color to;
    Color from{};
    void capture() { from = get(); }
    void apply(const Progress& p);
};

struct FloatValue {
    float from;
    float to;
    std::function<void(float)> onStep;
    void capture() {}
    void apply(const Progress& p);
};

using Property = std::variant<NoProperty, TransformVec3, TransformAxis, TransformRotation,
                              TransformJump, FloatField, FloatAccessor, ColorAccessor, FloatValue>;

}  // namespace engine::tween::detail
