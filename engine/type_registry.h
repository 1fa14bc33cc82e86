#pragma once
// Component types by name, so resources can name them and object trees can be copied.

#include "engine/component.h"
#include "engine/type_info.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class TypeRegistry {
public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_index& type) const;
    std::vector<const TypeInfo*> all() const;

    template <class T>
    const TypeInfo& add(std::string_view name) {
        return add(name, typeid(T),
                   []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }

    /// Makes a new component of the named type, or null (and logs) when the name is unknown.
    std::unique_ptr<Component> create(std::string_view name) const;
    /// Makes a new component of a registered type.
    static std::unique_ptr<Component> create(const TypeInfo& info);

private:
    const TypeInfo& add(std::string_view name, std::type_index type,
                        std::unique_ptr<Component> (*create)());
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    size_t nextIndex_ = 0;
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
/// Registers a component type under a resource name; place it in the type's .cpp file.
#define ENGINE_REGISTER_COMPONENT(Type, Name)                                                 \
    [[maybe_unused]] static const ::engine::TypeInfo& ENGINE_CONCAT(kRegistered_, __COUNTER__) = \
        ::engine::TypeRegistry::instance().add<Type>(Name)

}  // namespace engine
