/*
 * Carries fields between JSON and the members of components, records and lists, driven by their
 * own visiting functions. The reader looks each field up by name, leaves it alone when it is
 * absent and warns when the value does not fit; lists and records get nested readers that borrow
 * their parent's resolver and context. Once the fields have been visited, reportUnknown names the
 * members that none of them asked for. The writer goes the other way, and treeToJson uses it to
 * turn a whole object tree into JSON, with references as paths from the tree's root.
 */
#include "engine/json_fields.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/safe_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

using nlohmann::json;

namespace {

// Takes an array of exactly n numbers, or an object with the first n of x, y, z and w; further
// members of the object are ignored. A failure part way leaves earlier numbers in `out`, so
// callers pass a local array.
bool readFloats(const JsonNode& j, float* out, size_t n) {
    if (j.isArray()) {
        if (j.size() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (!safe_json::read(j[i], out[i])) return false;
        return true;
    }
    if (j.isObject()) {
        static constexpr const char* kNames[] = {"x", "y", "z", "w"};
        for (size_t i = 0; i < n; ++i) {
            const JsonNode* member = j.find(kNames[i]);
            if (!member || !safe_json::read(*member, out[i])) return false;
        }
        return true;
    }
    return false;
}

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of 3 or 4 numbers, with alpha full when left out.
// "#FF8000" gives 255, 128, 0 and so about (1, 0.5, 0, 1). `c` is written only on success.
bool readColor(const JsonNode& j, Color& c) {
    if (j.isString()) {
        std::string_view s = j.string();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            // Both digits are checked first because std::stoul would throw on "GG" and accept a
            // sign or a space, as in "+F". The cast matters too: std::isxdigit is undefined for
            // negative char values.
            if (!std::isxdigit(static_cast<unsigned char>(s[1 + 2 * i])) ||
                !std::isxdigit(static_cast<unsigned char>(s[2 + 2 * i])))
                return false;
            std::string digits(s.substr(1 + 2 * i, 2));
            v[i] = static_cast<unsigned>(std::stoul(digits, nullptr, 16));
        }
        c = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
        return true;
    }
    // Array components are taken as they are, neither divided by 255 nor limited to 1.
    if (j.isArray() && (j.size() == 3 || j.size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!safe_json::read(j[i], f[i])) return false;
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    return false;
}

// Has one overload for each kind of field and returns false when the value does not fit. Vectors,
// rotations and colours are gathered in locals first, so a half-read value never reaches the
// field.
struct LeafReader {
    const JsonNode& j;
    bool operator()(bool* p) const {
        // Content may also write a switch as 0 or 1.
        if (safe_json::read(j, *p)) return true;
        // Other integers are refused: 2 does not count as true.
        int v = -1;
        if (!safe_json::read(j, v) || (v != 0 && v != 1)) return false;
        *p = v == 1;
        return true;
    }
    bool operator()(int* p) const { return safe_json::read(j, *p); }
    bool operator()(float* p) const { return safe_json::read(j, *p); }
    bool operator()(std::string* p) const { return safe_json::read(j, *p); }
    bool operator()(Vec2* p) const {
        float f[2];
        if (!readFloats(j, f, 2)) return false;
        *p = {f[0], f[1]};
        return true;
    }
    bool operator()(Vec3* p) const {
        float f[3];
        if (!readFloats(j, f, 3)) return false;
        *p = {f[0], f[1], f[2]};
        return true;
    }
    bool operator()(Quat* p) const {
        // Three numbers are Euler angles in degrees, four a quaternion (x, y, z, w).
        float f[4];
        // Euler angles are taken only from an array; an object must give all of x, y, z and w.
        if (j.isArray() && j.size() == 3 && readFloats(j, f, 3)) {
            *p = eulerToQuat({f[0], f[1], f[2]});
            return true;
        }
        if (readFloats(j, f, 4)) {
            Quat q = quatXYZW(f[0], f[1], f[2], f[3]);
            float length = glm::length(q);
            // The negated comparison also catches NaN, which fails every comparison. What passes
            // is normalised: (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
            if (!(length >= 1e-6f) || !std::isfinite(length)) return false;
            *p = q / length;
            return true;
        }
        return false;
    }
    bool operator()(Color* p) const { return readColor(j, *p); }
    bool operator()(LayerMask* p) const {
        // A number is the mask itself, while an array lists layers: [0, 3] gives 1 | 8 = 9, and an
        // empty array gives 0. One layer outside 0 to 31 refuses the whole list, which also keeps
        // the shift below within 32 bits.
        if (j.isNumber()) return safe_json::read(j, p->bits);
        if (j.isArray()) {
            uint32_t bits = 0;
            for (const JsonNode& e : j) {
                int layer = -1;
                if (!safe_json::read(e, layer) || layer < 0 || layer > 31) return false;
                bits |= 1u << layer;
            }
            p->bits = bits;
            return true;
        }
        return false;
    }
};

// Indexed by the variant's alternative, so the texts must stay in the order of ValuePtr's types.
const char* kindName(const ValuePtr& v) {
    static constexpr const char* kNames[] = {
        "true or false", "a 32-bit integer", "a number within the range of a float",
        "a string",      "two numbers",      "three numbers",
        "a rotation",    "a colour",         "a layer mask (layers 0 to 31)"};
    return kNames[v.index()];
}

}  // namespace

// ---------------------------------------------------------------- reader

JsonFieldReader::JsonFieldReader(const JsonNode& object, PathResolver resolver,
                                 std::string context)
    : object_(&object), ownResolver_(std::move(resolver)), context_(std::move(context)) {}

// Converts the JSON into a tree that the reader owns, whereas the constructor above only points at
// a node that must outlive it. Members are initialised in declaration order, so copy_ has to be
// declared before object_.
JsonFieldReader::JsonFieldReader(const json& object, PathResolver resolver, std::string context)
    : copy_(JsonTree::fromJson(object)),
      object_(&copy_->root()),
      ownResolver_(std::move(resolver)),
      context_(std::move(context)) {}

// Makes a nested reader over either an object's members or one single value; the other pointer is
// null. It points to its parent and shares the parent's resolver, so it must not outlive the
// parent.
JsonFieldReader::JsonFieldReader(const JsonNode* object, const JsonNode* single,
                                 const JsonFieldReader& parent, std::string_view name,
                                 std::optional<size_t> index)
    : object_(object),
      single_(single),
      resolver_(parent.resolver_),
      parent_(&parent),
      nestedName_(name),
      elementIndex_(index) {}

// Builds the place for a message by walking up the parents, so the text is put together only when
// something is logged. Element 2 of the list "items" under "Menu" reads "Menu: items[2]".
std::string JsonFieldReader::context() const {
    if (!parent_) return context_;
    std::string outer = parent_->context();
    if (elementIndex_)
        return fmt::format("{}: {}[{}]", outer, nestedName_.empty() ? "element" : nestedName_,
                           *elementIndex_);
    return nestedName_.empty() ? outer : fmt::format("{}: {}", outer, nestedName_);
}

const JsonNode* JsonFieldReader::member(std::string_view name) {
    // A list element has just one value, which answers to whatever name the element's visitor asks
    // for.
    if (single_) return single_;
    if (!object_) return nullptr;
    const JsonNode* found = object_->find(name);
    if (!found) return nullptr;
    // Counting it again would make usedCount_ reach the object's size too early and hide an
    // unknown field from reportUnknown.
    if (wasUsed(*found)) return found;  // a field listed twice
    if (usedCount_ < kUsedInPlace)
        usedInPlace_[usedCount_] = found;
    else
        usedBeyond_.push_back(found);
    ++usedCount_;
    return found;
}

// Compares addresses, not keys. usedCount_ keeps growing after the fixed array is full, hence the
// limit on how much of the array is searched.
bool JsonFieldReader::wasUsed(const JsonNode& value) const {
    const auto inPlace = usedInPlace_.begin() + std::min(usedCount_, kUsedInPlace);
    return std::find(usedInPlace_.begin(), inPlace, &value) != inPlace ||
           std::find(usedBeyond_.begin(), usedBeyond_.end(), &value) != usedBeyond_.end();
}

void JsonFieldReader::bad(std::string_view name, std::string_view expected) const {
    if (name.empty())
        log::warn("{}: expects {}; keeps its default", context(), expected);
    else
        log::warn("{}: field '{}' expects {}; keeps its default", context(), name, expected);
}

void JsonFieldReader::value(std::string_view name, ValuePtr v) {
    const JsonNode* j = member(name);
    if (!j) return;
    if (!std::visit(LeafReader{*j}, v)) bad(name, kindName(v));
}

// Takes a name or its index: with the names "A" and "B", both "B" and 1 set 1, while 2 is refused.
// A string is compared with the names only, so "1" is refused as well. The warning lists the names
// that are allowed.
void JsonFieldReader::enumeration(std::string_view name, EnumAccess& e) {
    const JsonNode* j = member(name);
    if (!j) return;
    auto names = e.names();
    std::string s;
    int v = -1;
    if (safe_json::read(*j, s)) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                e.set(static_cast<int>(i));
                return;
            }
    } else if (safe_json::read(*j, v) && v >= 0 && size_t(v) < names.size()) {
        e.set(v);
        return;
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    bad(name, "one of " + list);
}

