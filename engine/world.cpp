#include "engine/world.h"

#include "engine/block_pool.h"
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
    attempt(fn, [&](std::string_view failure) {
        log::error("{} of {} on '{}' failed: {}", what, c.typeName(),
                   c.hasGameObject() ? c.gameObject().name() : "", failure);
    });
}
}  // namespace

World::World(const Time& time, Scheduler& scheduler, Resources& resources)
    : time_(time), scheduler_(scheduler), resources_(resources) {
    survive_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", 0);
    survive_->loaded_ = true;
    for (auto& l : lists_) l.reserve(256);
    pendingStart_.reserve(256);
    sceneOps_.reserve(8);
}

World::~World() {
    shutdown();
}

// ---------------------------------------------------------------- safe walks

// Callbacks may re-parent, create and destroy objects and add components while a walk runs
// them. A walk therefore goes over a snapshot of the list as it stood when the walk began,
// and skips entries that are gone or have moved elsewhere meanwhile; entries added during
// the walk get their own notices from the call that added them. The snapshots share one
// stack per kind, so nested walks allocate nothing once it has grown.

template <class Fn>
void World::eachComponent(GameObject& o, Fn&& fn) {
    // Entries are reached by index because a nested walk appends to the same vector and may
    // reallocate it. If this walk holds slots 0 to 2, a nested one starts at base 3 and shrinks
    // the vector back to 3 when it is done.
    const size_t base = componentScratch_.size();
    for (const auto& c : o.components_) componentScratch_.emplace_back(c.get());
    const size_t end = componentScratch_.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = componentScratch_[i].get();
        if (c && c->gameObject_ == &o) fn(*c);
    }
    componentScratch_.resize(base);
}

template <class Fn>
void World::eachChild(GameObject& o, Fn&& fn) {
    const size_t base = objectScratch_.size();
    for (const auto& child : o.children_) objectScratch_.emplace_back(child.get());
    const size_t end = objectScratch_.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* child = objectScratch_[i].get();
        if (child && child->parent_ == &o) fn(*child);
    }
    objectScratch_.resize(base);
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
    } else {
        Scene* s = ensureActiveScene();
        o->scene_ = s;
        s->roots_.push_back(std::move(owned));
    }
    // A child of a pending parent, or a root of a scene that is unloading, starts out pending and
    // so inactive; componentAttached() then runs no onCreate for components added to it.
    o->destroyPending_ = inheritsDestroy(*o);
    o->activeInHierarchy_ = o->isLive() && !o->destroyPending_ &&
                            (!o->parent_ || o->parent_->activeInHierarchy_);
    return o;
}

void World::setSceneRecursive(GameObject& o, Scene* scene) {
    o.scene_ = scene;
    for (auto& c : o.children_) setSceneRecursive(*c, scene);
}

