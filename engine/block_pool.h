#pragma once
// Memory for the libraries behind the engine that allocate and free the same sizes over and
// over as the game plays (the contact stage's trees and shapes, the store's statements): one
// pool for the process, of blocks in powers of two, each block kept when it is given back and
// handed out again, so that a steady round of allocations reaches the system allocator only
// while the pool grows. Blocks beyond the largest size go to the system and back. Under
// AddressSanitizer every block goes to the system, so that its checks see the libraries'
// memory as they would without the pool.

#include <cstddef>
#include <new>

namespace engine::block_pool {

/// A block of at least `bytes`, aligned to 16 bytes; null when the system has no memory.
void* allocate(size_t bytes);
/// Gives a block back; null is ignored. A block the pool did not hand out (one made before a
/// library was pointed at the pool) goes back to the system.
void release(void* block);
/// A block of at least `bytes` holding what `block` held (up to the smaller size); `block` is
/// given back. Null `block` allocates; null result leaves `block` as it was.
void* reallocate(void* block, size_t bytes);
/// The bytes `block` can hold.
size_t usableSize(const void* block);
/// The size a request of `bytes` is served with.
size_t roundUp(size_t bytes);
/// Whether blocks given back are handed out again (not under AddressSanitizer).
bool recycles();

/// An allocator for containers and shared objects whose memory should come from the pool.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(size_t n) {
        if (void* p = block_pool::allocate(n * sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) { block_pool::release(p); }
    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace engine::block_pool
