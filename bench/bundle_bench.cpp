// Cost of opening a vehicle-sized bundle (an atlas picture of a few hundred KB and a template)
// and loading its asset: straight from the file, and the way the bundle service does it
// (a file:// web request polled by the frame loop, the zip opened from the received bytes).
// Uses StreamingAssets/tractor.bundle when the build made it, else a bundle of the same shape.
#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <zip.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace wr;
using bench::HeadlessEngine;
using bench::TempDir;

namespace {

// A template with the parts, outlines and steps of a vehicle, about the size the tool writes.
std::string VehicleTemplate() {
    nlohmann::json parts = nlohmann::json::array();
    for (int i = 0; i < 40; ++i)
        parts.push_back({{"name", "Part" + std::to_string(i)},
                         {"position", {i * 0.1, i * 0.05, 0}},
                         {"components",
                          {{{"type", "UISprite"}, {"atlas", "Atlases/bench_car"}, {"spriteName", "part" + std::to_string(i)}}}}});
    return nlohmann::json{{"name", "bench_car"}, {"children", parts}}.dump(2);
}

// A picture of coloured noise: it does not compress, so its PNG stays a few hundred KB.
std::string NoisePng(const std::string& dir, int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 rng(7);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < side * side; ++i) px[i] = rng();
    const std::string path = dir + "/noise.png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Fixture {
    std::string dir = TempDir();
    std::string bundlePath;
    std::string assetName;
    uintmax_t bytes = 0;
    Fixture() {
        Log::SetStderr(false);
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.resourcesDir = WR_RESOURCES_DIR;
        o.streamingDir = WR_STREAMING_DIR;
        Engine::Get().Init(o);
        const std::string built = std::string(WR_STREAMING_DIR) + "/tractor.bundle";
        if (fs::exists(built)) {
            bundlePath = built;
            assetName = "tractor";
        } else {
            bundlePath = dir + "/bench_car.bundle";
            assetName = "bench_car";
            const std::string png = NoisePng(dir, 320);
            const std::string tpl = VehicleTemplate();
            const std::string atlas = R"({"image": "bench_car.png", "size": [320, 320], "sprites": {}})";
            zip_t* z = zip_open(bundlePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
            zip_file_add(z, "Atlases/bench_car.png", zip_source_buffer(z, png.data(), png.size(), 0), 0);
            zip_file_add(z, "Atlases/bench_car.atlas.json", zip_source_buffer(z, atlas.data(), atlas.size(), 0), 0);
            zip_file_add(z, "Vehicles/bench_car.prefab.json", zip_source_buffer(z, tpl.data(), tpl.size(), 0), 0);
            zip_close(z);
        }
        bytes = fs::file_size(bundlePath);
    }
    ~Fixture() {
        Engine::Get().Shutdown();
        fs::remove_all(dir);
    }
};

Fixture& F() {
    static Fixture f;
    return f;
}

// Loads the asked asset and reads the atlas picture out of the zip too, as the renderer would,
// then closes the bundle. False (after telling the benchmark) when either did not load.
template <class BundlePtr>
bool TakeAssetAndClose(const BundlePtr& bundle, Fixture& f, benchmark::State& state) {
    auto asset = bundle ? bundle->LoadAsset(f.assetName) : nullptr;
    if (!asset) {
        state.SkipWithError("the bundle or its asset did not load");
        return false;
    }
    for (const std::string& e : bundle->GetAllAssetNames())
        if (e.ends_with(".png")) benchmark::DoNotOptimize(bundle->Read(e));
    bundle->Unload(false);
    return true;
}

void BM_OpenBundleFileAndLoadAsset(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        std::string err;
        if (!TakeAssetAndClose(AssetBundle::LoadFromFile(f.bundlePath, err), f, state)) break;
    }
    state.counters["bundle_KB"] = static_cast<double>(f.bytes) / 1024.0;
}
BENCHMARK(BM_OpenBundleFileAndLoadAsset)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_BundleRequestAndLoadAsset(benchmark::State& state) {
    Fixture& f = F();
    for (auto _ : state) {
        auto req = GetAssetBundle("file://" + f.bundlePath);
        req->Send();
        while (!req->IsDone()) Engine::Get().Frame();
        if (!TakeAssetAndClose(DownloadHandlerAssetBundle::GetContent(*req), f, state)) break;
    }
    state.counters["bundle_KB"] = static_cast<double>(f.bytes) / 1024.0;
}
BENCHMARK(BM_BundleRequestAndLoadAsset)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
