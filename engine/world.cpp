#include "engine/world.h"

#include "engine/copy_fields.h"
#include "engine/guard.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scheduler.h"
#include "engine/time.h"
#include "engine/type_registry.h"

#include <algorithm>

namespace engine {

namespace {
template <class Fn>
void call(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("{} of {} on '{}' failed: {}", what, c.typeName(),
                   c.hasGameObject() ? c.gameObject().name() : "", e.what());
    } catch (...) {
        log::error("{} of {} failed", what, c.typeName());
    }
}
}  // namespace

World::World(const Time& time, Scheduler& scheduler, Resources& resources)
    : time_(time), scheduler_(scheduler), resources_(resources) {
    survive_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", 0);
    survive_->loaded_ = true;
    for (auto& l : lists_) l.reserve(256);
    pendingStart_.reserve(256);
}

World::~World() {
    shutdown();
}

// ---------------------------------------------------------------- objects

Scene* World::ensureActiveScene() {
    if (!active_) active_ = &createScene("Untitled");
    return active_;
}

GameObject* World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* o = owned.get();
    if (parent) {
        GameObject& p = parent->gameObject();
        o->parent_ = &p;
        o->scene_ = p.scene_;
        p.children_.push_back(std::move(owned));
        o->activeInHierarchy_ = p.activeInHierarchy_ && p.isLive();
    } else {
        Scene* s = ensureActiveScene();
        o->scene_ = s;
        s->roots_.push_back(std::move(owned));
        o->activeInHierarchy_ = true;
    }
    return o;
}

void World::setSceneRecursive(GameObject& o, Scene* scene) {
    o.scene_ = scene;
    for (auto& c : o.children_) setSceneRecursive(*c, scene);
}

void World::reparented(GameObject& o, Scene* newScene) {
    if (o.scene_ != newScene) setSceneRecursive(o, newScene);
    refreshActive(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void World::adopted(GameObject& o, Scene& scene) {
    setSceneRecursive(o, &scene);
    activateTree(o);
}

void World::surviveLoads(GameObject* object) {
    if (!object || !object->scene_) return;
    GameObject* root = &object->transform().root()->gameObject();
    if (root->scene_ == survive_.get()) return;
    Scene* from = root->scene_;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    survive_->roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    setSceneRecursive(*root, survive_.get());
}

void World::destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    if (!object->scene_) {
        log::warn("'{}' belongs to a resource and is not destroyed", object->name());
        return;
    }
    markDestroy(*object);
    destroyQueue_.push_back(object);
}

void World::markDestroy(GameObject& o) {
    o.destroyPending_ = true;
    for (auto& c : o.components_) {
        c->destroyPending_ = true;
        removeFromLists(*c);
        scheduler_.forget(c.get());
    }
    for (auto& child : o.children_) markDestroy(*child);
}

void World::destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    removeFromLists(*component);
    scheduler_.forget(component);
    componentDestroyQueue_.push_back(component);
}

void World::notifyDestroyed(GameObject& o) {
    for (auto& c : o.components_) {
        if (c->enabledState_) {
            c->enabledState_ = false;
            call(*c, "onDisable", [&] { c->onDisable(); });
        }
        removeFromLists(*c);
        scheduler_.forget(c.get());
        if (c->created_) call(*c, "onDestroy", [&] { c->onDestroy(); });
    }
    for (auto& child : o.children_) notifyDestroyed(*child);
}

void World::purgeQueues(GameObject& o) {
    auto inTree = [&](const GameObject* x) {
        for (; x; x = x->parent_)
            if (x == &o) return true;
        return false;
    };
    std::erase_if(destroyQueue_, [&](GameObject* x) { return inTree(x); });
    std::erase_if(componentDestroyQueue_, [&](Component* c) { return inTree(&c->gameObject()); });
}

