#pragma once
// Plays a run to its end while counting the heap allocations of each frame of play once the
// run has been going for a second (warm-up), the last frame (won or lost) and the save it
// makes included. With RUNNER_TRACE_ALLOCATIONS set, the stacks of those allocations print.

#include "alloc_counter.h"
#include "core/gameplay.h"
#include "harness/run_session.h"

#include <algorithm>
#include <cstdint>

namespace bench {

struct PlayAllocations {
    int64_t frames = 0;
    int64_t allocations = 0;
    int64_t worstFrame = 0;  // the most any one of those frames made

    double perFrame() const {
        return static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
    }

    /// Steps `session` until it ends, calling `afterStep` after every frame.
    template <class AfterStep>
    void play(RunSession& session, AfterStep afterStep) {
        constexpr int64_t kWarmUpFrames = 60;
        int64_t played = 0;
        for (bool going = true; going;) {
            const bool playing = Gameplay::Instance && Gameplay::Instance->IsPlaying();
            const bool counted = playing && ++played > kWarmUpFrames;
            traceAllocations(counted);
            const int64_t before = allocationCount();
            going = session.step();
            const int64_t made = allocationCount() - before;
            traceAllocations(false);
            if (counted) {
                ++frames;
                allocations += made;
                worstFrame = std::max(worstFrame, made);
            }
            afterStep();
        }
    }
    void play(RunSession& session) {
        play(session, [] {});
    }
};

}  // namespace bench
