/*
 * Turns resource paths into files below a content root, and JSON text into GameObject trees that
 * are cached by path. A load runs from loadObject through parse, readText, locate and resolve to
 * the text, then through buildTree and buildObject to the tree. Building takes two passes:
 * buildObject makes the objects and components and queues the JSON of each component, and
 * buildTree reads the queued fields once the whole tree stands, because a field may name an object
 * that comes later. A prefab leads back into loadObject, with loading_ holding the paths now being
 * built. Callers get raw pointers while the caches keep ownership, and clear() retires what they
 * hold instead of destroying it.
 */
#include "engine/resources.h"

#include "engine/copy_fields.h"
#include "engine/engine.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/outside_file.h"
#include "engine/safe_json.h"
#include "engine/type_registry.h"
#include "engine/wav.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace engine {

using nlohmann::json;

namespace {
// Bounds that keep the recursive builder, copier and destroyer far from the end of the stack.
constexpr int kMaxTreeDepth = 64;
constexpr size_t kMaxPrefabNesting = 16;

// Levels of objects in a tree, the root counted; trees here are at most kMaxTreeDepth deep.
int heightOf(const GameObject& o) {
    // A leaf leaves this at 0 and so has height 1; a root with a child and a grandchild has height
    // 3.
    int below = 0;
    for (const auto& c : o.children()) below = std::max(below, heightOf(*c));
    return below + 1;
}

// Finds objects of a tree by path as Transform::find does (first child of each name), with
// the children of an object that has many indexed by name on first use: a level names
// thousands of objects below a root of thousands of children.
class TreeIndex {
public:
    explicit TreeIndex(GameObject& root) : root_(root) {}

    // An empty path gives the root itself. Empty parts and "." are skipped, so "A//./B" finds the
    // same object as "A/B". There is no step upwards: ".." is looked up as a name like any other.
    GameObject* find(std::string_view path) {
        GameObject* o = &root_;
        while (!path.empty()) {
            size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            o = child(*o, part);
            if (!o) return nullptr;
        }
        return o;
    }

private:
    GameObject* child(GameObject& o, std::string_view name) {
        // Most objects have a handful of children: looking through them beats indexing them.
        constexpr size_t kFewChildren = 8;
        if (o.children().size() <= kFewChildren) {
            for (const auto& c : o.children())
                if (c->name() == name) return c.get();
            return nullptr;
        }
        // The inner try_emplace keeps the first child of each name, which is what the plain search
        // above finds too. The keys are views of the children's names, so a child that is renamed
        // or removed after this point would make the index wrong.
        auto [it, made] = index_.try_emplace(&o);
        if (made)
            for (const auto& c : o.children()) it->second.try_emplace(c->name(), c.get());
        auto found = it->second.find(name);
        return found == it->second.end() ? nullptr : found->second;
    }

    GameObject& root_;
    std::unordered_map<const GameObject*, std::unordered_map<std::string_view, GameObject*>> index_;
};

}  // namespace

// A component that is attached but whose fields are still unread. It owns nothing: the component
// belongs to the object tree and the fields to the parsed JSON, so both must outlive the list.
struct Resources::Pending {
    Component* component;
    const JsonNode* fields;
    // Where the fields come from, for messages: views into the parsed text, the object's name
    // and the component's type.
    std::string_view object;
    std::string_view type;
};

Resources& currentResources() {
    return Engine::current().resources();
}

Resources::Resources(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}
Resources::~Resources() = default;