// Expects o.parent_ to be the new parent already. The order of the steps matters:
// inheritsDestroy() reads the scene of a root, so the scene is set first, and refreshActive()
// treats a pending object as inactive, so the pending flag is settled before the refresh.
void World::reparented(GameObject& o, Scene* newScene) {
    if (o.scene_ != newScene) setSceneRecursive(o, newScene);
    updatePending(o);
    // Moved within or into a tree whose notices are running: another pass notifies it.
    if (destroying_ && o.destroyPending_) ++lateArrivals_;
    refreshActive(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void World::adopted(GameObject& o, Scene& scene) {
    setSceneRecursive(o, &scene);
    updatePending(o);
    activateTree(o);
}

void World::surviveLoads(GameObject* object) {
    if (!object || !object->scene_) return;
    // Scenes list roots, so asking for a child moves the whole tree it belongs to.
    GameObject* root = &object->transform().root()->gameObject();
    if (root->scene_ == survive_.get() || root->stage_ != GameObject::Stage::Alive) return;
    Scene* from = root->scene_;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end()) return;
    survive_->roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    // Made in a scene that is unloading (a singleton first used there), it comes alive here.
    reparented(*root, survive_.get());
}

bool World::inheritsDestroy(const GameObject& o) {
    if (o.parent_) return o.parent_->destroyPending_;
    return o.scene_ && !o.scene_->loaded_;  // a root of a scene that is unloading
}

void World::markPending(GameObject& o) {
    // No callbacks here: the tree only drops out of the frame lists until its notices.
    o.destroyPending_ = true;
    for (auto& c : o.components_) removeFromLists(*c);
    for (auto& child : o.children_)
        if (!child->destroyPending_) markPending(*child);
}

// Stops at children that were asked to go themselves. If A is pending and holds B, which has its
// own request, moving A out clears A while B and what lies under it stay pending.
void World::clearPending(GameObject& o) {
    o.destroyPending_ = false;
    for (auto& child : o.children_)
        if (!child->destroyRequested_) clearPending(*child);
}

void World::updatePending(GameObject& o) {
    const bool pending = o.destroyRequested_ || inheritsDestroy(o);
    if (pending == o.destroyPending_) return;
    if (pending) {
        markPending(o);
    } else {
        clearPending(o);  // the caller's refresh puts it back into the lists
    }
}

void World::destroy(GameObject* object) {
    if (!object || object->destroyRequested_ || object->stage_ != GameObject::Stage::Alive) return;
    if (!object->scene_) {
        log::warn("'{}' belongs to a resource and is not destroyed", object->name());
        return;
    }
    // Recorded and queued even when an ancestor has already made the object pending: if it is then
    // moved out from under that ancestor, updatePending() finds its own request and keeps it
    // pending.
    object->destroyRequested_ = true;
    if (!object->destroyPending_) markPending(*object);
    destroyQueue_.emplace_back(object);
}

void World::destroy(Component* component) {
    if (!component || component->destroyRequested_ || component->noticed_) return;
    component->destroyRequested_ = true;
    // The component stops getting frame calls at once, but enabledState_ is left as it is, so that
    // onDisable still runs before onDestroy when the notices come.
    removeFromLists(*component);
    componentDestroyQueue_.emplace_back(component);
}

void World::destroyQueued() {
    if (destroying_) return;  // asked from a notice: the running pass takes the new entries
    destroying_ = true;
    // Each queue is swapped into its round list before it is walked. A notice that calls destroy()
    // therefore appends to the queue, not to the list being walked, and the next turn of the loop
    // takes the new entry.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        bool progress = false;
        // Components whose object stays; the others go with their object.
        componentRound_.swap(componentDestroyQueue_);
        for (const auto& ref : componentRound_) {
            Component* c = ref.get();
            if (!c || c->noticed_) continue;
            if (c->gameObject_->destroyPending_) {
                componentDestroyQueue_.push_back(ref);  // unless the object is moved out first
                continue;
            }
            destroyNow(*c);
            progress = true;
        }
        componentRound_.clear();

        // Objects under a destroyed ancestor go with it, unless they are moved out first.
        destroyRound_.swap(destroyQueue_);
        for (const auto& ref : destroyRound_) {
            GameObject* o = ref.get();
            if (!o || o->stage_ != GameObject::Stage::Alive) continue;
            if (o->parent_ && o->parent_->destroyPending_) {
                destroyQueue_.push_back(ref);
                continue;
            }
            destroyTree(*o);
            progress = true;
        }
        destroyRound_.clear();
        releaseGone();
        if (!progress) {
            log::error("Objects waiting to be destroyed have no destroyed ancestor");
            break;
        }
    }
    destroying_ = false;
}

void World::destroyTree(GameObject& root) {
    // Objects moved under the tree by its own notices are notified by another pass.
    int arrivals = 0;
    // Walking the tree again repeats no notice, because notifyDestroyed() returns at once for a
    // component that has had its own; a further turn reaches just the newcomers.
    do {
        arrivals = lateArrivals_;
        notifyTree(root);
    } while (arrivals != lateArrivals_);
    bury(root);
    // The dead tree stays in its parent's or scene's list for now. Noting the owner tells
    // releaseGone() which lists to sweep, and hasGoneChildren_ keeps a parent that loses several
    // children from being noted twice.
    if (root.parent_) {
        if (!root.parent_->hasGoneChildren_) {
            root.parent_->hasGoneChildren_ = true;
            goneParents_.emplace_back(root.parent_);
        }
    } else if (root.scene_ &&
               std::find(goneScenes_.begin(), goneScenes_.end(), root.scene_) == goneScenes_.end()) {
        goneScenes_.push_back(root.scene_);
    }
}

