// The first screens:
// - loading the title scene from its scene bundle the way the scene loader does it (the file://
//   request polled by the frame loop, the zip opened, the background load, the switch, the
//   bundle closed), without the fixed waits of the fades: the StreamAsync style, from an empty
//   scene, timed until the title is live and the bundle closed;
// - the peak memory of the whole game process from launch to the title screen (the game run
//   headless as a child process, its peak resident size read from wait4);
// - with WR_BENCH_ASSET_BUILD=1: a clean build of every asset on two cores (configure a fresh
//   build folder, then `cmake --build <dir> --target assets` under `taskset -c 0,1`).

#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace wr;
using bench::HeadlessEngine;
using bench::TempDir;

namespace {

/// Runs a program to its end; returns its exit status, with its peak resident size in KB.
int Run(const std::vector<std::string>& args, long& peakKb) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Quiet children: their output would break up the benchmark's table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) return -1;
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_TitleSceneFromItsBundle(benchmark::State& state) {
    const std::string data = TempDir("wr-bench-data");
    EngineOptions o;
    o.headless = true;
    o.dataDir = data;
    o.resourcesDir = WR_RESOURCES_DIR;
    o.streamingDir = WR_STREAMING_DIR;
    o.sets = {{"_AssetType", "Bundle"}};
    if (!fs::exists(std::string(WR_STREAMING_DIR) + "/title.bundle") || !Engine::Get().Init(o)) {
        state.SkipWithError("no title.bundle in the build, or the engine did not start");
        return;
    }
    Log::SetStderr(false);
    World& world = World::Get();
    MgrLevel* level = App::Level();
    for (auto _ : state) {
        state.PauseTiming();
        // Start from an empty scene, past the loading flag of the last load.
        world.UnloadScene(world.ActiveScene());
        world.SetActiveScene(world.CreateScene("empty"));
        while (level->IsLoading()) Engine::Get().Frame();
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        level->LoadScene("title", 0, SceneLoadType::StreamAsync);
        while (level->InTransition()) Engine::Get().Frame();
        const auto t1 = std::chrono::steady_clock::now();
        if (SceneManager::ActiveSceneName() != "title") {
            state.SkipWithError("the title did not load");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    Engine::Get().Shutdown();
    fs::remove_all(data);
}
BENCHMARK(BM_TitleSceneFromItsBundle)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

void BM_PeakMemoryLaunchToTitle(benchmark::State& state) {
    const std::string data = TempDir("wr-bench-data");
    long peakKb = 0;
    for (auto _ : state) {
        // The title is live at about 8.6 s of the headless clock; the run ends just after it and
        // draws its last frame (so the title's pictures are on the renderer too).
        const std::string shot = data + "/title.png";
        const int rc = Run({WR_GAME_EXE, "--headless", "--seconds", "9", "--data-dir", data, "--screenshot", shot}, peakKb);
        if (rc != 0 || !fs::exists(shot)) state.SkipWithError("the game did not run to the title");
    }
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    fs::remove_all(data);
}
BENCHMARK(BM_PeakMemoryLaunchToTitle)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CleanAssetBuild(benchmark::State& state) {
    const std::string source = fs::path(__FILE__).parent_path().parent_path().string();
    const std::string dir = TempDir("wr-bench-assets");
    for (auto _ : state) {
        long peak = 0;
        state.PauseTiming();
        const int configured =
            Run({"cmake", "-S", source, "-B", dir, "-G", "Ninja", "-DWR_BUILD_TESTS=OFF", "-DWR_BUILD_BENCH=OFF"}, peak);
        state.ResumeTiming();
        if (configured != 0 ||
            Run({"taskset", "-c", "0,1", "cmake", "--build", dir, "--target", "assets", "--", "-j2"}, peak) != 0)
            state.SkipWithError("the asset build failed");
    }
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* on = std::getenv("WR_BENCH_ASSET_BUILD"); on && std::string(on) == "1")
        benchmark::RegisterBenchmark("BM_CleanAssetBuild", BM_CleanAssetBuild)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