// Judges the text alone and does not touch the disk: "Skins/Bulldog" passes, while "a//b",
// "a/../b" and "/a" fail. Links on the disk are the business of resolve().
bool Resources::isSafePath(std::string_view path) {
    if (path.empty() || path.size() > 512) return false;
    if (path.front() == '/' || path.back() == '/') return false;
    for (char c : path) {
        // Where char is signed, the bytes of a non-ASCII UTF-8 name are negative and would count
        // as control characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '\\' || c == ':' || u == 0x7f) return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Expects a path that isSafePath accepted. There are three outcomes: a path without links, an
// empty path when something is missing or cannot be examined, or `outside` when a link leads out
// of the root.
Resources::Resolved Resources::resolve(std::string_view path) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The root must have its own links resolved, since the walk compares against it to notice when
    // it would step out. On an error the path stays empty and the next call tries again.
    if (canonicalRoot_.empty()) canonicalRoot_ = fs::weakly_canonical(root_, ec);
    // The path is walked one name at a time and each link is read, never followed by the
    // system: what lies outside the content folder is neither listed nor even examined.
    std::deque<std::string> todo;
    for (const auto& part : fs::path(path)) todo.push_back(part.string());
    fs::path at = canonicalRoot_;
    int links = 0;
    while (!todo.empty()) {
        std::string part = std::move(todo.front());
        todo.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // The walk starts at the root and moves one name at a time, so being exactly at the
            // root is the one place from which ".." would leave. From Levels, a link to
            // "../Sounds" is fine: it goes up to the root and down again.
            if (at == canonicalRoot_) return {{}, true};
            at = at.parent_path();
            continue;
        }
        fs::path next = at / part;
        auto status = fs::symlink_status(next, ec);
        if (ec || status.type() == fs::file_type::not_found) return {};
        if (status.type() != fs::file_type::symlink) {
            at = std::move(next);
            continue;
        }
        // Bounds links that point at each other: the 41st link met on one walk ends it as if the
        // file were missing.
        constexpr int kMaxLinks = 40;
        fs::path target = fs::read_symlink(next, ec);
        if (ec || ++links > kMaxLinks) return {};
        fs::path rest = target;
        // An absolute target counts only if it lies below the root, and the walk then starts again
        // from there. With a root of /game/content, a target /game/content/Skins gives "Skins",
        // while /game/other gives "../other" and is refused. A relative target goes on from `at`,
        // which is still the folder that holds the link.
        if (target.is_absolute()) {
            rest = target.lexically_normal().lexically_relative(canonicalRoot_);
            if (rest.empty() || *rest.begin() == "..") return {{}, true};
            at = canonicalRoot_;
        }
        // The target's names go in front of those still to be walked. For "Link/gem.wav" with Link
        // pointing to "Sounds/New", the list becomes Sounds, New, gem.wav. The names of the target
        // are thus checked for links and ".." like the rest.
        std::vector<std::string> parts;
        for (const auto& p : rest) parts.push_back(p.string());
        todo.insert(todo.begin(), parts.begin(), parts.end());
    }
    return {at, false};
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::string_view extension) const {
    if (!isSafePath(path)) {
        log::error("Resource path '{}' is refused: it would leave the content folder", path);
        return std::nullopt;
    }
    Resolved found = resolve(std::string(path) + std::string(extension));
    if (found.outside) {
        log::error("Resource path '{}' is refused: it leads outside the content folder", path);
        return std::nullopt;
    }
    std::error_code ec;
    // A folder is not accepted, and a missing file is not logged here, so that callers can probe
    // for files quietly.
    if (found.file.empty() || !std::filesystem::is_regular_file(found.file, ec))
        return std::nullopt;
    return found.file;
}

bool Resources::exists(std::string_view path, std::string_view extension) const {
    // The check comes first so that a malformed path is answered with false and no log line, where
    // locate() would log an error. A link that leads out is still logged.
    return isSafePath(path) && locate(path, extension).has_value();
}

std::vector<std::string> Resources::list(std::string_view folder,
                                         std::string_view extension) const {
    std::vector<std::string> paths;
    if (!isSafePath(folder)) {
        log::error("Resource folder '{}' is refused: it would leave the content folder", folder);
        return paths;
    }
    Resolved found = resolve(folder);
    if (found.outside) {
        log::error("Resource folder '{}' is refused: it leads outside the content folder", folder);
        return paths;
    }
    if (found.file.empty()) return paths;
    std::error_code ec;
    // If the folder cannot be opened, or is a plain file, the error code makes this an end
    // iterator and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(found.file, ec)) {
        const std::filesystem::path& file = entry.path();
        if (file.extension() != extension) continue;
        // The path is built from the folder as the caller wrote it, not from the resolved one, so
        // each result can be passed on to a load. The extension includes its dot, and only the
        // last one is dropped: "a.b.wav" gives "a.b".
        std::string path = std::string(folder) + "/" + file.stem().string();
        // Only what loading would accept (a link out of the folder is not).
        if (isSafePath(path) && locate(path, extension)) paths.push_back(std::move(path));
    }
    // Directory iteration has no specified order; sorting makes the result the same from run to
    // run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<std::string> Resources::readText(std::string_view path,
                                               std::string_view extension) const {
    auto file = locate(path, extension);
    if (!file) return std::nullopt;
    OutsideFile read = readOutsideFile(*file);
    if (!read.text) log::error("Resource '{}' {}; it is not read", path, read.problem);
    return std::move(read.text);
}