// Parents are notified before their children. The stage changes before the first notice, so a
// destroy() or surviveLoads() call made from one of these notices on this object is turned away.
void World::notifyTree(GameObject& o) {
    o.stage_ = GameObject::Stage::Notifying;
    eachComponent(o, [&](Component& c) { notifyDestroyed(c); });
    eachChild(o, [&](GameObject& child) { notifyTree(child); });
}

void World::notifyDestroyed(Component& c) {
    if (c.noticed_) return;
    // Set before the callbacks run, so that a destroy() of the same component from its own
    // onDisable or onDestroy is ignored. A component that never had its onCreate gets no onDestroy
    // either.
    c.noticed_ = true;
    removeFromLists(c);
    if (c.enabledState_) {
        c.enabledState_ = false;
        call(c, "onDisable", [&] { c.onDisable(); });
    }
    if (c.created_) call(c, "onDestroy", [&] { c.onDestroy(); });
    scheduler_.forget(&c);  // after the notices, which may have scheduled more
}

void World::destroyNow(Component& c) {
    notifyDestroyed(c);
    GameObject& o = c.gameObject();
    // Looked up after the notices, since they may have added components and shifted or reallocated
    // the list. The component is moved out before its slot is erased, so its destructor runs when
    // the list is whole again.
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        o.components_.erase(it);
    }
}

// Marks a whole tree as gone without running callbacks or freeing memory. Callers then note the
// owning list and let releaseGone() take the tree out.
void World::bury(GameObject& o) {
    o.stage_ = GameObject::Stage::Gone;
    o.destroyPending_ = true;
    o.markGone();
    o.transform_.markGone();
    for (auto& c : o.components_) {
        if (!c->noticed_) {  // added while the tree was being destroyed: never came alive
            c->noticed_ = true;
            removeFromLists(*c);
            scheduler_.forget(c.get());
        }
        c->markGone();
    }
    for (auto& child : o.children_) bury(*child);
}

void World::takeGone(std::vector<std::unique_ptr<GameObject>>& list) {
    // Survivors slide down in their old order: with A, B and C where B is gone, B moves to the
    // graveyard, C moves to slot 1 and the list shrinks to two.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->stage_ == GameObject::Stage::Gone) {
            graveyard_.push_back(std::move(list[i]));
        } else {
            if (kept != i) list[kept] = std::move(list[i]);
            ++kept;
        }
    }
    list.resize(kept);
}

void World::releaseGone() {
    for (const auto& ref : goneParents_)
        if (GameObject* p = ref.get()) {
            p->hasGoneChildren_ = false;
            takeGone(p->children_);
        }
    for (Scene* s : goneScenes_) takeGone(s->roots_);
    goneParents_.clear();
    goneScenes_.clear();
    // Freed once every list is whole again: destructors see a consistent world.
    graveyard_.clear();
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
        // The copy becomes a root, so the local values of a parented original would put it
        // elsewhere. An original at local x 2 under an unrotated, unscaled parent at x 10 gives a
        // copy at x 12.
        if (original.parent_) {
            root->transform().setPositionAndRotation(original.transform().position(),
                                                     original.transform().rotation());
            root->transform().setLocalScale(original.transform().lossyScale());
        }
    }
    root->transform().markDirty();
    setSceneRecursive(*root, scene);
    // Without a scene the parent belongs to a resource, as in destroy(), so the copy joins it
    // without any notice.
    if (!scene) return root;
    updatePending(*root);
    activateTree(*root);
    return root;
}

void World::activateTree(GameObject& root) {
    root.activeInHierarchy_ = false;
    refreshActive(root, root.parent_ ? root.parent_->activeInHierarchy_ : true);
}

// ---------------------------------------------------------------- lifecycle

