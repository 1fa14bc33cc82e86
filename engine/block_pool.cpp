/*
 * Serves memory either straight from the system allocator, under AddressSanitizer, or from a pool
 * with one free list per power-of-two size. In the pool a header in front of each block records
 * its size class, which lets release() find the right list from the pointer alone. Small blocks
 * stay on their list for the next request of that class, and one mutex guards all the lists.
 */
#include "engine/block_pool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define RUNNER_BLOCKS_FROM_THE_SYSTEM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUNNER_BLOCKS_FROM_THE_SYSTEM 1
#endif
#endif

#ifdef RUNNER_BLOCKS_FROM_THE_SYSTEM
#include <malloc.h>
#endif

namespace engine::block_pool {

#ifdef RUNNER_BLOCKS_FROM_THE_SYSTEM

void* allocate(size_t bytes) {
    return std::malloc(bytes ? bytes : 1);
}
void release(void* block) {
    std::free(block);
}
void* reallocate(void* block, size_t bytes) {
    // A size of 0 is raised to 1 because realloc may free the block when asked for 0 bytes.
    return std::realloc(block, bytes ? bytes : 1);
}
size_t usableSize(const void* block) {
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}
size_t roundUp(size_t bytes) {
    return bytes;
}
bool recycles() {
    return false;
}

#else

namespace {

// Sizes 32, 64, ... 64 KiB; a block carries its size class in front of it.
constexpr int kClasses = 12;
constexpr size_t kSmallest = 32;
constexpr size_t kLargest = kSmallest << (kClasses - 1);
constexpr uint32_t kMark = 0x506f6f6cu;
constexpr uint32_t kLarge = kClasses;

struct alignas(16) Header {
    uint32_t mark;
    uint32_t sizeClass;  // kLarge for a block of the system's
    uint64_t bytes;      // what the block holds
};
static_assert(sizeof(Header) == 16);

// The link is written into the released block's own memory; the header before it stays intact for
// the next use.
struct FreeBlock {
    FreeBlock* next;
};

std::mutex gLock;
FreeBlock* gFree[kClasses] = {};

// Rounds up to a class: 100 bytes passes 32 and 64 and stops at 128, class 2. Callers first rule
// out sizes above kLargest.
uint32_t classOf(size_t bytes) {
    uint32_t c = 0;
    for (size_t size = kSmallest; size < bytes; size <<= 1) ++c;
    return c;
}

Header* headerOf(const void* block) {
    return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(block)) -
                                     sizeof(Header));
}

void* fromSystem(size_t bytes, uint32_t sizeClass) {
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (!h) return nullptr;
    *h = {kMark, sizeClass, bytes};
    // The 16-byte header keeps the memory after it on the 16-byte alignment malloc gives.
    return h + 1;
}

}  // namespace

void* allocate(size_t bytes) {
    if (bytes > kLargest) return fromSystem(bytes, kLarge);
    const uint32_t c = classOf(bytes);
    {
        std::lock_guard<std::mutex> lock(gLock);
        if (FreeBlock* b = gFree[c]) {
            gFree[c] = b->next;
            return b;
        }
    }
    // Takes the full class size, not the bytes asked for, since the block may later serve any
    // request of its class.
    return fromSystem(kSmallest << c, c);
}

void release(void* block) {
    if (!block) return;
    Header* h = headerOf(block);
    if (h->mark != kMark) {
        std::free(block);  // not one of ours
        return;
    }
    if (h->sizeClass == kLarge) {
        std::free(h);
        return;
    }
    std::lock_guard<std::mutex> lock(gLock);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = gFree[h->sizeClass];
    gFree[h->sizeClass] = b;
}

size_t usableSize(const void* block) {
    if (!block) return 0;
    const Header* h = headerOf(block);
    return h->mark == kMark ? static_cast<size_t>(h->bytes) : 0;
}

void* reallocate(void* block, size_t bytes) {
    if (!block) return allocate(bytes);
    if (headerOf(block)->mark != kMark) return std::realloc(block, bytes);
    const size_t held = usableSize(block);
    // A block never shrinks, and growth within its class costs nothing: one made for 100 bytes
    // holds 128.
    if (bytes <= held) return block;
    void* grown = allocate(bytes);
    if (!grown) return nullptr;
    std::memcpy(grown, block, held < bytes ? held : bytes);
    release(block);
    return grown;
}

size_t roundUp(size_t bytes) {
    return bytes > kLargest ? bytes : kSmallest << classOf(bytes);
}

bool recycles() {
    return true;
}

#endif

}  // namespace engine::block_pool
