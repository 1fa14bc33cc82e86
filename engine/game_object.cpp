/*
 * Keeps the object tree, works out world poses on demand, and holds the path lookup of scenes and
 * the callbacks of asynchronous operations. An object in the tree is owned by one list, its
 * parent's children or its scene's roots, and re-parenting or reordering moves that ownership
 * between or within lists. Setters write local values and mark the subtree dirty; world getters
 * rebuild a dirty pose from the parent's before answering. An object in a scene also reports
 * adoption, re-parenting, activation and new components to the world, once its own links and flags
 * are up to date.
 */
#include "engine/game_object.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "engine/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {

// The list that owns `o`, made writable so that callers can reorder it or take from it. The parent
// is asked first, since a child can have a scene too without being among its roots. Null for a
// free object.
std::vector<std::unique_ptr<GameObject>>* siblingsOf(GameObject& o) {
    if (o.parent())
        return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o.parent()->children());
    if (o.scene())
        return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&o.scene()->roots());
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- Transform

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

int Transform::siblingIndex() const {
    auto* sib = siblingsOf(owner_);
    if (!sib) return 0;
    for (size_t i = 0; i < sib->size(); ++i)
        if ((*sib)[i].get() == &owner_) return static_cast<int>(i);
    return 0;
}

// `index` is the final position, clamped to the list. With A, B, C, D, moving A to 2 first leaves
// B, C, D and then inserts at 2, giving B, C, A, D.
void Transform::setSiblingIndex(int index) {
    auto* sib = siblingsOf(owner_);
    if (!sib) return;
    int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib->size()) - 1);
    if (from == index) return;
    auto moving = std::move((*sib)[static_cast<size_t>(from)]);
    sib->erase(sib->begin() + from);
    sib->insert(sib->begin() + index, std::move(moving));
}

void Transform::setAsLastSibling() {
    // Any index past the end is clamped to the last place.
    setSiblingIndex(1 << 30);
}

// Counts a transform as a child of itself, which is how `setParent` also refuses to hang an object
// under itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return t;
}

