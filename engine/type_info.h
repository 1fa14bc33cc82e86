#pragma once
// What the engine knows of a registered component type.

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Component;

struct TypeInfo {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*create)();
    /// Its place in the order of registration, by which component casts keep their answers.
    size_t index;
};

}  // namespace engine
