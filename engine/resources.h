#pragma once
// Resources are addressed by path without extension ("Levels/Level3" is
// content/Levels/Level3.json). A JSON resource is a tree of objects with components and field
// values; it is loaded once into a template that never receives callbacks and is copied into
// scenes. A path that would leave the content folder is refused and logged.

#include "engine/audio.h"
#include "engine/fields.h"
#include "engine/game_object.h"
#include "engine/json_tree.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path contentRoot);
    ~Resources();

    const std::filesystem::path& root() const { return root_; }

    /// True for a relative path of plain names ("Skins/Bulldog"); false for anything that
    /// could reach outside the content folder (absolute, "..", backslashes, drive letters).
    static bool isSafePath(std::string_view path);
    /// The file behind a resource path, or nothing when the path is refused (logged) or
    /// no such file exists.
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                std::string_view extension) const;
    bool exists(std::string_view path, std::string_view extension = ".json") const;

    /// The object tree of a resource; null when it does not exist or cannot be read.
    const GameObject* loadObject(std::string_view path);
    /// A scene resource "Scenes/<name>": a holder object whose children are the scene's roots.
    const GameObject* loadScene(std::string_view name);
    /// The first component T on the root of a resource (T = GameObject gives the root).
    template <class T>
    T* load(std::string_view path);
    /// A sound clip "Sounds/<name>" (a WAV file); null when missing or unreadable.
    const AudioClip* loadClip(std::string_view path);
    /// Resource paths of the files with `extension` directly in `folder` ("Sounds" gives
    /// "Sounds/gem", ...), in name order; none when the folder is refused or missing.
    std::vector<std::string> list(std::string_view folder, std::string_view extension) const;
    /// Raw text of a file inside the content folder.
    std::optional<std::string> readText(std::string_view path, std::string_view extension) const;
    /// Whether a JSON resource is there and parses (a problem is logged as loading logs it),
    /// without building it yet: its load later builds from what was parsed now.
    bool parses(std::string_view path);

    /// Builds an object tree from JSON (one object, or {"roots": [...]} for a holder of
    /// several). Problems are logged with `context` and the affected values keep defaults.
    std::unique_ptr<GameObject> buildTree(const JsonNode& j, std::string_view context);
    std::unique_ptr<GameObject> buildTree(const nlohmann::json& j, std::string_view context);

    /// Forgets every loaded resource, so that the next load reads the files again. What was
    /// handed out before stays valid until the Resources go (game code keeps pointers into
    /// templates, such as the GameConst asset and the shop's skin list).
    void clear();

private:
    struct Pending;
    struct Resolved {
        std::filesystem::path file;  // with no link left in it; empty when missing
        bool outside = false;        // a link on the way leads out of the content folder
    };
    /// Where `path` (plain names below the content folder) leads.
    Resolved resolve(std::string_view path) const;
    /// The parsed text of a JSON resource; nothing when it is missing or does not parse
    /// (logged).
    std::unique_ptr<JsonTree> parse(std::string_view path) const;
    std::unique_ptr<GameObject> buildObject(const JsonNode& j, std::string_view context,
                                            std::vector<Pending>& pending, int depth);

    std::filesystem::path root_;
    // Found on first use, once: the root does not move while the game runs.
    mutable std::filesystem::path canonicalRoot_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> trees_;
    // Parsed by parses() and not yet built.
    std::map<std::string, std::unique_ptr<JsonTree>, std::less<>> parsed_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> loading_;
    // Cleared resources, kept alive for whoever still points into them.
    std::vector<std::unique_ptr<GameObject>> retiredTrees_;
    std::vector<std::unique_ptr<AudioClip>> retiredClips_;
};

template <class T>
T* Resources::load(std::string_view path) {
    const GameObject* root = loadObject(path);
    if (!root) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return const_cast<GameObject*>(root);
    else
        return root->getComponent<T>();
}

Resources& currentResources();

template <class T>
T* AssetRef<T>::get() const {
    return path_.empty() ? nullptr : currentResources().template load<T>(path_);
}

}  // namespace engine