// Walks down one name at a time. Empty parts and "." are skipped, so "a//b" equals "a/b" and an
// empty path gives this transform. Among children of the same name only the first is followed,
// with no return to the others if the rest of the path fails there.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (const auto& c : t->owner_.children_)
            if (c->name() == part) {
                next = &c->transform_;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

void Transform::setParent(Transform* newParentT, bool keepWorld) {
    GameObject* newParent = newParentT ? &newParentT->owner_ : nullptr;
    if (newParent == owner_.parent_) return;
    if (newParentT && newParentT->isChildOf(*this)) {
        log::error("Cannot make '{}' a child of its own descendant", owner_.name());
        return;
    }
    // Once its destruction notices have begun an object goes with its tree, and nothing can
    // join a tree that is already gone.
    if (owner_.stage_ != GameObject::Stage::Alive) {
        log::error("'{}' is being destroyed and keeps its parent", owner_.name());
        return;
    }
    if (newParent && newParent->stage_ == GameObject::Stage::Gone) {
        log::error("'{}' cannot move under '{}', which is destroyed", owner_.name(),
                   newParent->name());
        return;
    }
    // The world pose has to be read while the old parent is still linked.
    Vec3 worldPos{}, worldScale{};
    Quat worldRot{};
    if (keepWorld) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    auto* from = siblingsOf(owner_);
    std::unique_ptr<GameObject> self;
    if (from) {
        auto it = std::find_if(from->begin(), from->end(),
                               [&](const auto& p) { return p.get() == &owner_; });
        if (it != from->end()) {
            // Ownership is taken out before the erase; erasing the filled pointer would destroy
            // the object.
            self = std::move(*it);
            from->erase(it);
        }
    }
    if (!self) {
        log::error("Object '{}' has no owner and cannot be re-parented", owner_.name());
        return;
    }

    // Without a new parent the object stays in its scene and becomes a root there.
    Scene* newScene = newParent ? newParent->scene_ : owner_.scene_;
    owner_.parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (newScene)
        newScene->roots_.push_back(std::move(self));

    markDirty();
    if (keepWorld) {
        // World scale is the product of the scales up the chain, so the local scale is the
        // quotient: 2 under a parent of scale 4 becomes 0.5. An axis where the parent's scale is 0
        // keeps the world value instead of dividing.
        Vec3 parentScale = newParentT ? newParentT->lossyScale() : Vec3(1.f);
        auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Told last, so that the world sees the new links and the final pose.
    if (newScene) newScene->world().reparented(owner_, newScene);
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::copyLocal(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    markDirty();
}

// Stopping at a dirty transform is enough because everything below it is dirty already: refreshing
// a child refreshes its ancestors first, so a clean transform never sits under a dirty one. The
// watcher therefore hears of the first change after a refresh, not of each one.
void Transform::markDirty() {
    if (dirty_) return;
    dirty_ = true;
    if (watcher_) watcher_->transformChanged(*this);
    for (auto& c : owner_.children_) c->transform_.markDirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.f), localScale_);
    // Asking the parent for its matrix refreshes it first, and so on up to the nearest clean
    // ancestor. Rotation is multiplied separately because the matrix also carries scale.
    if (const Transform* p = parent()) {
        localToWorld_ = p->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(localToWorld_[3]);
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    refresh();
    return localToWorld_;
}

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

// Multiplies scales axis by axis and ignores rotations between the levels, so it is exact only
// when those do not mix the axes.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

// Stores the point in the parent's space. Under an unrotated parent at x = 10 with scale 2, world
// x = 14 becomes local x = 2.
void Transform::setPosition(const Vec3& p) {
    if (const Transform* par = parent())
        localPosition_ = Vec3(glm::inverse(par->localToWorldMatrix()) * Vec4(p, 1.f));
    else
        localPosition_ = p;
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    if (const Transform* par = parent())
        localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    markDirty();
}

// Either order gives the same result, as each conversion depends on the parent alone.
void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setRotation(q);
    setPosition(p);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.f));
}

Vec3 Transform::transformVector(const Vec3& local) const {
    // The 0 as fourth component leaves out the translation; rotation and scale still apply.
    return Vec3(localToWorldMatrix() * Vec4(local, 0.f));
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name)
    : name_(std::move(name)), transform_(*this, life()) {}

GameObject::~GameObject() {
    // Children and components go before the transform they hang from.
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) scene_->world().activeChanged(*this);
}

// Takes ownership either way: a refused child is destroyed on return, and the caller gets null.
GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject* c = child.get();
    if (!c || c->parent_ || c->scene_) {
        log::error("Only a free object can be adopted as a child");
        return nullptr;
    }
    c->parent_ = this;
    children_.push_back(std::move(child));
    c->transform_.markDirty();
    if (scene_) scene_->world().adopted(*c, *scene_);
    return c;
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    // `typeid` of the dereferenced pointer gives the most derived type, so the lookup works
    // through the base pointer. Type information set beforehand is kept.
    if (!c->typeInfo_) c->typeInfo_ = TypeRegistry::instance().find(std::type_index(typeid(*c)));
    components_.push_back(std::move(component));
    if (scene_) scene_->world().componentAttached(*c);
    return c;
}

// Only the first root with the matching name is searched, even if a later one of that name holds
// the rest of the path.
GameObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        Transform* t = r->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    return nullptr;
}

// Once the operation is done, `fn` runs at once, inside this call.
void AsyncOperation::onCompleted(std::function<void()> fn) {
    if (done_) {
        fn();
        return;
    }
    callbacks_.push_back(std::move(fn));
}

void AsyncOperation::complete() {
    done_ = true;
    // The list is moved out so that callbacks can call `onCompleted` during the loop; with `done_`
    // already set, theirs run immediately. A second `complete` finds nothing left to repeat.
    auto callbacks = std::move(callbacks_);
    for (auto& fn : callbacks) fn();
}

}  // namespace engine