// Null and an empty path both clear the reference. A value that is not a string, or a path that
// finds no object, leaves it as it was and logs a warning.
void JsonFieldReader::reference(std::string_view name, RefAccess& r) {
    const JsonNode* j = member(name);
    if (!j) return;
    if (j->isNull()) {
        r.clear();
        return;
    }
    std::string path;
    if (!safe_json::read(*j, path)) {
        bad(name, "a path within the resource");
        return;
    }
    if (path.empty()) {
        r.clear();
        return;
    }
    // Without a resolver every path counts as not found.
    GameObject* target = *resolver_ ? (*resolver_)(path) : nullptr;
    if (!target) {
        log::warn("{}: field '{}' names '{}', which is not in the resource", context(), name,
                  path);
        return;
    }
    if (!r.assignFromObject(target))
        log::warn("{}: field '{}' names '{}', which lacks the component it needs", context(),
                  name, path);
}

void JsonFieldReader::asset(std::string_view name, AssetAccess& a) {
    const JsonNode* j = member(name);
    if (!j) return;
    if (j->isNull()) {
        a.path().clear();
        return;
    }
    if (!safe_json::read(*j, a.path())) bad(name, "a resource path");
}

// A value that is not an array leaves the list alone; an empty array empties it. Elements fail one
// by one: a bad entry is reported under its index and the others are still read.
void JsonFieldReader::list(std::string_view name, ListAccess& l) {
    const JsonNode* j = member(name);
    if (!j) return;
    if (!j->isArray()) {
        bad(name, "a list");
        return;
    }
    l.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        JsonFieldReader element(nullptr, &(*j)[i], *this, name, i);
        l.visitElement(i, element);
    }
}

