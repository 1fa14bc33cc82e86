#pragma once
// Counts heap allocations made by this process, so benchmarks can report allocations per
// frame next to their times.
//
// With RUNNER_TRACE_ALLOCATIONS set in the environment, every allocation made while a
// benchmark has asked for a trace (the frames of play it counts) also prints its call stack to
// standard error, so the one that should not be there can be found:
//
//   RUNNER_TRACE_ALLOCATIONS=1 ./build/runner_bench --benchmark_filter=BM_BotRunOfShippedLevel/10
//
// The stack is printed by the C library (one frame a line, "binary(function+offset)" where
// the binary exports the name, else "binary(+offset)"; `addr2line -Cfe BINARY OFFSET` names
// the line).

#include <cstdint>

namespace bench {

int64_t allocationCount();

/// Starts or stops printing the stacks of allocations (only with RUNNER_TRACE_ALLOCATIONS set).
void traceAllocations(bool on);

}  // namespace bench