std::unique_ptr<JsonTree> Resources::parse(std::string_view path) const {
    auto text = readText(path, ".json");
    if (!text) return nullptr;
    std::string problem;
    auto j = safe_json::parseTree(*text, problem);
    if (!j) log::error("Resource '{}' {}", path, problem);
    return j;
}

// A tree that was already loaded answers at once, and a null entry there means its load failed. A
// failed parse is not remembered, so asking again reads the file and logs again.
bool Resources::parses(std::string_view path) {
    if (auto it = trees_.find(path); it != trees_.end()) return it->second != nullptr;
    if (parsed_.count(path)) return true;
    auto j = parse(path);
    if (!j) return false;
    parsed_.emplace(std::string(path), std::move(j));
    return true;
}

// A failed load is cached too, as null: until clear() the file is not looked for again. The two
// refusals below return before anything is stored, because they depend on which resources are
// being built at the moment and not on this resource.
const GameObject* Resources::loadObject(std::string_view path) {
    if (auto it = trees_.find(path); it != trees_.end()) return it->second.get();
    if (loading_.count(path)) {
        log::error("Resource '{}' contains itself", path);
        return nullptr;
    }
    // With 16 resources under construction, each inside the one before, the next is refused.
    if (loading_.size() >= kMaxPrefabNesting) {
        log::error("Resource '{}' is refused: prefabs nest deeper than {} resources", path,
                   kMaxPrefabNesting);
        return nullptr;
    }
    std::unique_ptr<GameObject> tree;
    std::unique_ptr<JsonTree> j;
    if (auto it = parsed_.find(path); it != parsed_.end()) {
        // Parsed text serves one build and is then dropped. It stays in `j` until buildTree
        // returns, since the pending entries point into it.
        j = std::move(it->second);
        parsed_.erase(it);
    } else {
        j = parse(path);
    }
    if (j) {
        // The path is listed only while its tree is being built. That is how a prefab that leads
        // back to this resource, directly or through others, is noticed instead of recursing.
        loading_.emplace(path);
        tree = buildTree(j->root(), path);
        loading_.erase(std::string(path));
    }
    const GameObject* raw = tree.get();
    trees_.emplace(std::string(path), std::move(tree));
    return raw;
}

const GameObject* Resources::loadScene(std::string_view name) {
    std::string path = "Scenes/" + std::string(name);
    if (auto it = trees_.find(path); it != trees_.end()) return it->second.get();
    const GameObject* tree = loadObject(path);
    if (!tree || tree->name() == "(roots)") return tree;
    // A scene written as a single object has that object as its only root. The tree was
    // loaded just now and handed to no one, so it moves under the holder uncopied.
    auto holder = std::make_unique<GameObject>("(roots)");
    // loadObject returned a tree, so the entry exists. The cached object keeps its address and
    // becomes a child of the holder, which takes its place in the cache; later calls find the
    // holder.
    auto loaded = trees_.find(path);
    holder->addChild(std::move(loaded->second));
    loaded->second = std::move(holder);
    return loaded->second.get();
}

std::unique_ptr<GameObject> Resources::buildTree(const json& j, std::string_view context) {
    // The converted tree is a temporary that lives until the end of this statement, which covers
    // the whole build.
    return buildTree(JsonTree::fromJson(j)->root(), context);
}