// The nested reader keeps its own count of used members, so unknown fields inside the record have
// to be reported here, after the visit; the outer reader sees the record as one member.
void JsonFieldReader::record(std::string_view name, RecordAccess& r) {
    const JsonNode* j = member(name);
    if (!j) return;
    if (!j->isObject()) {
        bad(name, "an object");
        return;
    }
    JsonFieldReader inner(j, nullptr, *this, name, std::nullopt);
    r.visit(inner);
    inner.reportUnknown();
}

// Call it after the fields have been visited, or members still to be read are reported as unknown.
// `ignored` is for keys that are not fields, such as the "type" that the writer puts beside a
// component's fields.
void JsonFieldReader::reportUnknown(std::initializer_list<std::string_view> ignored) const {
    if (!object_ || !object_->isObject()) return;
    // Members are counted once, so when all were read none is unknown.
    if (usedCount_ == object_->size()) return;
    for (const JsonNode& value : *object_) {
        if (wasUsed(value)) continue;
        if (std::find(ignored.begin(), ignored.end(), value.key()) != ignored.end()) continue;
        log::warn("{}: unknown field '{}' is ignored", context(), value.key());
    }
}

// ---------------------------------------------------------------- writer

std::optional<std::string> pathWithin(const GameObject& root, const GameObject& target) {
    // The path leaves out the root's own name: for Canvas/Panel/Close with Canvas as root it is
    // "Panel/Close". Names are collected from the target upwards and joined in reverse; a target
    // outside the root's tree gives no path.
    if (&root == &target) return std::string(".");
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &target; o; o = o->parent()) {
        if (o == &root) {
            std::string path;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                path += (path.empty() ? "" : "/") + (*it)->name();
            return path;
        }
        chain.push_back(o);
    }
    return std::nullopt;
}

