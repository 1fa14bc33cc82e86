#include "alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

// Every heap allocation of the process goes through the C allocator, the C++ one included
// (operator new calls malloc) and those the C libraries make (SQLite, SDL, the C library
// itself): the benchmark binary puts its own entry points in front of glibc's and counts each
// allocation before handing it on.

namespace {
std::atomic<int64_t> gAllocations{0};

bool gInTrace = false;
void count();
}  // namespace
extern "C" int backtrace(void**, int);
#include <unistd.h>
#include <cstdio>
namespace bench { bool gTraceAllocations = false; }
namespace {
void count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::gTraceAllocations && !gInTrace) {
        gInTrace = true;
        void* frames[24];
        int n = backtrace(frames, 24);
        char buf[1024];
        int len = 0;
        len += snprintf(buf + len, sizeof buf - len, "ALLOC");
        for (int i = 1; i < n && len < 1000; ++i) len += snprintf(buf + len, sizeof buf - len, " %p", frames[i]);
        len += snprintf(buf + len, sizeof buf - len, "\n");
        write(2, buf, len);
        gInTrace = false;
    }
}
}  // namespace

namespace bench {
int64_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
void __libc_free(void*);

void* malloc(size_t size) {
    count();
    return __libc_malloc(size);
}

void* calloc(size_t count_, size_t size) {
    count();
    return __libc_calloc(count_, size);
}

void* realloc(void* p, size_t size) {
    // Growing or making a block is an allocation; giving one back (size 0) is not.
    if (size != 0) count();
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size) {
    count();
    return __libc_valloc(size);
}

void* pvalloc(size_t size) {
    count();
    return __libc_pvalloc(size);
}

void free(void* p) {
    __libc_free(p);
}
}