void World::componentAttached(Component& c) {
    if (shuttingDown_) return;
    GameObject& o = c.gameObject();
    // On an inactive object nothing runs yet; refreshActive() runs onCreate when the object first
    // becomes active.
    if (!o.activeInHierarchy_ || o.destroyPending_) return;
    if (!c.created_) {
        // Set before the call, so that a callback which switches the object off and on again
        // doesn't cause a second onCreate.
        c.created_ = true;
        call(c, "onCreate", [&] { c.onCreate(); });
    }
    refreshEnabled(c);
}

// Bit n of callbacks_ stands for list n: 0 for onFrame, 1 for onFixedStep, 2 for onLateFrame. With
// callbacks_ at 5 the component stays in lists 0 and 2 and leaves list 1.
void World::callbackUnused(Component& c) {
    for (int phase = 0; phase < 3; ++phase) {
        int& idx = c.listIndex_[phase];
        if ((c.callbacks_ & (1 << phase)) || idx < 0) continue;
        lists_[phase][static_cast<size_t>(idx)] = nullptr;
        listsDirty_[phase] = true;
        idx = -1;
    }
}

void World::activeChanged(GameObject& o) {
    refreshActive(o, o.parent_ ? o.parent_->activeInHierarchy_ : true);
}

void World::enabledChanged(Component& c) {
    refreshEnabled(c);
}

void World::refreshActive(GameObject& o, bool parentActive) {
    // Brings the whole subtree in line with its flags; what a callback changes meanwhile has
    // been brought in line by the call that changed it, so every step reads the flags afresh.
    o.activeInHierarchy_ = o.activeSelf_ && parentActive && o.scene_ && !o.destroyPending_;
    eachComponent(o, [&](Component& c) {
        // An enabled component gets onEnable right after its onCreate, before the next component
        // of the object gets its onCreate. Code in onCreate therefore can't count on later
        // components being created.
        if (o.activeInHierarchy_ && !c.created_ && !c.destroyPending() && !shuttingDown_) {
            c.created_ = true;
            call(c, "onCreate", [&] { c.onCreate(); });
        }
        refreshEnabled(c);
    });
    eachChild(o, [&](GameObject& child) { refreshActive(child, o.activeInHierarchy_); });
}

void World::refreshEnabled(Component& c) {
    GameObject& o = c.gameObject();
    bool want =
        c.enabled_ && o.activeInHierarchy_ && !c.destroyPending() && c.created_ && !shuttingDown_;
    if (want == c.enabledState_) {
        if (want) addToLists(c);  // back after a rescue from a destroyed tree
        return;
    }
    // The state changes before the callback, so a nested call compares against the new state and
    // doesn't repeat the notice.
    c.enabledState_ = want;
    if (want) {
        call(c, "onEnable", [&] { c.onEnable(); });
        // onEnable may have disabled the component again. The nested call has then run onDisable
        // and taken it off the lists, and adding it here would bring a disabled component into the
        // frame.
        if (c.enabledState_) addToLists(c);
    } else {
        removeFromLists(c);
        scheduler_.stopAll(&c);
        call(c, "onDisable", [&] { c.onDisable(); });
    }
}

void World::addToLists(Component& c) {
    if (c.destroyPending()) return;
    // A component that hasn't started waits in pendingStart_ and gets no frame calls; runStarts()
    // calls back here once onStart has run. The index checks here and below keep it from being
    // listed twice.
    if (!c.started_) {
        if (c.startIndex_ < 0) {
            c.startIndex_ = static_cast<int>(pendingStart_.size());
            pendingStart_.push_back(&c);
        }
        return;
    }
    for (int phase = 0; phase < 3; ++phase) {
        if (!(c.callbacks_ & (1 << phase)) || c.listIndex_[phase] >= 0) continue;
        c.listIndex_[phase] = static_cast<int>(lists_[phase].size());
        lists_[phase].push_back(&c);
    }
}

// Slots are nulled rather than erased because a walk over the same list may be running, and
// because the stored indexes of later components must stay right. compactLists() closes the gaps
// in the phase lists, and runStarts() clears the start list.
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

