#pragma once
// Scene objects: a name, a layer, an active flag, a transform in a hierarchy and a list of
// components. An object belongs to a scene, or to no scene when it is part of a loaded
// resource (a template that never receives callbacks).

#include "engine/math.h"
#include "engine/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

/// Told when the world place of a transform may have changed (it, or something above it,
/// moved); the contact shapes use it to refresh only what moved.
class TransformWatcher {
public:
    virtual void transformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

/// Position, rotation and scale of an object relative to its parent, with the world values
/// cached until something above changes.
class Transform final : public Object {
public:
    /// Lives and dies with its object, whose life token it shares.
    Transform(GameObject& owner, std::shared_ptr<LifeToken> ownerLife)
        : Object(std::move(ownerLife)), owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    // Hierarchy.
    Transform* parent() const;
    /// Re-parents this object. With `keepWorld` the world position, rotation and scale stay
    /// as they are; otherwise the local values stay. Null makes it a root of its scene.
    void setParent(Transform* newParent, bool keepWorld = true);
    int childCount() const;
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;
    Transform* root();
    /// Finds a descendant by a "/"-separated path of names.
    Transform* find(std::string_view path) const;

    // Local values.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }
    void setLocalScale(const Vec3& s);
    /// Takes the local position, rotation and scale of `other` exactly as they are.
    void copyLocal(const Transform& other);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    /// Directions are rotated only (no scale).
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const {
        return glm::inverse(rotation()) * world;
    }
    /// Vectors go through rotation and scale but not translation.
    Vec3 transformVector(const Vec3& local) const;

    /// One watcher at most; null removes it.
    void setWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void refresh() const;

    GameObject& owner_;
    TransformWatcher* watcher_ = nullptr;
    Vec3 localPosition_{0.f};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1.f};

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{0.f};
    mutable Quat worldRotation_ = identityRotation();
    mutable Mat4 localToWorld_{1.f};
};

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer & 31; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Own flag; the object is active in the hierarchy only when all its ancestors are too.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    /// The scene it belongs to; null for the objects of a loaded resource.
    Scene* scene() const { return scene_; }
    bool isLive() const { return scene_ != nullptr; }
    /// Destroyed at the end of this frame, on its own or with an ancestor. Moved out from
    /// under a destroyed ancestor before its destruction notices, it is fully alive again.
    bool destroyPending() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Adopts an object that has no parent and no scene (a freshly built tree) as the last
    /// child; in a live scene the new subtree is then created and enabled.
    GameObject* addChild(std::unique_ptr<GameObject> child);

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    /// Takes ownership of a component made elsewhere (used by the resource loader).
    Component* attach(std::unique_ptr<Component> component);
    /// Room for this many children and components, for a tree built piece by piece.
    void reserveChildren(size_t n) { children_.reserve(n); }
    void reserveComponents(size_t n) { components_.reserve(n); }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    /// Depth-first over this object and its descendants, this object first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then each ancestor upwards.
    template <class T>
    T* getComponentInParent(bool includeInactive = true) const;

    /// Visits this object and its descendants depth-first; `fn` returns false to skip a subtree.
    template <class Fn>
    void walk(Fn&& fn, bool includeInactive = true) const;

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    /// How far its destruction has come.
    enum class Stage : uint8_t { Alive, Notifying, Gone };

    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyRequested_ = false;  // destroy() was called on it
    bool destroyPending_ = false;    // requested, or an ancestor is
    bool hasGoneChildren_ = false;
    Stage stage_ = Stage::Alive;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace engine

#include "engine/component.h"
#include "engine/component_cast.h"

namespace engine {

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    if (destroyPending_) return nullptr;
    for (const auto& c : components_)
        if (!c->destroyRequested_ && !c->noticed_)  // destroyPending() of one of its own
            if (auto* t = detail::componentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
    if (destroyPending_) return;
    for (const auto& c : components_)
        if (!c->destroyRequested_ && !c->noticed_)
            if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
}

template <class Fn>
void GameObject::walk(Fn&& fn, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    if (!fn(*const_cast<GameObject*>(this))) return;
    for (const auto& child : children_) child->walk(fn, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    walk(
        [&](GameObject& o) {
            if (found) return false;
            found = o.getComponent<T>();
            return !found;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    walk(
        [&](GameObject& o) {
            o.getComponents<T>(out);
            return true;
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_ && o->isLive()) continue;
        if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
