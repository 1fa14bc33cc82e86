/*
 * Duplicates a tree of game objects in two passes. The first builds the new objects from the root
 * down, creates their components through the type registry, copies the listed fields and records
 * each original with its copy in the caller's table. The second walks the finished copy and
 * redirects its references through that table. Between the passes, copied references still hold
 * what the originals held.
 */
#include "engine/copy_fields.h"

#include "engine/log.h"
#include "engine/type_registry.h"

#include <atomic>

namespace engine {

namespace {

// Source and copy are of the same type, so each field sits at the same offset in both.
class CopyVisitor final : public FieldVisitor {
public:
    CopyVisitor(const void* srcBase, void* dstBase)
        : src_(static_cast<const char*>(srcBase)), dst_(static_cast<char*>(dstBase)) {}

    void value(std::string_view, ValuePtr v) override {
        std::visit([&](auto* p) { *at(p) = *p; }, v);
    }
    void enumeration(std::string_view, EnumAccess& e) override { e.copyTo(at(e.address())); }
    void reference(std::string_view, RefAccess& r) override { r.copyTo(at(r.address())); }
    void asset(std::string_view, AssetAccess& a) override { a.copyTo(at(a.address())); }
    // Copied as a whole through its accessor, since at() can only map addresses that lie inside
    // the component itself.
    void list(std::string_view, ListAccess& l) override { l.copyTo(at(l.address())); }
    void record(std::string_view, RecordAccess& r) override { r.visit(*this); }

private:
    template <class T>
    T* at(const T* p) const {
        // The field's distance from the source base is added to the copy's base: a field 24 bytes
        // into the source is written 24 bytes into the copy.
        return reinterpret_cast<T*>(dst_ + (reinterpret_cast<const char*>(p) - src_));
    }
    void* at(const void* p) const { return dst_ + (static_cast<const char*>(p) - src_); }

    const char* src_;
    char* dst_;
};

class RemapVisitor final : public FieldVisitor {
public:
    explicit RemapVisitor(const RemapTable& table) : table_(table) {}
    void value(std::string_view, ValuePtr) override {}
    void enumeration(std::string_view, EnumAccess&) override {}
    void reference(std::string_view, RefAccess& r) override { r.remap(table_); }
    void asset(std::string_view, AssetAccess&) override {}
    void list(std::string_view, ListAccess& l) override {
        // Lists that cannot hold references are left alone, which spares a visit to every element.
        if (!l.mayHoldReferences()) return;
        for (size_t i = 0; i < l.size(); ++i) l.visitElement(i, *this);
    }
    void record(std::string_view, RecordAccess& r) override { r.visit(*this); }

private:
    const RemapTable& table_;
};

std::unique_ptr<GameObject> copyStructure(const GameObject& o, RemapTable& table) {
    auto copy = std::make_unique<GameObject>(o.name());
    copy->setLayer(o.layer());
    copy->setActive(o.activeSelf());
    copy->transform().copyLocal(o.transform());
    table.add(&o, copy.get());
    table.add(&o.transform(), &copy->transform());
    copy->reserveComponents(o.components().size());
    for (const auto& c : o.components()) {
        // A component on its way out gets neither a copy nor an entry in the table.
        if (c->destroyPending()) continue;
        const TypeInfo* info = c->typeInfo();
        if (!info) {
            log::error("Component of '{}' has no registered type and is not copied", o.name());
            continue;
        }
        std::unique_ptr<Component> nc = TypeRegistry::create(*info);
        nc->setEnabled(c->enabled());
        copyFields(*c, *nc);
        // The table takes the pointer that attach returns, because nc has been moved from by then.
        table.add(c.get(), copy->attach(std::move(nc)));
    }
    copy->reserveChildren(o.children().size());
    for (const auto& child : o.children()) copy->addChild(copyStructure(*child, table));
    return copy;
}

}  // namespace

RemapTable::RemapTable() {
    // Numbers are never reused, so a mark left by an earlier copy never matches.
    static std::atomic<uint64_t> lastMark{0};
    // fetch_add returns the value before the addition, so the first table gets mark 1 and none
    // gets 0. Relaxed order is enough, as only uniqueness matters.
    mark_ = lastMark.fetch_add(1, std::memory_order_relaxed) + 1;
}

void copyFields(Component& src, Component& dst) {
    CopyVisitor v(&src, &dst);
    src.visitFields(v);
}

void remapFields(Component& c, const RemapTable& table) {
    RemapVisitor v(table);
    c.visitFields(v);
}

std::unique_ptr<GameObject> copyTree(const GameObject& original, RemapTable& table) {
    std::unique_ptr<GameObject> copy = copyStructure(original, table);
    // Only once the whole tree is recorded can the copies' references be pointed into it.
    copy->walk([&](GameObject& o) {
        for (const auto& c : o.components()) remapFields(*c, table);
        return true;
    });
    return copy;
}

}  // namespace engine

namespace engine::detail {

// A null target matches none of the casts and gives null, as does a component not attached to an
// object.
GameObject* objectOfTarget(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* t = dynamic_cast<Transform*>(o)) return &t->gameObject();
    if (auto* c = dynamic_cast<Component*>(o))
        return c->hasGameObject() ? &c->gameObject() : nullptr;
    return nullptr;
}

}  // namespace engine::detail
