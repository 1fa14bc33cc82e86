/*
 * Keeps records of component types, reachable by name or by C++ type, and builds components from
 * them. The name map owns the records and the type map points at them; a component made here
 * carries a pointer to its record.
 */
#include "engine/type_registry.h"

#include "engine/log.h"

namespace engine {

TypeRegistry& TypeRegistry::instance() {
    // Built on first use, so registrations run by static initialisers in other .cpp files find it
    // ready whatever their order.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::add(std::string_view name, std::type_index type,
                                  std::unique_ptr<Component> (*create)()) {
    auto info =
        std::make_unique<TypeInfo>(TypeInfo{std::string(name), type, create, nextIndex_++});
    TypeInfo* raw = info.get();
    byName_[raw->name] = std::move(info);
    byType_.insert_or_assign(type, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(const std::type_index& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The order is that of the hash map, not of registration.
std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    const TypeInfo* info = find(name);
    if (!info) {
        log::error("Unknown component type '{}'", name);
        return nullptr;
    }
    return create(*info);
}

std::unique_ptr<Component> TypeRegistry::create(const TypeInfo& info) {
    auto c = info.create();
    c->typeInfo_ = &info;
    return c;
}

}  // namespace engine
