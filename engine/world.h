#pragma once
// The live object world: loaded scenes, the objects that survive scene loads, component
// lifecycles, deferred destruction, copies of object trees and scene loading.

#include "engine/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;
class Scheduler;
class Time;

class World {
public:
    World(const Time& time, Scheduler& scheduler, Resources& resources);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    /// A new live object: a root of the active scene, or a child of `parent`. Made under an
    /// object that is being destroyed, or in a scene that is unloading, it never comes alive
    /// and goes with them.
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    /// Destroys at the end of the frame; children go with their parent.
    ///
    /// Callbacks may change the hierarchy meanwhile. An object goes with the tree it is in
    /// when that tree's destruction notices reach it: moved out before that (a pool taking
    /// its members back), it is fully alive again; moved into a tree being destroyed, it is
    /// notified and destroyed with it. Once its own notices have begun it can no longer
    /// move, and nothing can move under an object whose tree is gone.
    void destroy(GameObject* object);
    void destroy(Component* component);
    /// Copies a whole object tree. References inside the copied tree point to the copies.
    /// With a parent the copy keeps the original's local values under it; without one it
    /// becomes a root of the active scene at the original's world place.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    /// Keeps the object's root alive across scene loads.
    void surviveLoads(GameObject* object);

    /// First live object with a component of type T in the loaded scenes (then among the
    /// objects that survive loads), skipping inactive ones unless asked.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Scenes.
    Scene& createScene(std::string name);
    /// Loads "Scenes/<name>"; completes at the end of this frame.
    std::shared_ptr<AsyncOperation> loadScene(std::string_view name,
                                              LoadMode mode = LoadMode::Single);
    /// As loadScene, but completes at the end of the next frame.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name,
                                                   LoadMode mode = LoadMode::Single);
    /// Unloads a loaded scene at the end of the next frame.
    std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene& scene);
    /// Drops the loads of "Scenes/<name>" asked for and not carried out yet: their
    /// operations complete with nothing loaded.
    void cancelLoads(std::string_view name);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& sceneAt(int index) const { return *scenes_.at(static_cast<size_t>(index)); }
    Scene* findScene(std::string_view name) const;
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene& scene);
    Scene& surviveScene() { return *survive_; }
    /// Called after every scene load; returns an id for removal.
    int addSceneLoadedListener(std::function<void(Scene&, LoadMode)> fn);
    void removeSceneLoadedListener(int id);

    // Frame phases, called by the engine in this order.
    void beginFrame() { frameRunning_ = true; }
    void runStarts();
    void runFixedStep();
    void runFrame();
    void runLateFrame();
    /// Destroys what was marked and carries out due scene operations.
    void endOfFrame(int64_t frame);

    void notifyPause(bool paused);
    /// Quit notices, then every object is destroyed.
    void shutdown();

    /// Objects of a tree being copied or loaded are created here without lifecycle.
    void activateTree(GameObject& root);

    // Used by objects and components.
    void componentAttached(Component& c);
    /// The component turned out not to override one of the per-frame callbacks.
    void callbackUnused(Component& c);
    void activeChanged(GameObject& o);
    void enabledChanged(Component& c);
    void reparented(GameObject& o, Scene* newScene);
    void adopted(GameObject& o, Scene& scene);

    size_t liveComponentCount(int phase) const;

private:
    struct SceneOp {
        enum Kind { Load, Unload } kind;
        std::string name;
        LoadMode mode;
        int scene;
        int64_t dueFrame;
        std::shared_ptr<AsyncOperation> op;
    };

    // Walks that run user code go over a snapshot of the list and skip what left it meanwhile.
    template <class Fn>
    void eachComponent(GameObject& o, Fn&& fn);
    template <class Fn>
    void eachChild(GameObject& o, Fn&& fn);

    void refreshActive(GameObject& o, bool parentActive);
    void refreshEnabled(Component& c);
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    void compactLists();
    /// Whether `o` would be destroyed with what it hangs from.
    static bool inheritsDestroy(const GameObject& o);
    void markPending(GameObject& o);
    void clearPending(GameObject& o);
    void updatePending(GameObject& o);
    /// Destroys what was asked for, including what the notices ask for meanwhile.
    void destroyQueued();
    void destroyTree(GameObject& root);
    void notifyTree(GameObject& o);
    void notifyDestroyed(Component& c);
    void destroyNow(Component& c);
    /// Past every notice: dead to references, and freed by releaseGone().
    void bury(GameObject& o);
    void takeGone(std::vector<std::unique_ptr<GameObject>>& list);
    void releaseGone();
    /// Every component of the live scenes that is enabled (or, else, created).
    std::vector<Ref<Component>> liveComponents(bool enabledOnly) const;
    static std::shared_ptr<AsyncOperation> newOperation();
    void runLoad(const SceneOp& op);
    void runUnload(Scene& scene);
    void setSceneRecursive(GameObject& o, Scene* scene);
    Scene* ensureActiveScene();
    template <class Fn>
    void forEachLiveScene(Fn&& fn) const;

    const Time& time_;
    Scheduler& scheduler_;
    Resources& resources_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survive_;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    int64_t currentFrame_ = 0;

    std::vector<Component*> lists_[3];
    bool listsDirty_[3] = {false, false, false};
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Component>> componentScratch_;
    std::vector<Ref<GameObject>> objectScratch_;

    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> destroyRound_;
    std::vector<Ref<Component>> componentRound_;
    std::vector<Ref<GameObject>> goneParents_;
    std::vector<Scene*> goneScenes_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    bool destroying_ = false;
    int lateArrivals_ = 0;  // objects that came under a tree while it was being destroyed

    std::vector<SceneOp> sceneOps_;
    std::vector<std::pair<int, std::function<void(Scene&, LoadMode)>>> sceneLoaded_;
    int nextListenerId_ = 1;
    bool shuttingDown_ = false;
    bool frameRunning_ = false;

    /// The frame whose end a synchronous operation asked for now waits for.
    int64_t syncDueFrame() const;
};

template <class Fn>
void World::forEachLiveScene(Fn&& fn) const {
    for (const auto& s : scenes_)
        if (s->isLoaded()) fn(*s);
    fn(*survive_);
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachLiveScene([&](const Scene& s) {
        for (const auto& root : s.roots()) {
            if (found) return;
            root->walk(
                [&](GameObject& o) {
                    if (found || o.destroyPending()) return false;
                    if (!includeInactive && !o.activeSelf()) return false;
                    found = o.getComponent<T>();
                    return !found;
                },
                true);
        }
    });
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachLiveScene([&](const Scene& s) {
        for (const auto& root : s.roots())
            root->walk(
                [&](GameObject& o) {
                    if (o.destroyPending()) return false;
                    if (!includeInactive && !o.activeSelf()) return false;
                    o.getComponents<T>(out);
                    return true;
                },
                true);
    });
    return out;
}

}  // namespace engine
