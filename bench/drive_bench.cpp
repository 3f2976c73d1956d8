// The driving level's costs that a child could feel:
//  - BM_LevelBusiestFrame: one frame of a level's logic (updates, physics steps, routines, tweens,
//    visibility; nothing is drawn headless) at its busiest: the vehicle driving, the 80 confetti
//    pieces flying, 20 sparkles chasing the vehicle, and every kind of prop on screen;
//  - BM_AutoplayRound: a whole --autoplay round headless, from the splash to the vehicle row again,
//    as game seconds per wall second;
//  - with --window, BM_LevelBusiestFrame draws every frame with SDL's accelerated renderer, not
//    waiting for the display (add --vsync to wait, as the game does):
//      taskset -c 0,1 env LP_NUM_THREADS=2 xvfb-run -s "-screen 0 1280x1024x24" build/bench/drive_bench --window
// Frame times are reported as p50 and p99 counters (milliseconds); nothing is asserted.
#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/GameMain.h"
#include "game/debug/DriveBot.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"
#include "game/drive/StarItem.h"
#include "game/drive/TargetEffect.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;
using namespace wr;
using Clock = std::chrono::steady_clock;

namespace {

bool g_window = false;
bool g_vsync = false;

struct Engine_ {
    std::string dir;
    explicit Engine_(bool autoplay, int car) {
        Log::SetStderr(false);
        std::string t = (fs::temp_directory_path() / "wr-bench-XXXXXX").string();
        dir = mkdtemp(t.data()) ? t : "/tmp";
        EngineOptions o;
        o.headless = !g_window || autoplay;
        o.dataDir = dir;
        o.resourcesDir = WR_RESOURCES_DIR;
        o.streamingDir = WR_STREAMING_DIR;
        o.identity = WrenchRollIdentity();
        o.autoplay = autoplay;
        o.autoplayCar = car;
        o.sets = {{"MgrData.CurrentCar", std::to_string(car)}};
        Engine::Get().Init(o);
    }
    ~Engine_() {
        Engine::Get().Shutdown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Finish(SDL_Renderer* r) {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

SceneObject* Spawn(const char* tmpl, SceneObject* parent, float x, float y) {
    SceneObject* o = ObjectLoader::Instantiate(Resources::Load<PrefabAsset>(tmpl), &parent->GetTransform());
    if (o) o->GetTransform().SetLocalPosition({x, y, 0});
    return o;
}

/// The police car just before the city's finish among a stack of props; the finish's own trigger
/// is off, so the confetti bursts only when asked.
struct BusyLevel {
    TargetEffect* confetti = nullptr;
    EPCar* car = nullptr;
    SceneObject* level = nullptr;
    Vec3 finish{};

    bool Set() {
        Engine& e = Engine::Get();
        StartGame("e_city");
        for (int f = 0; f < 600 && !(MS_Exp::Current() && MS_Exp::Current()->IsReady()); ++f) e.Frame();
        car = MS_Exp::Current() ? MS_Exp::Current()->_EPCar.Get() : nullptr;
        SceneObject* target = World::Get().Find("Level/Finish");
        if (!car || !target) return false;
        level = World::Get().Find("Level");
        target->GetComponent<Collider2D>()->SetEnabled(false);
        confetti = target->GetComponentInChildren<TargetEffect>();
        finish = target->GetTransform().GetLocalPosition();
        const float x = finish.x, y = finish.y;
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 2; ++k)
                Spawn("Drive/Crate", level, x + 250 + 92 * static_cast<float>(i), y + 46 + 91 * static_cast<float>(k));
        Spawn("Drive/Rocket", level, x - 500, y + 300);
        Spawn("Drive/Rocket", level, x + 150, y + 460);
        Spawn("Drive/SpeedBoard", level, x - 250, y + 1);
        Spawn("Drive/SpeedBoard", level, x + 120, y + 1);
        Spawn("Drive/SpringBoard", level, x - 750, y);
        return true;
    }
    /// Back before the arch, four stars collected around it, 80 pieces of confetti in the air.
    void Burst() {
        car->_Rigidbody->SetPosition(Vec2{(finish.x - 420) / 240, (finish.y + 10) / 240});
        car->_Rigidbody->SetVelocity({1, 0});
        for (int i = 0; i < 4; ++i) {
            SceneObject* star = Spawn("Drive/Star", level, finish.x - 300 + 120 * static_cast<float>(i), finish.y + 330);
            for (StarItem* s : star->GetComponentsInChildren<StarItem>(true)) s->BeginAnim(car->GetGameObject());
        }
        confetti->BeginTargetEffect();
    }
};

void BM_LevelBusiestFrame(benchmark::State& state) {
    Engine_ engine(false, 17);
    Engine& e = Engine::Get();
    BusyLevel busy;
    if (!busy.Set()) {
        state.SkipWithError("the city level did not start");
        return;
    }
    // Unpaced, so a frame's time is what it costs, not the wait for the display (--vsync paces it).
    if (g_window && !g_vsync) SDL_RenderSetVSync(e.Renderer(), 0);
    DriveBot bot({});
    for (int f = 0; f < 60; ++f) {
        bot.Step();
        e.Frame();
    }
    std::vector<double> ms;
    SDL_Renderer* r = e.Renderer();
    int bursts = 0;
    for (auto _ : state) {
        // A fresh burst as the last one lands, so every measured frame has confetti in the air.
        if (static_cast<int>(ms.size()) % 150 == 0) {
            busy.Burst();
            ++bursts;
        }
        bot.Step();
        const auto a = Clock::now();
        e.Frame();
        if (g_window) Finish(r);
        const double t = std::chrono::duration<double, std::milli>(Clock::now() - a).count();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["drawables"] = static_cast<double>(RenderSystem::Instance().Drawables().size());
    state.counters["objects"] = static_cast<double>(World::Get().ObjectCount());
    state.counters["bursts"] = bursts;
    state.counters["draw_calls"] = RenderSystem::Instance().LastStats().drawCalls;
}
BENCHMARK(BM_LevelBusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(900)->UseManualTime();

void BM_AutoplayRound(benchmark::State& state) {
    double gameSec = 0, wallSec = 0;
    for (auto _ : state) {
        Engine_ engine(true, 4);
        Engine& e = Engine::Get();
        StartGame();
        bool inLevel = false, done = false;
        const auto a = Clock::now();
        for (int f = 0; f < 60 * 600 && !done; ++f) {
            e.Frame();
            const std::string scene = SceneManager::ActiveSceneName();
            if (scene == "e_city") inLevel = true;
            if (inLevel && scene == "select") done = true;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - a).count();
        state.SetIterationTime(wall);
        gameSec += Time::GetTime();
        wallSec += wall;
        if (!done) state.SkipWithError("the round did not come back to the vehicle row");
    }
    state.counters["game_s"] = gameSec / static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = wallSec > 0 ? gameSec / wallSec : 0;
}
BENCHMARK(BM_AutoplayRound)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return wr::bench::RunBenchmarks(argc, argv, {{"--window", &g_window}, {"--vsync", &g_vsync}}); }
