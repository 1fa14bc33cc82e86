#pragma once
// Casts of components to the types asked for by getComponent and its kin. Where a T sits in
// a component depends only on the component's own type, so each registered type asks the
// language's cast once per T and keeps the answer; walks over big trees then cost a load and
// an add per component.

#include "engine/component.h"
#include "engine/type_info.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace engine::detail {

/// Registered types beyond this many are cast the slow way every time.
inline constexpr size_t kCastCacheTypes = 1024;

/// Per registered type: 0 not asked yet, 1 not a T, else 4 * (offset of the T) + 2. Zeroed
/// static storage, so nothing is made at run time; relaxed atomics, since two threads that
/// ask at once store the same answer.
template <class T>
inline std::atomic<int32_t> castAnswers[kCastCacheTypes];

template <class T>
T* componentCast(Component* c) {
    const TypeInfo* info = c->typeInfo();
    if (!info || info->index >= kCastCacheTypes) return dynamic_cast<T*>(c);
    std::atomic<int32_t>& answer = castAnswers<T>[info->index];
    int32_t known = answer.load(std::memory_order_relaxed);
    if (known == 0) {
        T* t = dynamic_cast<T*>(c);
        const ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
        if (offset > INT32_MAX / 8 || offset < INT32_MIN / 8) return t;
        answer.store(t ? static_cast<int32_t>(offset) * 4 + 2 : 1, std::memory_order_relaxed);
        return t;
    }
    if (known == 1) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (known - 2) / 4);
}

}  // namespace engine::detail
