// One profile save: the record as JSON and its write to a database file.

#include "meta/profile.h"

#include "platform/common/sqlite_store.h"
#include "platform/headless/headless_platform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_ProfileSave(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "runner-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::log::setQuiet(true);
        platform::SqliteStore store(std::filesystem::path(folder) / platform::kStoreFileName);
        platform::headless::HeadlessPlatform platform;
        platform.setStore(&store);
        engine::Engine e(platform.services());
        Profile* profile = Profile::Instance();
        profile->data.ownedSkins = {"Bulldog", "Cat", "Panda"};
        profile->data.skinProgress = 1.f / 6.f;
        int coins = 0;
        for (auto _ : state) {
            profile->data.coins = ++coins;  // a fresh record each time, no event
            profile->SaveData();
        }
        engine::log::setQuiet(false);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProfileSave)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The JSON half of the save alone, to tell it from the database write.
void BM_ProfileRecordJson(benchmark::State& state) {
    UserData d;
    d.ownedSkins = {"Bulldog", "Cat", "Panda"};
    d.skinProgress = 1.f / 6.f;
    for (auto _ : state) {
        ++d.coins;
        benchmark::DoNotOptimize(d.ToJson());
    }
}
BENCHMARK(BM_ProfileRecordJson)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
