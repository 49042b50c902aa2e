// Save codec benchmarks: one encode, one decode, and one encode + WriteFileAtomic (what a save costs the game).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/platform/file.hpp"
#include "profile/save_codec.hpp"

namespace {

// Each call gives the same record, so runs can be compared. The loop unlocks indices 0, 3, 6 and
// so on, which leaves a mix of set and clear flags; fields not assigned here keep GameData's
// defaults.
game::GameData Sample() {
    game::GameData d;
    d.coinNo = 123456;
    d.bestScore = 98765;
    for (int i = 0; i < game::TOTALCHARACTERNO; i += 3) d.characterUnlocked[i] = true;
    d.characterSelected = 6;
    d.isFbGet = d.isIgGet2 = true;
    // The count is set by hand and has to agree with the three entries of the list below.
    d.PendingUnlockNo = 3;
    d.PendingUnlock = std::vector<std::int32_t>{2, 8, 19};
    return d;
}

void BM_Encode(benchmark::State& state) {
    const game::GameData d = Sample();
    for (auto _ : state) {
        auto bytes = game::save::EncodeGameData(d);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The record is encoded once more, after the timed loop, just to learn its size; d is const,
    // so the input is the one that was timed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(game::save::EncodeGameData(d).size()));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    const auto bytes = game::save::EncodeGameData(Sample());
    for (auto _ : state) {
        auto r = game::save::DecodeGameData(bytes);
        // Checked on each pass so that an early exit on bad input is not reported as a fast
        // decode.
        if (r.status != game::save::DecodeStatus::Ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Decode);

void BM_EncodeAndWriteAtomic(benchmark::State& state) {
    // mkdtemp writes the real folder name over the X's, so it needs this writable string, and path
    // can be built only afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qv_bench_save_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        state.SkipWithError("cannot make a temp folder");
        return;
    }
    const std::string path = tmpl + "/profile.dat";
    const game::GameData d = Sample();
    std::string error;
    for (auto _ : state) {
        auto bytes = game::save::EncodeGameData(d);
        if (!host::platform::WriteFileAtomic(path, bytes, &error)) {
            state.SkipWithError(error.c_str());
            // Leaves the loop at the first failed write; control still reaches the folder's
            // removal below.
            break;
        }
    }
    std::filesystem::remove_all(tmpl);
}
BENCHMARK(BM_EncodeAndWriteAtomic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
