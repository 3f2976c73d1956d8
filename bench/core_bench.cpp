// Costs of the engine core: the frame loop, waiting routines, start-up, preference writes.
#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;
using namespace wr;
using bench::HeadlessEngine;
using bench::TempDir;

extern char** environ;

namespace {

// A component as the game writes them (WR_COMPONENT), overriding Update only.
struct Counter : Component {
    WR_COMPONENT(Counter, Component)
public:
    int n = 0;
    void Update() override { ++n; }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void Update() = 0;
};
struct PlainCounter : Plain {
    int n = 0;
    void Update() override { ++n; }
};

// The world's Update phase over 1000 objects with a trivial update each.
void BM_WorldUpdate1000(benchmark::State& state) {
    HeadlessEngine e;
    for (int i = 0; i < 1000; ++i) World::Get().CreateObject("o")->AddComponent<Counter>();
    Engine::Get().Frame();  // runs Start
    for (auto _ : state) World::Get().RunUpdate();
}
BENCHMARK(BM_WorldUpdate1000);

// The floor: a plain loop of 1000 virtual calls on heap objects.
void BM_PlainVirtual1000(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> v;
    for (int i = 0; i < 1000; ++i) v.push_back(std::make_unique<PlainCounter>());
    for (auto _ : state)
        for (auto& p : v) p->Update();
}
BENCHMARK(BM_PlainVirtual1000);

// The same plain loop with the objects spread through memory as scene objects spread them
// (each next to a few hundred bytes of other allocations): shows what the layout alone costs.
void BM_PlainVirtual1000Spread(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> v;
    std::vector<std::unique_ptr<char[]>> filler;
    for (int i = 0; i < 1000; ++i) {
        filler.push_back(std::make_unique<char[]>(320));
        v.push_back(std::make_unique<PlainCounter>());
    }
    for (auto _ : state)
        for (auto& p : v) p->Update();
}
BENCHMARK(BM_PlainVirtual1000Spread);

// The same plain loop over objects the size of a component (one cache line each): the floor for
// any design whose updatable objects carry a few fields of state.
struct PlainSized : Plain {
    char state[48]{};
    int n = 0;
    void Update() override { ++n; }
};
void BM_PlainVirtual1000LineSized(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> v;
    for (int i = 0; i < 1000; ++i) v.push_back(std::make_unique<PlainSized>());
    for (auto _ : state)
        for (auto& p : v) p->Update();
}
BENCHMARK(BM_PlainVirtual1000LineSized);

// A whole headless frame with 1000 objects updating.
void BM_Frame1000(benchmark::State& state) {
    HeadlessEngine e;
    for (int i = 0; i < 1000; ++i) World::Get().CreateObject("o")->AddComponent<Counter>();
    for (auto _ : state) Engine::Get().Frame();
}
BENCHMARK(BM_Frame1000);

struct Waiter : Component {
    Routine Sleep() { co_await Wait::Seconds(1e6); }
};

// One frame's routine tick with 10 000 routines each waiting on a game-time delay.
void BM_Routines10000Waiting(benchmark::State& state) {
    HeadlessEngine e;
    Waiter* w = World::Get().CreateObject("w")->AddComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w->StartRoutine(w->Sleep());
    for (auto _ : state) {
        Time::BeginFrame(1.0 / 60);
        RoutineScheduler::Instance().TickFrame();
    }
}
BENCHMARK(BM_Routines10000Waiting)->Unit(benchmark::kMicrosecond);

// One committed integer write.
void BM_PrefIntWrite(benchmark::State& state) {
    const std::string dir = TempDir();
    PrefStore::Open(dir + "/prefs.sqlite");
    int32_t i = 0;
    for (auto _ : state) PrefStore::SetInt("LevelPassed3", ++i);
    PrefStore::Close();
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefIntWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole process, headless, from start to the end of its first frame of an empty first scene.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const std::string dir = TempDir();
    const std::string exe = WR_GAME_EXE;
    for (auto _ : state) {
        std::vector<std::string> args = {exe, "--headless", "--frames", "1", "--data-dir", dir};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (rc != 0) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