void World::destroyNow(GameObject& o) {
    markDestroy(o);
    notifyDestroyed(o);
    purgeQueues(o);
    std::vector<std::unique_ptr<GameObject>>* owner =
        o.parent_ ? &o.parent_->children_ : (o.scene_ ? &o.scene_->roots_ : nullptr);
    if (!owner) return;
    auto it =
        std::find_if(owner->begin(), owner->end(), [&](const auto& p) { return p.get() == &o; });
    if (it != owner->end()) {
        std::unique_ptr<GameObject> doomed = std::move(*it);
        owner->erase(it);
    }
}

void World::destroyNow(Component& c) {
    GameObject& o = c.gameObject();
    std::erase(componentDestroyQueue_, &c);
    if (c.enabledState_) {
        c.enabledState_ = false;
        call(c, "onDisable", [&] { c.onDisable(); });
    }
    removeFromLists(c);
    scheduler_.forget(&c);
    if (c.created_) call(c, "onDestroy", [&] { c.onDestroy(); });
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        o.components_.erase(it);
    }
}

GameObject* World::instantiate(const GameObject& original, Transform* parent) {
    RemapTable table;
    std::unique_ptr<GameObject> copy = copyTree(original, table);
    GameObject* root = copy.get();
    Scene* scene = parent ? parent->gameObject().scene_ : ensureActiveScene();
    if (parent) {
        root->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(copy));
    } else {
        scene->roots_.push_back(std::move(copy));
        if (original.parent_) {
            root->transform().setPositionAndRotation(original.transform().position(),
                                                     original.transform().rotation());
            root->transform().setLocalScale(original.transform().lossyScale());
        }
    }
    root->transform().markDirty();
    setSceneRecursive(*root, scene);
    if (scene) activateTree(*root);
    return root;
}

void World::activateTree(GameObject& root) {
    root.activeInHierarchy_ = false;
    refreshActive(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

// ---------------------------------------------------------------- lifecycle

void World::componentAttached(Component& c) {
    if (shuttingDown_) return;
    if (c.gameObject().activeInHierarchy_) {
        if (!c.created_) {
            c.created_ = true;
            call(c, "onCreate", [&] { c.onCreate(); });
        }
        refreshEnabled(c);
    }
}

void World::activeChanged(GameObject& o) {
    refreshActive(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void World::enabledChanged(Component& c) {
    refreshEnabled(c);
}

void World::refreshActive(GameObject& o, bool parentActive) {
    bool now = o.activeSelf_ && parentActive && o.scene_ && !o.destroyPending_;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        // Components may add or remove siblings while being told: walk by index.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (now && !c.created_ && !c.destroyPending_) {
                c.created_ = true;
                call(c, "onCreate", [&] { c.onCreate(); });
                if (!o.activeInHierarchy_) return;  // deactivated itself while being created
            }
            refreshEnabled(c);
        }
    }
    for (size_t i = 0; i < o.children_.size(); ++i)
        refreshActive(*o.children_[i], o.activeInHierarchy_);
}

void World::refreshEnabled(Component& c) {
    GameObject& o = c.gameObject();
    bool want =
        c.enabled_ && o.activeInHierarchy_ && !c.destroyPending_ && c.created_ && !shuttingDown_;
    if (want == c.enabledState_) return;
    c.enabledState_ = want;
    if (want) {
        call(c, "onEnable", [&] { c.onEnable(); });
        if (c.enabledState_) addToLists(c);
    } else {
        removeFromLists(c);
        scheduler_.stopAll(&c);
        call(c, "onDisable", [&] { c.onDisable(); });
    }
}

void World::addToLists(Component& c) {
    if (!c.started_) {
        if (c.startIndex_ < 0) {
            c.startIndex_ = static_cast<int>(pendingStart_.size());
            pendingStart_.push_back(&c);
        }
        return;
    }
    for (int phase = 0; phase < 3; ++phase) {
        if (!(c.callbackMask_ & (1 << phase)) || c.listIndex_[phase] >= 0) continue;
        c.listIndex_[phase] = static_cast<int>(lists_[phase].size());
        lists_[phase].push_back(&c);
    }
}

void World::removeFromLists(Component& c) {
    if (c.startIndex_ >= 0) {
        pendingStart_[static_cast<size_t>(c.startIndex_)] = nullptr;
        c.startIndex_ = -1;
    }
    for (int phase = 0; phase < 3; ++phase) {
        int& idx = c.listIndex_[phase];
        if (idx < 0) continue;
        lists_[phase][static_cast<size_t>(idx)] = nullptr;
        listsDirty_[phase] = true;
        idx = -1;
    }
}

void World::compactLists() {
    for (int phase = 0; phase < 3; ++phase) {
        if (!listsDirty_[phase]) continue;
        auto& list = lists_[phase];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            c->listIndex_[phase] = static_cast<int>(out);
            list[out++] = c;
        }
        list.resize(out);
        listsDirty_[phase] = false;
    }
}

