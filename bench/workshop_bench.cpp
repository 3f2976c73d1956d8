// The workshop's two costs that a child could feel:
//  - loading a vehicle's workshop asset from its bundle, as the workshop does it (the bundle read
//    through a file:// request polled by the frame loop, the template instantiated, the first
//    batch spawned): the whole time and the longest frame on the way;
//  - a frame of the workshop's logic (every update, routine, tween and visibility test; nothing is
//    drawn headless) with every part of the largest vehicle on screen and the conveyor running.
#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GameMain.h"
#include "game/data/MgrData.h"
#include "game/workshop/AssembleView.h"
#include "game/workshop/Car.h"
#include "game/workshop/Part.h"
#include "game/workshop/PartShadow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace wr;
using Clock = std::chrono::steady_clock;

namespace {

struct WorkshopEngine {
    std::string dir = bench::TempDir();
    explicit WorkshopEngine(int car) {
        Log::SetStderr(false);
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.resourcesDir = WR_RESOURCES_DIR;
        o.streamingDir = WR_STREAMING_DIR;
        o.sets = {{"MgrData.CurrentCar", std::to_string(car)}};
        o.identity = WrenchRollIdentity();
        Engine::Get().Init(o);
    }
    ~WorkshopEngine() {
        Engine::Get().Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

bool BeltIdle() {
    if (!Car::theCar || AssembleView::bRun) return false;
    for (const Ref<Part>& r : Car::theCar->Parts)
        if (Part* p = r.Get(); p && p->State == PartState::PartState_Conveyor) return true;
    return false;
}

/// Fits a part by its own handlers, without a finger: a press, one drag onto the outline, a release.
void Fit(Part& part) {
    const Camera* cam = Camera::GetMain();
    PartShadow* target = part.Shadow.Get();
    if (part.IsWheel || part.SimilarCover)
        for (PartShadow* s : part.IsWheel ? Car::theCar->WheelList : Car::theCar->SimilarCoverList)
            if (std::find(PartShadow::CurrentPartShadow.begin(), PartShadow::CurrentPartShadow.end(), s) !=
                PartShadow::CurrentPartShadow.end()) {
                target = s;
                break;
            }
    if (!cam || !target) return;
    const Vec2 from = cam->WorldToScreenPoint(part.GetTransform().GetPosition()).GetXY();
    const Vec2 to = cam->WorldToScreenPoint(target->GetTransform().GetPosition()).GetXY();
    part.OnPress(true);
    part.OnDrag(to - from);
    part.OnPress(false);
}

// Vehicle 13 (the garbage truck) has the most parts: 11 in 4 steps.
constexpr int kLargest = 13;

void BM_LoadWorkshopAsset(benchmark::State& state) {
    const int car = static_cast<int>(state.range(0));
    double longestMs = 0, vehicleMs = 0, sceneMs = 0;
    int runs = 0;
    for (auto _ : state) {
        WorkshopEngine engine(car);
        Engine& e = Engine::Get();
        // The scene first (its backgrounds and conveyor), then the vehicle from its bundle.
        auto start = Clock::now();
        StartGame("assemble");
        for (int f = 0; f < 600 && SceneManager::ActiveSceneName() != "assemble"; ++f) e.Frame();
        sceneMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        start = Clock::now();
        for (int f = 0; f < 600 && !Car::theCar; ++f) {
            const auto a = Clock::now();
            e.Frame();
            longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000);
        vehicleMs += ms;
        ++runs;
    }
    state.counters["vehicle_ms"] = vehicleMs / runs;
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["scene_first_ms"] = sceneMs / runs;
}
BENCHMARK(BM_LoadWorkshopAsset)->Arg(0)->Arg(kLargest)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_WorkshopFrameAllParts(benchmark::State& state) {
    WorkshopEngine engine(kLargest);
    Engine& e = Engine::Get();
    StartGame("assemble");
    // Every step but the last fitted; the last batch rides in, so every part is on screen.
    for (int f = 0; f < 3000; ++f) {
        e.Frame();
        if (!BeltIdle()) continue;
        if (Car::theCar->StepIndex == Car::theCar->StepCount() - 1) break;
        for (const Ref<Part>& r : Car::theCar->Parts)
            if (Part* p = r.Get(); p && p->State == PartState::PartState_Conveyor) Fit(*p);
    }
    const size_t parts = Car::theCar ? Car::theCar->Parts.size() : 0;
    double longestMs = 0;
    for (auto _ : state) {
        // Keep the conveyor running and the outlines blinking, as while a batch travels in.
        AssembleView::bRun = true;
        const auto a = Clock::now();
        e.Frame();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(Clock::now() - a).count());
    }
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["longest_frame_ms"] = longestMs;
}
BENCHMARK(BM_WorkshopFrameAllParts)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
