#pragma once
// Counts heap allocations made by this process, so benchmarks can report allocations per
// frame next to their times.

#include <cstdint>

namespace bench {
int64_t allocationCount();
}
