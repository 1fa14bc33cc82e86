#include "app/heap_reserve.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace heap_reserve {

#if defined(__GLIBC__)
namespace {
// A level 10 run peaks at a little over 4 MB of heap.
constexpr size_t kReserve = size_t(8) << 20;
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
constexpr uintptr_t kPage = 4096;
}  // namespace

void reserve() {
    // Blocks of up to twice the reserve (meshes, parsed files) come from the heap and are
    // reused, and what is freed at its top stays there up to four times the reserve.
    if (!mallopt(M_MMAP_THRESHOLD, int(kReserve * 2)) ||
        !mallopt(M_TRIM_THRESHOLD, int(kReserve * 4)))
        return;
    // One block of the reserve's size, freed at once, leaves that much room at the top.
    // (Held in a volatile so that the pair is not optimised away.)
    const auto start = reinterpret_cast<uintptr_t>(sbrk(0));
    void* volatile block = malloc(kReserve);
    free(block);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t from = (start + kPage - 1) & ~(kPage - 1);
    // Only whole huge pages are lent; the rest stays in small pages.
    if (end >= from + kHugePage)
        madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
}
#else
void reserve() {}
#endif

}  // namespace heap_reserve
