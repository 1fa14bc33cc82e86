/*
 * Turns a tween's progress into values written to transforms, fields and callbacks, and works out
 * which scene object a tween belongs to. A property's capture() has to run before its apply(),
 * because that is where the start value is stored, and for rotations the end quaternion too. Each
 * apply() then computes from that stored start, so steps do not build up rounding error. The
 * properties hold plain pointers and do not check them; Target carries the life token that tells
 * whether the object behind them still exists.
 */
#include "engine/tween/properties.h"

#include "engine/game_object.h"

#include <cmath>

namespace engine::tween::detail {

namespace {

// Progress is not clamped, so an ease that overshoots passes the end value. From 2 to 5 with 2
// increments and eased 0.5 gives 2 + 3 * 2.5 = 9.5.
float progressed(float from, float to, const Progress& p) {
    return from + (to - from) * (static_cast<float>(p.increments) + p.eased);
}

Vec3 progressed(const Vec3& from, const Vec3& to, const Progress& p) {
    return from + (to - from) * (static_cast<float>(p.increments) + p.eased);
}

// Reduces an object, its transform or one of its components to the same pointer, so they compare
// equal in Target::matches. A component not yet on an object, or another kind of Object, gives
// null.
const GameObject* objectOf(const Object& o) {
    if (auto* g = dynamic_cast<const GameObject*>(&o)) return g;
    if (auto* t = dynamic_cast<const Transform*>(&o)) return &t->gameObject();
    if (auto* c = dynamic_cast<const Component*>(&o))
        return c->hasGameObject() ? &c->gameObject() : nullptr;
    return nullptr;
}

/// Height of `jumps` even hops over progress t in [0, 1], each a parabola peaking at 1.
float hopHeight(float t, int jumps) {
    // With 2 jumps, t = 0.25 gives u = 0.5 and height 1, the first peak; t = 0.5 and t = 1 give a
    // fraction of 0 and so height 0, which makes the last hop land exactly.
    float u = t * static_cast<float>(jumps);
    float f = u - std::floor(u);
    return 4.f * f * (1.f - f);
}

}  // namespace

Target Target::of(const Object& o) {
    Target t;
    t.life = o.life();
    t.object = objectOf(o);
    t.component = dynamic_cast<const Component*>(&o);
    t.identity = &o;
    return t;
}

// Follows the stored pointers, so it may run only after life->alive has been found true, as
// alive() does.
bool Target::pendingDestroy() const {
    return (component && component->destroyPending()) || (object && object->destroyPending());
}

bool Target::matches(const Object& o) const {
    // Checked before the pointers are compared: after destruction a new object could occupy the
    // same address. A tween without a target has no life token and so matches nothing.
    if (!life || !life->alive) return false;
    if (identity == &o) return true;
    const GameObject* other = objectOf(o);
    return other && other == object;
}

void TransformVec3::capture() {
    switch (channel) {
        case Vec3Channel::WorldPosition:
            from = transform->position();
            break;
        case Vec3Channel::LocalPosition:
            from = transform->localPosition();
            break;
        case Vec3Channel::LocalScale:
            from = transform->localScale();
            break;
    }
}

void TransformVec3::apply(const Progress& p) {
    Vec3 v = progressed(from, to, p);
    switch (channel) {
        case Vec3Channel::WorldPosition:
            transform->setPosition(v);
            break;
        case Vec3Channel::LocalPosition:
            transform->setLocalPosition(v);
            break;
        case Vec3Channel::LocalScale:
            transform->setLocalScale(v);
            break;
    }
}

void TransformAxis::capture() {
    from = transform->localPosition()[axis];
}

void TransformAxis::apply(const Progress& p) {
    // Reads the position afresh and replaces one component, which keeps what other tweens wrote to
    // the other axes.
    Vec3 v = transform->localPosition();
    v[axis] = progressed(from, to, p);
    transform->setLocalPosition(v);
}

void TransformRotation::capture() {
    from = local ? transform->localRotation() : transform->rotation();
    // A quaternion cannot hold whole turns, so the start angles lose them, while toEuler keeps the
    // numbers it was given. Only FastBeyond360 uses these angles.
    fromEuler = quatToEuler(from);
    to = eulerToQuat(toEuler);
}

void TransformRotation::apply(const Progress& p) {
    Quat q;
    if (mode == RotateMode::FastBeyond360) {
        // Interpolates the angles before converting: from 0 to 720 degrees at eased 0.25 this is
        // 180.
        q = eulerToQuat(progressed(fromEuler, toEuler, p));
    } else {
        // A quaternion and its negation are the same rotation; the one with a non-negative dot
        // product lies on the shorter arc.
        Quat target = glm::dot(from, to) < 0.f ? -to : to;
        q = glm::slerp(from, target, p.eased);
        if (p.increments != 0) {
            // Each finished incremental loop adds the whole turn once more.
            Quat turn = target * glm::inverse(from);
            // For a turn of 90 degrees and 2 increments this is 180 degrees, put on top of the
            // current loop's slerp.
            float angle = glm::angle(turn) * static_cast<float>(p.increments);
            q = glm::angleAxis(angle, glm::axis(turn)) * q;
        }
    }
    if (local)
        transform->setLocalRotation(q);
    else
        transform->setRotation(q);
}

void TransformJump::capture() {
    from = transform->localPosition();
}

void TransformJump::apply(const Progress& p) {
    Vec3 v = progressed(from, to, p);
    // Hops follow linear progress while the path follows the eased one. Halfway through one jump
    // of power 3, a path at height 2 gives 5.
    v.y += power * hopHeight(p.linear, jumps);
    transform->setLocalPosition(v);
}

void FloatField::apply(const Progress& p) {
    *field = progressed(from, to, p);
}

void FloatAccessor::apply(const Progress& p) {
    set(progressed(from, to, p));
}

void ColorAccessor::apply(const Progress& p) {
    float k = static_cast<float>(p.increments) + p.eased;
    set({from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
         from.a + (to.a - from.a) * k});
}

void FloatValue::apply(const Progress& p) {
    // An empty callback is allowed; the tween then just takes up its time.
    if (onStep) onStep(progressed(from, to, p));
}

}  // namespace engine::tween::detail
