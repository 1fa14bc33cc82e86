// The game program as a player's shell starts it, timed by the wall clock from the spawn to
// the exit: the dynamic loader, the engine and store set-up, the run and the shut-down. The
// first frame alone, the start of a level run, and a whole headless bot run of a level (with
// how many times faster than real time it goes, the start-up counted in).

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

struct Finished {
    int status = -1;
    std::string out;
};

/// Runs the game program with `args` and waits for it; its output is read, its errors dropped.
Finished runProgram(std::vector<std::string> args) {
    args.insert(args.begin(), RUNNER_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    Finished finished;
    if (pipe(out) != 0) return finished;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        finished.out.append(buffer, size_t(n));
    close(out[0]);
    if (spawned == 0) waitpid(pid, &finished.status, 0);
    return finished;
}

void BM_ProgramFirstFrame(benchmark::State& state) {
    for (auto _ : state)
        if (runProgram({"--headless", "--frames", "1"}).status != 0)
            state.SkipWithError("the program failed");
}
BENCHMARK(BM_ProgramFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Up to the third frame of a level run: the boot, the gameplay scene and the level built, the
// run started. Its difference from the first frame alone is the cost of starting a run.
void BM_ProgramRunStart(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    for (auto _ : state)
        if (runProgram({"--headless", "--level", level, "--bot", "--seed", "7", "--max-seconds",
                        "0.05"})
                .status != 0)
            state.SkipWithError("the program failed");
}
BENCHMARK(BM_ProgramRunStart)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_ProgramBotRun(benchmark::State& state) {
    const std::string level = std::to_string(state.range(0));
    int64_t frames = 0;
    for (auto _ : state) {
        Finished run = runProgram({"--headless", "--level", level, "--bot", "--seed", "7"});
        auto summary = nlohmann::json::parse(run.out, nullptr, false);
        if (run.status != 0 || !summary.is_object() || summary.value("result", "") != "win") {
            state.SkipWithError("the run was not won");
            break;
        }
        frames += summary.value("frames", int64_t(0));
    }
    // Seconds of game (a frame is 1/60 s) per second of the wall clock.
    state.counters["realtime_factor"] =
        benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProgramBotRun)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