// A "roots" list always gives a holder, even when it is not a list or some of its objects fail; a
// single object that fails gives null.
std::unique_ptr<GameObject> Resources::buildTree(const JsonNode& j, std::string_view context) {
    std::vector<Pending> pending;
    std::unique_ptr<GameObject> root;
    if (const JsonNode* roots = j.find("roots")) {
        root = std::make_unique<GameObject>("(roots)");
        if (!roots->isArray()) {
            log::error("{}: 'roots' must be a list of objects", context);
        } else {
            for (const JsonNode& r : *roots)
                if (auto o = buildObject(r, context, pending, 0)) root->addChild(std::move(o));
        }
    } else {
        root = buildObject(j, context, pending, 0);
        if (!root) return nullptr;
    }
    // Names do not change while the fields are read, so the index stays true.
    auto index = std::make_shared<TreeIndex>(*root);
    PathResolver resolve = [index](std::string_view path) { return index->find(path); };
    // Entries run in the order they were queued: an object's own components, then its "set"
    // overrides, then its children. When "set" names a component that was listed on the same
    // object, its values are therefore read last and win.
    for (auto& p : pending) {
        JsonFieldReader reader(*p.fields, resolve,
                               fmt::format("{} '{}' {}", context, p.object, p.type));
        p.component->visitFields(reader);
        // buildObject has already dealt with these two keys, so they are not reported as unknown.
        reader.reportUnknown({"type", "enabled"});
    }
    return root;
}

