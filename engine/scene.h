#pragma once
// Scenes: named groups of root objects, loaded from the resources "Scenes/<name>".

#include "engine/game_object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class LoadMode { Single, Additive };

class Scene {
public:
    Scene(World& world, std::string name, int handle)
        : world_(world), name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    World& world() const { return world_; }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// Room for this many roots, for roots that come in play.
    void reserveRoots(size_t n) { roots_.reserve(n); }
    /// Root object by name, then "/"-separated names below it.
    GameObject* find(std::string_view path) const;

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    World& world_;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Progress of a scene load or unload that completes in a later frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    /// Called when the operation completes (at once when it already has).
    void onCompleted(std::function<void()> fn);

private:
    friend class World;
    void complete();
    bool done_ = false;
    std::vector<std::function<void()>> callbacks_;
};

}  // namespace engine