void World::runStarts() {
    // Components enabled while others start are started in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        pendingStart_[i] = nullptr;
        c->startIndex_ = -1;
        c->started_ = true;
        call(*c, "onStart", [&] { c->onStart(); });
        if (c->enabledState_) addToLists(*c);
    }
    pendingStart_.clear();
}

namespace {
template <class Fn>
void callPhase(std::vector<Component*>& list, Fn&& fn) {
    // Components added during the pass wait for the next frame.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]) fn(*c);
}
}  // namespace

void World::runFixedStep() {
    callPhase(lists_[1], [](Component& c) { call(c, "onFixedStep", [&] { c.onFixedStep(); }); });
    compactLists();
}

void World::runFrame() {
    callPhase(lists_[0], [](Component& c) { call(c, "onFrame", [&] { c.onFrame(); }); });
    compactLists();
}

void World::runLateFrame() {
    callPhase(lists_[2], [](Component& c) { call(c, "onLateFrame", [&] { c.onLateFrame(); }); });
    compactLists();
}

size_t World::liveComponentCount(int phase) const {
    return static_cast<size_t>(std::count_if(lists_[phase].begin(), lists_[phase].end(),
                                             [](Component* c) { return c != nullptr; }));
}

void World::endOfFrame(int64_t frame) {
    currentFrame_ = frame;
    // Destruction callbacks may destroy more: loop until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : components) {
            // Skip components whose object goes too (handled with the object).
            if (!c->gameObject().destroyPending_) destroyNow(*c);
        }
        // A child queued with its parent goes with the parent.
        auto queued = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : queued) {
            bool ancestorQueued = false;
            for (GameObject* p = o->parent_; p && !ancestorQueued; p = p->parent_)
                ancestorQueued = std::find(queued.begin(), queued.end(), p) != queued.end();
            if (!ancestorQueued) destroyQueue_.push_back(o);
        }
        // Objects destroyed by callbacks of earlier ones leave the list through purgeQueues.
        while (!destroyQueue_.empty()) {
            GameObject* o = destroyQueue_.front();
            destroyQueue_.erase(destroyQueue_.begin());
            destroyNow(*o);
        }
    }
    compactLists();

    // Scene operations due now, in the order they were asked for. Operations asked for while
    // these run (by the objects of a scene being loaded) wait for a later frame.
    frameRunning_ = false;
    for (size_t i = 0; i < sceneOps_.size();) {
        if (sceneOps_[i].dueFrame > frame) {
            ++i;
            continue;
        }
        SceneOp op = std::move(sceneOps_[i]);
        sceneOps_.erase(sceneOps_.begin() + static_cast<long>(i));
        if (op.kind == SceneOp::Load) {
            runLoad(op);
        } else {
            for (auto& s : scenes_)
                if (s->handle() == op.scene) {
                    runUnload(*s);
                    break;
                }
        }
        if (op.op) op.op->complete();
    }
}

// ---------------------------------------------------------------- scenes

Scene& World::createScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), nextSceneHandle_++));
    Scene& s = *scenes_.back();
    s.loaded_ = true;
    if (!active_) active_ = &s;
    return s;
}