// Null means the object is left out together with everything below it. Lesser problems are logged
// and the object is kept. The root has depth 0, so depths 0 to 63 make up the 64 levels allowed.
std::unique_ptr<GameObject> Resources::buildObject(const JsonNode& j, std::string_view context,
                                                   std::vector<Pending>& pending, int depth) {
    if (!j.isObject()) {
        log::error("{}: an object must be a JSON object", context);
        return nullptr;
    }
    if (depth >= kMaxTreeDepth) {
        log::error("{}: objects nest deeper than {} levels; the deeper ones are left out", context,
                   kMaxTreeDepth);
        return nullptr;
    }
    std::unique_ptr<GameObject> o;
    std::string name = "GameObject";
    bool named = safe_json::readMember(j, "name", name, context);
    std::string here = fmt::format("{} '{}'", context, name);
    // `name` is gone when this call returns, but the pending entry is read later, so it needs a
    // view into the parsed text or a literal.
    std::string_view nameInText = named ? j.find("name")->string() : "GameObject";

    if (const JsonNode* it = j.find("prefab")) {
        std::string prefab;
        if (!safe_json::read(*it, prefab)) {
            log::error("{}: 'prefab' must name a resource", here);
            return nullptr;
        }
        const GameObject* templ = loadObject(prefab);
        if (!templ) {
            log::error("{}: prefab '{}' is missing", here, prefab);
            return nullptr;
        }
        // Prefabs inside prefabs must not add up beyond the bound either.
        if (depth + heightOf(*templ) > kMaxTreeDepth) {
            log::error("{}: prefab '{}' would make objects nest deeper than {} levels", here,
                       prefab, kMaxTreeDepth);
            return nullptr;
        }
        RemapTable table;
        // The template stays in the cache as it was; the changes below go to the copy. Without a
        // "name" in the JSON the copy is not renamed.
        o = copyTree(*templ, table);
        if (named) o->setName(name);
    } else {
        o = std::make_unique<GameObject>(name);
    }

    // A key that is read below must also be listed here, or it is reported as ignored although it
    // took effect.
    static constexpr std::string_view kKeys[] = {"name",     "layer", "active",     "position",
                                                 "rotation", "scale", "components", "children",
                                                 "prefab",   "set"};
    for (const JsonNode& member : j)
        if (std::find(std::begin(kKeys), std::end(kKeys), member.key()) == std::end(kKeys))
            log::warn("{}: unknown key '{}' is ignored", here, member.key());

    Transform& t = o->transform();
    JsonFieldReader leaves(j, nullptr, here);
    auto readLeaf = [&](const char* key, auto& target) { leaves.field(key, target); };
    // These start from the object's present values, which for a prefab come from its template,
    // because all of them are written back below whether or not the JSON had the key.
    int layer = o->layer();
    bool active = o->activeSelf();
    Vec3 position = t.localPosition(), scale = t.localScale();
    Quat rotation = t.localRotation();
    readLeaf("layer", layer);
    if (layer < 0 || layer > 31) {
        log::warn("{}: 'layer' {} is not a layer from 0 to 31; it keeps {}", here, layer,
                  o->layer());
        layer = o->layer();
    }
    readLeaf("active", active);
    readLeaf("position", position);
    readLeaf("rotation", rotation);
    readLeaf("scale", scale);
    o->setLayer(layer);
    o->setActive(active);
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
    t.setLocalScale(scale);

    if (const JsonNode* it = j.find("components")) {
        if (!it->isArray()) {
            log::error("{}: 'components' must be a list", here);
        } else {
            for (const JsonNode& cj : *it) {
                std::string type;
                const JsonNode* typeName = cj.find("type");
                if (!typeName || !safe_json::read(*typeName, type)) {
                    log::error("{}: a component needs a \"type\"", here);
                    continue;
                }
                auto c = TypeRegistry::instance().create(type);
                if (!c) {
                    log::error("{}: component type '{}' does not exist", here, type);
                    continue;
                }
                if (bool enabled = true; safe_json::readMember(cj, "enabled", enabled, here))
                    c->setEnabled(enabled);
                // The object takes ownership and the raw pointer is kept for the second pass.
                Component* raw = o->attach(std::move(c));
                pending.push_back({raw, &cj, nameInText, typeName->string()});
            }
        }
    }
    if (const JsonNode* it = j.find("set")) {
        // Field overrides of a prefab's components, by type name.
        if (!it->isObject()) {
            log::error("{}: 'set' must map component types to fields", here);
        } else {
            for (const JsonNode& fields : *it) {
                std::string_view type = fields.key();
                Component* target = nullptr;
                // Only components on this object are searched, not those of its children, and the
                // first of the type is taken. Components added by "components" above can be found
                // as well.
                for (auto& c : o->components())
                    if (c->typeName() == type) {
                        target = c.get();
                        break;
                    }
                if (!target || !fields.isObject()) {
                    log::error("{}: 'set' names '{}', which it has not", here, type);
                    continue;
                }
                pending.push_back({target, &fields, nameInText, type});
            }
        }
    }
    if (const JsonNode* it = j.find("children")) {
        if (!it->isArray()) {
            log::error("{}: 'children' must be a list", here);
        } else {
            // Children listed here are added after those a prefab brought along. One that fails is
            // dropped and its siblings still load.
            for (const JsonNode& cj : *it)
                if (auto child = buildObject(cj, context, pending, depth + 1))
                    o->addChild(std::move(child));
        }
    }
    return o;
}

// The clip records the file's path, length, sample rate and channel count; no sound samples are
// read into it here.
const AudioClip* Resources::loadClip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClip> clip;
    if (auto file = locate(path, ".wav")) {
        WavInfo info;
        if (readWavInfo(*file, info)) {
            clip = std::make_unique<AudioClip>();
            clip->name = std::string(path);
            clip->file = *file;
            clip->seconds = info.seconds;
            clip->sampleRate = info.sampleRate;
            clip->channels = info.channels;
        } else {
            log::error("Sound '{}' is not a readable WAV file", path);
        }
    }
    // Only clips that loaded are kept: a missing one is looked for again next time.
    if (!clip) return nullptr;
    const AudioClip* raw = clip.get();
    clips_.emplace(std::string(path), std::move(clip));
    return raw;
}

// Null trees, left by failed loads, are simply dropped, so those files are tried again. Parsed but
// unbuilt JSON can be destroyed, as no pointer to it was handed out. The retired lists grow with
// each call and are freed with the Resources.
void Resources::clear() {
    for (auto& [path, tree] : trees_)
        if (tree) retiredTrees_.push_back(std::move(tree));
    for (auto& [path, clip] : clips_) retiredClips_.push_back(std::move(clip));
    trees_.clear();
    clips_.clear();
    parsed_.clear();
}

}  // namespace engine
