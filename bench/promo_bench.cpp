// The promotion sync against the sample promotion server on loopback (tools/promo-server, HTTPS):
// a full first sync of both feeds into an empty cache, at the game's own pace of 60 frames a
// second, and a sync that waits on a server that never answers. Reported: the seconds the sync
// takes and the longest frame (the work inside one frame; the frame's wait for the next vsync is
// not counted). WR_BENCH_FRAMES=1 prints every frame over 2 ms. Figures in docs/assets-net-audio.md.

#include "bench/BenchEngine.h"
#include "engine/routine/Routine.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "tests/support/PromoServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace wr {
namespace {

using Clock = std::chrono::steady_clock;

struct SyncRun {
    double seconds = 0;
    double longestFrameMs = 0;
    int frames = 0;
};

/// Both syncs from an empty cache, frames paced to 60 a second, until both routines end.
SyncRun RunSync(const test::PromoServer& server, double limitSec) {
    const std::string dir = bench::TempDir("wr-promo-bench");
    Log::SetStderr(false);
    EngineOptions o;
    o.headless = true;
    o.dataDir = dir;
    o.resourcesDir = WR_RESOURCES_DIR;
    o.sets = server.Sets();
    o.sets.emplace_back("MgrData.isCachaAD", "false");
    o.sets.emplace_back("MgrData.PromoConnectTimeoutSec", "2");
    Engine::Get().Init(o);
    App::Instance();
    MgrData* data = App::Data();
    const RoutineHandle ad = data->StartRoutine(data->SyncAdCache());
    const RoutineHandle top = data->StartRoutine(data->SyncAiAdCache());
    SyncRun r;
    const auto start = Clock::now();
    auto& routines = RoutineScheduler::Instance();
    while ((routines.IsRunning(ad) || routines.IsRunning(top)) &&
           std::chrono::duration<double>(Clock::now() - start).count() < limitSec) {
        const auto f0 = Clock::now();
        Engine::Get().Frame();
        const auto f1 = Clock::now();
        r.longestFrameMs = std::max(r.longestFrameMs, std::chrono::duration<double, std::milli>(f1 - f0).count());
        if (std::getenv("WR_BENCH_FRAMES") && f1 - f0 > std::chrono::milliseconds(2))
            std::fprintf(stderr, "frame %d: %.2f ms\n", r.frames, std::chrono::duration<double, std::milli>(f1 - f0).count());
        ++r.frames;
        std::this_thread::sleep_until(f0 + std::chrono::microseconds(16667));
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Engine::Get().Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

void Report(benchmark::State& state, const std::vector<SyncRun>& runs) {
    double longest = 0, frames = 0;
    for (const auto& r : runs) {
        longest = std::max(longest, r.longestFrameMs);
        frames += r.frames;
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames / static_cast<double>(runs.size());
}

void BM_FirstSyncOfTheSample(benchmark::State& state) {
    test::PromoServer server;
    if (!server.running()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    std::vector<SyncRun> runs;
    for (auto _ : state) {
        runs.push_back(RunSync(server, 60));
        state.SetIterationTime(runs.back().seconds);
    }
    Report(state, runs);
}
BENCHMARK(BM_FirstSyncOfTheSample)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Both feed requests wait on a server that accepts and says nothing: a second of frames.
void BM_FramesWhileTheServerIsSilent(benchmark::State& state) {
    test::PromoServerOptions options;
    options.silent = true;
    test::PromoServer server(options);
    if (!server.running()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    std::vector<SyncRun> runs;
    for (auto _ : state) {
        runs.push_back(RunSync(server, 1));
        state.SetIterationTime(runs.back().seconds);
    }
    Report(state, runs);
}
BENCHMARK(BM_FramesWhileTheServerIsSilent)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wr

BENCHMARK_MAIN();
