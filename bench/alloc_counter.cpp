#include "alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

// Every heap allocation of the process goes through the C allocator, the C++ one included
// (operator new calls malloc) and those the C libraries make (SQLite, SDL, the C library
// itself): the benchmark binary puts its own entry points in front of glibc's and counts each
// allocation before handing it on.

namespace {

std::atomic<int64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
// Set while a stack is being printed: the unwinder's first use loads a library and allocates.
thread_local bool tInTrace = false;

void PrintStack() {
    tInTrace = true;
    constexpr char kHeader[] = "allocation in a traced frame:\n";
    void* frames[32];
    const int depth = backtrace(frames, 32);
    if (write(STDERR_FILENO, kHeader, sizeof kHeader - 1) < 0) {
        tInTrace = false;
        return;
    }
    // Frame 0 is this function and frame 1 the counter: start at the allocator's caller's call.
    if (depth > 2) backtrace_symbols_fd(frames + 2, depth - 2, STDERR_FILENO);
    tInTrace = false;
}

void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTracing.load(std::memory_order_relaxed) && !tInTrace) PrintStack();
}

}  // namespace

namespace bench {

int64_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void traceAllocations(bool on) {
    static const bool wanted = std::getenv("RUNNER_TRACE_ALLOCATIONS") != nullptr;
    if (wanted && on && !gTracing.load(std::memory_order_relaxed)) {
        // Warm the unwinder up outside the traced frames, so its own allocations stay out.
        void* frame[1];
        backtrace(frame, 1);
    }
    gTracing.store(wanted && on, std::memory_order_relaxed);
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
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    // Growing or making a block is an allocation; giving one back (size 0) is not.
    if (size != 0) Count();
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size) {
    Count();
    return __libc_valloc(size);
}

void* pvalloc(size_t size) {
    Count();
    return __libc_pvalloc(size);
}

void free(void* p) {
    __libc_free(p);
}
}