Scene* World::findScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name && s->isLoaded()) return s.get();
    return nullptr;
}

void World::setActiveScene(Scene& scene) {
    active_ = &scene;
}

int World::addSceneLoadedListener(std::function<void(Scene&, LoadMode)> fn) {
    int id = nextListenerId_++;
    sceneLoaded_.emplace_back(id, std::move(fn));
    return id;
}

void World::removeSceneLoadedListener(int id) {
    for (auto& [lid, fn] : sceneLoaded_)
        if (lid == id) fn = nullptr;
}

std::shared_ptr<AsyncOperation> World::loadScene(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    sceneOps_.push_back({SceneOp::Load, std::string(name), mode, 0, syncDueFrame(), op});
    return op;
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    sceneOps_.push_back({SceneOp::Load, std::string(name), mode, 0, syncDueFrame() + 1, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::unloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    sceneOps_.push_back({SceneOp::Unload, scene.name(), LoadMode::Additive, scene.handle(),
                         syncDueFrame() + 1, op});
    return op;
}

int64_t World::syncDueFrame() const {
    // During a frame: its own end; between frames: the end of the next one.
    return frameRunning_ ? time_.frameCount() : time_.frameCount() + 1;
}

void World::runLoad(const SceneOp& op) {
    const GameObject* templ = resources_.loadScene(op.name);
    if (!templ) {
        log::error("Scene '{}' couldn't be loaded: there is no resource Scenes/{}", op.name,
                   op.name);
        return;
    }
    if (op.mode == LoadMode::Single) {
        while (!scenes_.empty()) runUnload(*scenes_.front());
    }
    Scene& scene = createScene(op.name);
    if (op.mode == LoadMode::Single || !active_) active_ = &scene;
    // One copy of the whole scene, so that references between its roots point at the copies.
    RemapTable table;
    std::unique_ptr<GameObject> holder = copyTree(*templ, table);
    std::vector<GameObject*> roots;
    for (auto& r : holder->children_) {
        r->parent_ = nullptr;
        roots.push_back(r.get());
        scene.roots_.push_back(std::move(r));
    }
    for (GameObject* r : roots) {
        setSceneRecursive(*r, &scene);
        r->transform().markDirty();
    }
    for (GameObject* r : roots)
        if (!r->destroyPending_) activateTree(*r);
    for (size_t i = 0; i < sceneLoaded_.size(); ++i)
        if (auto fn = sceneLoaded_[i].second) fn(scene, op.mode);
    std::erase_if(sceneLoaded_, [](const auto& l) { return !l.second; });
}

void World::runUnload(Scene& scene) {
    while (!scene.roots_.empty()) destroyNow(*scene.roots_.back());
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    std::unique_ptr<Scene> doomed;
    if (it != scenes_.end()) {
        doomed = std::move(*it);
        scenes_.erase(it);
    }
    if (active_ == &scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

// ---------------------------------------------------------------- notices

std::vector<Ref<Component>> World::liveComponents(bool enabledOnly) const {
    std::vector<Ref<Component>> all;
    forEachLiveScene([&](const Scene& s) {
        for (const auto& r : s.roots())
            r->walk([&](GameObject& o) {
                for (auto& c : o.components_)
                    if (enabledOnly ? c->enabledState_ : c->created_) all.emplace_back(c.get());
                return true;
            });
    });
    return all;
}

void World::notifyPause(bool paused) {
    // Taken first: a notice may create or destroy objects.
    for (auto& c : liveComponents(true))
        if (c) call(*c, "onPause", [&] { c->onPause(paused); });
}

void World::shutdown() {
    if (shuttingDown_) return;
    for (auto& c : liveComponents(false))
        if (c) call(*c, "onQuit", [&] { c->onQuit(); });
    shuttingDown_ = true;
    while (!scenes_.empty()) runUnload(*scenes_.front());
    while (!survive_->roots_.empty()) destroyNow(*survive_->roots_.back());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    sceneOps_.clear();
    active_ = nullptr;
}

}  // namespace engine
