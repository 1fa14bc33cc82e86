// What the character poses cost a headless frame: the runner of the gameplay scene in her five
// outfits and the pet that runs with her, in a frame without their rigs (0), with their rigs
// in frames nobody draws, as a headless game's (1), and in drawn frames, their parts posed
// (2); and the heap allocations those frames make.

#include "alloc_counter.h"
#include "elements/body_motion.h"
#include "elements/dog_animator.h"
#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FrameWithTheRunnerAndHerPet(benchmark::State& state) {
    const bool posed = state.range(0) != 0;
    const bool drawn = state.range(0) == 2;
    platform::headless::HeadlessPlatform platform;
    engine::EngineOptions options;
    options.contentRoot = RUNNER_CONTENT_DIR;
    engine::Engine e(platform.services(), options);
    e.setFramesDrawn(drawn);
    const engine::GameObject* scene = e.resources().loadScene("Gameplay");
    const engine::Transform* girl = scene ? scene->transform().find("Character/Head/Girl") : nullptr;
    const engine::GameObject* pet = e.resources().loadObject("Models/Pets/Bulldog");
    if (!girl || !pet) {
        state.SkipWithError("the runner or her pet is missing from the content");
        return;
    }
    engine::GameObject* runner = e.world().instantiate(girl->gameObject());
    engine::GameObject* dog = e.world().instantiate(*pet);
    // She wears one outfit at a time, as the wealth meter dresses her.
    engine::Transform& outfits = *runner->transform().find("Outfits");
    for (int i = 0; i < outfits.childCount(); ++i) outfits.child(i)->gameObject().setActive(i == 2);
    runner->getComponent<engine::Animator>()->setFloat("Speed", 1.f);
    runner->getComponent<RunnerMotion>()->setEnabled(posed);
    dog->getComponent<DogAnimator>()->setEnabled(posed);
    if (posed) dog->getComponent<DogAnimator>()->playWalkAnimation();
    e.run(120);
    const long long before = bench::allocationCount();
    for (auto _ : state) e.step();
    state.counters["allocs_per_frame"] =
        double(bench::allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_FrameWithTheRunnerAndHerPet)
    ->DenseRange(0, 2)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

}  // namespace