// Must run outside a walk over the phase lists, as it moves entries and rewrites their indexes.
// From A, null, C the result is A, C, and C's index goes from 2 to 1.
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
        // The slot and index are released and started_ is set before onStart, so a component that
        // is disabled and enabled again inside onStart goes to the frame lists instead of starting
        // twice.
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
    // Components added during the pass wait for the next frame; those removed are nulled.
    size_t n = list.size();
    // Indexed because a callback that enables another component can grow the list and reallocate
    // it.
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

// Counts past the nulls that removals leave behind until the next compactLists().
size_t World::liveComponentCount(int phase) const {
    return static_cast<size_t>(std::count_if(lists_[phase].begin(), lists_[phase].end(),
                                             [](Component* c) { return c != nullptr; }));
}

void World::endOfFrame(int64_t frame) {
    currentFrame_ = frame;
    destroyQueued();
    compactLists();

    // Scene operations due now, in the order they were asked for. Operations asked for while
    // these run (by the objects of a scene being loaded) wait for a later frame.
    frameRunning_ = false;
    for (size_t i = 0; i < sceneOps_.size();) {
        if (sceneOps_[i].dueFrame > frame) {
            ++i;
            continue;
        }
        // The operation is taken out before it runs, since callbacks may append to sceneOps_ and
        // reallocate it. The index stays put because the next operation slides into this slot.
        SceneOp op = std::move(sceneOps_[i]);
        sceneOps_.erase(sceneOps_.begin() + static_cast<long>(i));
        if (op.kind == SceneOp::Load) {
            runLoad(op);
        } else {
            // Looked up by handle because an earlier operation may have unloaded the scene
            // already; then nothing is found and the operation still completes. The break is
            // needed because runUnload() erases from scenes_ and invalidates this loop's iterator.
            for (auto& s : scenes_)
                if (s->handle() == op.scene) {
                    runUnload(*s);
                    break;
                }
        }
        // Also reached when a load found no resource, so completion doesn't mean that the scene
        // exists.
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

// The entry is emptied instead of erased, so a listener can remove itself or another while
// runLoad() goes through the list; runLoad() sweeps the empty entries afterwards.
void World::removeSceneLoadedListener(int id) {
    for (auto& [lid, fn] : sceneLoaded_)
        if (lid == id) fn = nullptr;
}

std::shared_ptr<AsyncOperation> World::newOperation() {
    // A screen opened in play (the result at the finish) asks for one: from the block pool,
    // it allocates nothing once one has come and gone.
    return std::allocate_shared<AsyncOperation>(block_pool::Allocator<AsyncOperation>());
}

std::shared_ptr<AsyncOperation> World::loadScene(std::string_view name, LoadMode mode) {
    auto op = newOperation();
    sceneOps_.push_back({SceneOp::Load, std::string(name), mode, 0, syncDueFrame(), op});
    return op;
}

std::shared_ptr<AsyncOperation> World::loadSceneAsync(std::string_view name, LoadMode mode) {
    auto op = newOperation();
    sceneOps_.push_back({SceneOp::Load, std::string(name), mode, 0, syncDueFrame() + 1, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::unloadSceneAsync(Scene& scene) {
    auto op = newOperation();
    sceneOps_.push_back({SceneOp::Unload, scene.name(), LoadMode::Additive, scene.handle(),
                         syncDueFrame() + 1, op});
    return op;
}

void World::cancelLoads(std::string_view name) {
    for (size_t i = 0; i < sceneOps_.size();) {
        SceneOp& op = sceneOps_[i];
        if (op.kind != SceneOp::Load || op.name != name) {
            ++i;
            continue;
        }
        std::shared_ptr<AsyncOperation> dropped = std::move(op.op);
        sceneOps_.erase(sceneOps_.begin() + static_cast<long>(i));
        if (dropped) dropped->complete();
    }
}

// Asked for during frame 10, loadScene() is due at the end of frame 10 and the async calls at the
// end of 11. With the count at 10 between frames, they are due at 11 and 12.
int64_t World::syncDueFrame() const {
    // During a frame: its own end; between frames: the end of the next one.
    return frameRunning_ ? time_.frameCount() : time_.frameCount() + 1;
}

void World::runLoad(const SceneOp& op) {
    const GameObject* templ = resources_.loadScene(op.name);
    // Checked before anything is unloaded, so a Single load of an unknown name leaves the present
    // scenes in place.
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
    std::vector<Ref<GameObject>> roots;
    for (auto& r : holder->children_) {
        r->parent_ = nullptr;
        roots.emplace_back(r.get());
        scene.roots_.push_back(std::move(r));
    }
    // The whole scene is joined up before the first root is activated, so its callbacks find the
    // other roots in place. Those callbacks may also destroy later roots, hence the Refs and the
    // test in the next loop.
    for (const auto& r : roots) {
        setSceneRecursive(*r, &scene);
        r->transform().markDirty();
    }
    for (const auto& r : roots)
        if (r && !r->destroyPending_) activateTree(*r);
    // The function is copied because a listener may grow the list or empty its own entry while it
    // runs. The size is read again on each turn, so a listener added meanwhile hears of this load
    // too.
    for (size_t i = 0; i < sceneLoaded_.size(); ++i)
        if (auto fn = sceneLoaded_[i].second) fn(scene, op.mode);
    std::erase_if(sceneLoaded_, [](const auto& l) { return !l.second; });
}

void World::runUnload(Scene& scene) {
    scene.loaded_ = false;  // nothing made in it from now on comes alive
    // Every root, the last first. Roots made meanwhile never came alive: one more pass
    // takes them without running any callback.
    constexpr int kPasses = 8;
    for (int pass = 0; pass < kPasses && !scene.roots_.empty(); ++pass) {
        for (size_t i = scene.roots_.size(); i-- > 0;) destroy(scene.roots_[i].get());
        destroyQueued();
    }
    if (!scene.roots_.empty()) {
        log::error("Objects kept being made while '{}' unloaded; they go without notices",
                   scene.name());
        for (auto& r : scene.roots_) bury(*r);
        goneScenes_.push_back(&scene);
        releaseGone();
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    // Holds the scene until the function returns: it has left scenes_ by the time it is freed, and
    // the comparison with active_ below still has a live object. The caller's reference is dead
    // afterwards.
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

// The snapshot keeps components that were enabled when the notice began, and the flag is tested
// again right before the call, so one disabled by an earlier onPause is passed over.
void World::notifyPause(bool paused) {
    // Taken first: a notice may create or destroy objects, or disable later ones.
    for (auto& c : liveComponents(true))
        if (c && c->enabledState_) call(*c, "onPause", [&] { c->onPause(paused); });
}

void World::shutdown() {
    if (shuttingDown_) return;
    for (auto& c : liveComponents(false))
        if (c) call(*c, "onQuit", [&] { c->onQuit(); });
    // Set after the onQuit round, so objects made there still come alive and get their destroy
    // notices below. From here on onCreate and onEnable are held back, and a second shutdown(), as
    // from the destructor, returns at once.
    shuttingDown_ = true;
    // Nothing comes alive from here on, so a second pass runs no callbacks.
    for (int pass = 0; pass < 4 && (!scenes_.empty() || !survive_->roots_.empty()); ++pass) {
        while (!scenes_.empty()) runUnload(*scenes_.front());
        // Surviving objects go after the ordinary scenes, so they still exist while the notices of
        // scene objects run.
        for (size_t i = survive_->roots_.size(); i-- > 0;) destroy(survive_->roots_[i].get());
        destroyQueued();
    }
    // What the passes above left over is buried without notices, so releaseGone() can free it
    // before the scenes themselves go.
    for (auto& scene : scenes_) {
        for (auto& r : scene->roots_) bury(*r);
        goneScenes_.push_back(scene.get());
    }
    for (auto& r : survive_->roots_) bury(*r);
    goneScenes_.push_back(survive_.get());
    releaseGone();
    scenes_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    sceneOps_.clear();
    active_ = nullptr;
}

}  // namespace engine
