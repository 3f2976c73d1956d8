// Costs of the tweens: 2000 tween components running (one tween pass, and a whole headless
// frame), 2000 value tweens running, and ending 2000 value tweens at once.
#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweener.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace wr;
using bench::HeadlessEngine;
using bench::TempDir;

namespace {

constexpr int kTweens = 2000;
constexpr float kFrameSec = 1.0f / 60;

// Button-like objects, each with a ping-pong position tween and half of them a looping scale
// tween too, eased, so none ever finishes.
void MakeUiTweens(int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject* o = World::Get().CreateObject("button");
        if (i % 2 == 0) {
            auto* t = o->AddComponent<TweenPosition>();
            t->to = {100, static_cast<float>(i), 0};
            t->duration = 0.5f + static_cast<float>(i % 7) * 0.1f;
            t->style = TweenStyle::PingPong;
            t->method = Ease::QuadInOut;
        } else {
            auto* t = o->AddComponent<TweenScale>();
            t->to = {1.2f, 1.2f, 1};
            t->duration = 0.3f + static_cast<float>(i % 5) * 0.1f;
            t->style = TweenStyle::Loop;
            t->method = Ease::BackOut;
        }
    }
}

void MakeValueTweens(int count) {
    for (int i = 0; i < count; ++i) {
        SceneObject* o = World::Get().CreateObject("star");
        Tweens::Move(o, {100, 50, 0}, 1000).SetEase(Ease::QuadOut).SetLoops(-1, LoopType::Yoyo);
    }
}

// One pass of the tween components over 2000 running tweens.
void BM_UITweensTick2000(benchmark::State& state) {
    HeadlessEngine e;
    MakeUiTweens(kTweens);
    if (UITweener::RunningCount() != kTweens) state.SkipWithError("tweens not running");
    for (auto _ : state) UITweener::TickAll(kFrameSec, kFrameSec);
    state.counters["tweens"] = static_cast<double>(UITweener::RunningCount());
}
BENCHMARK(BM_UITweensTick2000)->Unit(benchmark::kMicrosecond);

// A whole headless frame with those 2000 tweens running, and the same frame with none.
void BM_Frame2000UITweens(benchmark::State& state) {
    HeadlessEngine e;
    MakeUiTweens(static_cast<int>(state.range(0)));
    Engine::Get().Frame();
    for (auto _ : state) Engine::Get().Frame();
}
BENCHMARK(BM_Frame2000UITweens)->Arg(0)->Arg(kTweens)->Unit(benchmark::kMicrosecond);

// One pass of 2000 running value tweens (moves of objects, eased, yoyo loops).
void BM_ValueTweensTick2000(benchmark::State& state) {
    HeadlessEngine e;
    MakeValueTweens(kTweens);
    Tweens::Tick(kFrameSec, kFrameSec);  // starts them
    for (auto _ : state) Tweens::Tick(kFrameSec, kFrameSec);
    state.counters["tweens"] = Tweens::Count();
}
BENCHMARK(BM_ValueTweensTick2000)->Unit(benchmark::kMicrosecond);

// KillAll with 2000 value tweens running (the scene teardown does this); the set-up is not timed.
void BM_KillAll2000(benchmark::State& state) {
    HeadlessEngine e;
    for (auto _ : state) {
        state.PauseTiming();
        World::Get().Reset();
        MakeValueTweens(kTweens);
        Tweens::Tick(kFrameSec, kFrameSec);
        state.ResumeTiming();
        const int n = Tweens::KillAll();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_KillAll2000)->Unit(benchmark::kMicrosecond);

// Killing the tweens of one object among 2000 running.
void BM_KillOneObjectOf2000(benchmark::State& state) {
    HeadlessEngine e;
    MakeValueTweens(kTweens);
    SceneObject* probe = World::Get().CreateObject("probe");
    for (auto _ : state) {
        Tweens::Move(probe, {1, 1, 0}, 1);
        benchmark::DoNotOptimize(Tweens::Kill(probe));
    }
}
BENCHMARK(BM_KillOneObjectOf2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