JsonFieldWriter::JsonFieldWriter(json& out, const GameObject* root) : out_(out), root_(root) {}

// An empty name replaces the whole output, which is how a list element that is a bare value gets
// written.
void JsonFieldWriter::put(std::string_view name, json v) {
    if (name.empty())
        out_ = std::move(v);
    else
        out_[std::string(name)] = std::move(v);
}

void JsonFieldWriter::value(std::string_view name, ValuePtr v) {
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // Each form is one that LeafReader accepts. A rotation is written as four numbers, so
            // it comes back as a quaternion and not as Euler angles, and a colour as floats, which
            // avoids rounding to 255 steps.
            if constexpr (std::is_same_v<T, Vec2>)
                put(name, json::array({p->x, p->y}));
            else if constexpr (std::is_same_v<T, Vec3>)
                put(name, json::array({p->x, p->y, p->z}));
            else if constexpr (std::is_same_v<T, Quat>)
                put(name, json::array({p->x, p->y, p->z, p->w}));
            else if constexpr (std::is_same_v<T, Color>)
                put(name, json::array({p->r, p->g, p->b, p->a}));
            else if constexpr (std::is_same_v<T, LayerMask>)
                put(name, p->bits);
            else
                put(name, *p);
        },
        v);
}

// A value without a name is written as its number, so it still shows in the output, though the
// reader accepts only numbers that have a name.
void JsonFieldWriter::enumeration(std::string_view name, EnumAccess& e) {
    auto names = e.names();
    int v = e.get();
    if (v >= 0 && size_t(v) < names.size())
        put(name, std::string(names[size_t(v)]));
    else
        put(name, v);
}

// A path needs a root to start from, so a writer without one writes every reference as null.
void JsonFieldWriter::reference(std::string_view name, RefAccess& r) {
    GameObject* target = r.targetObject();
    if (!target || !root_) {
        put(name, nullptr);
        return;
    }
    auto path = pathWithin(*root_, *target);
    if (!path) log::warn("Field '{}' points outside the tree and is written as none", name);
    put(name, path ? json(*path) : json(nullptr));
}

void JsonFieldWriter::asset(std::string_view name, AssetAccess& a) {
    put(name, a.path());
}

void JsonFieldWriter::list(std::string_view name, ListAccess& l) {
    json arr = json::array();
    for (size_t i = 0; i < l.size(); ++i) {
        json element;
        JsonFieldWriter w(element, root_);
        l.visitElement(i, w);
        arr.push_back(std::move(element));
    }
    put(name, std::move(arr));
}

void JsonFieldWriter::record(std::string_view name, RecordAccess& r) {
    // Starting from an object makes a record without fields come out as {}; a null would be
    // refused by the reader.
    json obj = json::object();
    JsonFieldWriter w(obj, root_);
    r.visit(w);
    put(name, std::move(obj));
}

namespace {
// Writes only what differs from a new object's defaults: layer 0, active, no offset, no rotation,
// scale 1. The same `root` is handed down to every level, so references deep in the tree are still
// paths from its top.
json objectToJson(const GameObject& o, const GameObject& root) {
    json j;
    j["name"] = o.name();
    if (o.layer() != 0) j["layer"] = o.layer();
    if (!o.activeSelf()) j["active"] = false;
    const Transform& t = o.transform();
    if (t.localPosition() != Vec3(0.f))
        j["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
    if (t.localRotation() != identityRotation())
        j["rotation"] = {t.localRotation().x, t.localRotation().y, t.localRotation().z,
                         t.localRotation().w};
    if (t.localScale() != Vec3(1.f))
        j["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
    if (!o.components().empty()) {
        json comps = json::array();
        for (const auto& c : o.components()) {
            json cj = json::object();
            // The type and the enabled flag share one object with the component's fields and are
            // written first, so a field with either name would overwrite them.
            cj["type"] = std::string(c->typeName());
            if (!c->enabled()) cj["enabled"] = false;
            JsonFieldWriter w(cj, &root);
            c->visitFields(w);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
    }
    if (!o.children().empty()) {
        json kids = json::array();
        for (const auto& c : o.children()) kids.push_back(objectToJson(*c, root));
        j["children"] = std::move(kids);
    }
    return j;
}
}  // namespace

json treeToJson(const GameObject& root) {
    return objectToJson(root, root);
}

}  // namespace engine
