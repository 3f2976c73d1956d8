// Loads in slices: a 500-part template and a 300-object scene loaded in the background, each frame
// timed whole. Reports the total time, the longest single frame and the number of frames; the
// target is that no frame of a load spends more than 4 ms on it. Both name the 2048 x 1024 title
// atlas, so its picture loads inside the same frames. Also the most one frame spent on pictures
// (unpacking, making renderer textures, filling them) and on making renderer textures alone.
//
//   load_bench                        headless (the software renderer keeps the pixels)
//   load_bench --window               in a window (the accelerated renderer takes the pictures;
//                                     run it under xvfb-run, pinned, SDL_RENDER_VSYNC=0)
#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/render/Atlas.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace wr;

namespace {

bool g_window = false;

const char* kSprites[] = {"title_star", "title_cloud_a", "title_cloud_b", "title_play", "title_cn_wheel", "title_star_small"};

// A part as a vehicle template holds it: a sprite, a collider, an outline child with its own sprite.
nlohmann::json Part(int i) {
    const std::string n = std::to_string(i);
    return {{"name", "Part" + n},
            {"position", {(i % 25) * 40 - 500, (i / 25) * 30 - 300, 0}},
            {"rotation", (i * 7) % 360},
            {"components",
             {{{"type", "UISprite"},
               {"atlas", "title"},
               {"spriteName", kSprites[i % 6]},
               {"width", 60},
               {"height", 60},
               {"depth", i % 10}},
              {{"type", "BoxCollider2D"}, {"size", {60, 60}}, {"usedByPhysics", false}}}},
            {"children",
             {{{"name", "Outline"},
               {"position", {0, 0, 0}},
               {"active", false},
               {"components",
                {{{"type", "UISprite"},
                  {"atlas", "title"},
                  {"spriteName", kSprites[(i + 3) % 6]},
                  {"width", 64},
                  {"height", 64},
                  {"color", "#ffffff80"},
                  {"depth", 20}}}}}}}};
}

struct Assets {
    std::string dir = bench::TempDir("wr-load");
    Assets() {
        fs::create_directories(dir + "/Scenes");
        fs::create_directories(dir + "/Prefabs");
        for (const char* sub : {"Atlases", "Fonts", "Audios", "Animations", "Debug"})
            if (fs::exists(fs::path(WR_RESOURCES_DIR) / sub))
                fs::create_directory_symlink(fs::path(WR_RESOURCES_DIR) / sub, dir + "/" + sub);
        nlohmann::json parts = nlohmann::json::array();
        for (int i = 0; i < 500; ++i) parts.push_back(Part(i));
        std::ofstream(dir + "/Prefabs/Bench500.prefab.json") << nlohmann::json{{"name", "Bench500"}, {"children", parts}}.dump(1);
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"name", "UI Root"},
                           {"components", {{{"type", "UIRoot"}, {"manualHeight", 768}}}},
                           {"children", {{{"name", "Camera"}, {"components", {{{"type", "Camera"}}, {{"type", "UICamera"}}}}}}}});
        for (int i = 0; i < 299; ++i) objects.push_back(Part(i));
        std::ofstream(dir + "/Scenes/bench300.scene.json") << nlohmann::json{{"objects", objects}}.dump(1);
    }
    ~Assets() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Wall time per frame, and the thread's CPU time per frame: on a busy machine the wall time
// also counts the time other programs had the core.
struct Frames {
    double total = 0, longest = 0, longestCpu = 0, longestPicture = 0, longestCreate = 0;
    int count = 0;
    void Run() {
        const double tick = 1e3 / static_cast<double>(SDL_GetPerformanceFrequency());
        const uint64_t p0 = Texture::PictureTicks(), k0 = Texture::CreateTicks();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        Engine::Get().Frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double picture = static_cast<double>(Texture::PictureTicks() - p0) * tick;
        const double create = static_cast<double>(Texture::CreateTicks() - k0) * tick;
        total += ms;
        longest = std::max(longest, ms);
        const double cpu = ThreadCpuMs() - c0;
        longestCpu = std::max(longestCpu, cpu);
        longestPicture = std::max(longestPicture, picture);
        longestCreate = std::max(longestCreate, create);
        ++count;
        if (std::getenv("WR_LOAD_FRAMES"))
            std::fprintf(stderr, "frame %d: %.2f ms, CPU %.2f ms (pictures %.2f, of it making textures %.2f)\n", count, ms, cpu,
                         picture, create);
    }
    void Add(const Frames& f) {
        total += f.total;
        longest = std::max(longest, f.longest);
        longestCpu = std::max(longestCpu, f.longestCpu);
        longestPicture = std::max(longestPicture, f.longestPicture);
        longestCreate = std::max(longestCreate, f.longestCreate);
        count += f.count;
    }
};

// Every iteration starts cold: no cached atlas, no objects of the last one.
void Clean() {
    World::Get().Reset();
    Resources::ClearCache();
    Engine::Get().Frame();
}

void Report(benchmark::State& state, const Frames& f, int iterations) {
    state.counters["total_ms"] = f.total / iterations;
    state.counters["longest_frame_ms"] = f.longest;
    state.counters["longest_frame_cpu_ms"] = f.longestCpu;
    state.counters["longest_picture_ms"] = f.longestPicture;
    state.counters["longest_create_ms"] = f.longestCreate;
    state.counters["frames"] = static_cast<double>(f.count) / iterations;
}

void BM_Template500Async(benchmark::State& state) {
    Assets assets;
    bench::HeadlessEngine engine(!g_window);
    SceneManager::wallClockSlices = true;  // slices as a device's frames see them
    Resources::SetRoot(assets.dir);
    Frames all;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        state.ResumeTiming();
        Frames f;
        auto op = SceneManager::InstantiateAsync("Prefabs/Bench500");
        while (!op->isDone) f.Run();
        f.Run();  // the frame its components start in
        if (op->failed || !op->GetResult()) state.SkipWithError("the template did not load");
        all.Add(f);
        ++n;
    }
    Report(state, all, n);
}
BENCHMARK(BM_Template500Async)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Scene300Async(benchmark::State& state) {
    Assets assets;
    bench::HeadlessEngine engine(!g_window);
    SceneManager::wallClockSlices = true;  // slices as a device's frames see them
    Resources::SetRoot(assets.dir);
    Frames all;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        state.ResumeTiming();
        Frames f;
        auto op = SceneManager::LoadSceneAsync("bench300");
        while (!op->isDone) f.Run();
        f.Run();
        if (op->failed || !World::Get().Find("Part298")) state.SkipWithError("the scene did not load");
        all.Add(f);
        ++n;
    }
    Report(state, all, n);
}
BENCHMARK(BM_Scene300Async)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same scene loaded in one frame (LoadScene), for comparison.
void BM_Scene300AtOnce(benchmark::State& state) {
    Assets assets;
    bench::HeadlessEngine engine(!g_window);
    SceneManager::wallClockSlices = true;  // slices as a device's frames see them
    Resources::SetRoot(assets.dir);
    Frames all;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Clean();
        state.ResumeTiming();
        Frames f;
        SceneManager::LoadScene("bench300");
        f.Run();
        f.Run();
        all.Add(f);
        ++n;
    }
    Report(state, all, n);
}
BENCHMARK(BM_Scene300AtOnce)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return wr::bench::RunBenchmarks(argc, argv, {{"--window", &g_window}}); }
