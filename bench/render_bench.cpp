// 500 textured, turned, half-transparent sprites at 1024 x 768: drawn through our widgets (sort,
// transforms, batching) against the same pictures drawn by a plain loop of SDL calls, in one run.
// The ratio of the two is what the widgets cost on top of SDL.
//
//   render_bench                      headless: the software renderer
//   render_bench --window             a window with SDL's accelerated renderer (run under
//                                     xvfb-run -s "-screen 0 1280x1024x24" without a display)
#include "bench/BenchEngine.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace fs = std::filesystem;
using namespace wr;

namespace {

constexpr int kSprites = 500;
constexpr int kSize = 64;  // design units = pixels at 1024 x 768
// Read once, when the first TheScene() call builds the engine; a change after that has no effect.
bool g_window = false;

// x and y are offsets from the screen centre with y pointing up; the plain loops turn them into
// SDL pixels. alpha runs from 0 to 1.
struct Placed {
    float x, y, angleDeg, alpha;
};

// The same layout for both ways of drawing.
std::vector<Placed> Layout() {
    // The fixed seed repeats the layout on each call. Braces evaluate left to right, so each
    // sprite draws x, y, angle, alpha in that order; reordering them changes the whole picture.
    // Centres reach 480 across and a turned sprite about 45 further, so some cross the screen edge
    // at 512.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-480, 480), uy(-350, 350), ua(0, 360), ual(0.4f, 0.9f);
    std::vector<Placed> v(kSprites);
    for (auto& p : v) p = {ux(rng), uy(rng), ua(rng), ual(rng)};
    return v;
}

// Owns the engine for the whole run and builds the widget tree from placed, which is filled before
// the constructor body runs.
struct Scene {
    std::string dir;
    std::shared_ptr<Atlas> atlas;
    const AtlasSprite* star = nullptr;
    std::vector<Placed> placed = Layout();

    Scene() {
        Log::SetStderr(false);
        std::string t = (fs::temp_directory_path() / "wr-bench-XXXXXX").string();
        dir = mkdtemp(t.data()) ? t : "/tmp";
        EngineOptions o;
        o.headless = !g_window;
        o.dataDir = dir;
        o.resourcesDir = WR_RESOURCES_DIR;
        Engine::Get().Init(o);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(Engine::Get().Renderer(), &info);
        // Goes to stderr, so the figures can be matched to a renderer without mixing into the
        // table on stdout.
        std::fprintf(stderr, "renderer: %s\n", info.name);
        atlas = Atlas::Load("showcase");
        star = atlas ? atlas->Find("sc_star") : nullptr;

        World& w = World::Get();
        SceneObject* root = w.CreateObject("UI Root");
        root->AddComponent<UIRoot>();
        SceneObject* cam = w.CreateObject("Camera", &root->GetTransform());
        cam->AddComponent<Camera>()->backgroundColor = Color::Black();
        SceneObject* panel = w.CreateObject("Panel", &root->GetTransform());
        panel->AddComponent<UIPanel>();
        for (const Placed& p : placed) {
            SceneObject* o = w.CreateObject("Star", &panel->GetTransform());
            o->GetTransform().SetLocalPosition({p.x, p.y, 0});
            o->GetTransform().SetLocalRotationDeg(p.angleDeg);
            auto* s = o->AddComponent<UISprite>();
            s->atlas = AtlasRef(atlas);
            s->spriteName = "sc_star";
            s->width = s->height = kSize;
            s->alpha = p.alpha;
        }
        // One frame runs before any timing, which keeps first-frame work out of the measured
        // loops.
        Engine::Get().Frame();
    }
    ~Scene() {
        Engine::Get().Shutdown();
        fs::remove_all(dir);
    }
};

// Built on first use, after main has started, then shared by the benchmarks and destroyed at exit.
Scene& TheScene() {
    static Scene s;
    return s;
}

// Waits until the renderer has really drawn: a one-pixel read-back ends the frame's work.
void Finish(SDL_Renderer* r) {
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

void BM_Widgets(benchmark::State& state) {
    // s is not read here, but the call must come before Renderer(): it is what starts the engine.
    Scene& s = TheScene();
    SDL_Renderer* r = Engine::Get().Renderer();
    for (auto _ : state) {
        // Render is called directly instead of a whole engine frame, with the same clear and
        // read-back as the plain loops, so only the drawing differs.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        RenderSystem::Instance().Render(r);
        Finish(r);
    }
    state.counters["drawCalls"] = RenderSystem::Instance().LastStats().drawCalls;
    state.counters["sprites"] = RenderSystem::Instance().LastStats().drawables;
}

// Plain SDL, one call per sprite: the rotated quad as geometry.
void BM_PlainGeometry(benchmark::State& state) {
    Scene& s = TheScene();
    SDL_Renderer* r = Engine::Get().Renderer();
    SDL_Texture* tex = s.atlas->texture->Handle(r);
    const float tw = static_cast<float>(s.atlas->texture->GetWidth()), th = static_cast<float>(s.atlas->texture->GetHeight());
    // Geometry takes texture coordinates from 0 to 1: a sprite at x 64, 64 wide, in a 256-pixel
    // atlas spans 0.25 to 0.5.
    const float u0 = static_cast<float>(s.star->x) / tw, u1 = static_cast<float>(s.star->x + s.star->w) / tw;
    const float v0 = static_cast<float>(s.star->y) / th, v1 = static_cast<float>(s.star->y + s.star->h) / th;
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Placed& p : s.placed) {
            // The angle is negated because SDL's y points down. At 90 degrees c is 0 and sn is -1,
            // so the top-left corner (-32, -32) lands at (-32, 32), bottom left: a
            // counterclockwise quarter turn.
            const float a = -p.angleDeg * kDeg2Rad, c = std::cos(a), sn = std::sin(a), h = kSize * 0.5f;
            const float cx = 512 + p.x, cy = 384 - p.y;
            // Corners go bottom left, top left, top right, bottom right; us, vs and idx rely on
            // this order.
            const float lx[4] = {-h, -h, h, h}, ly[4] = {h, -h, -h, h};
            const float us[4] = {u0, u0, u1, u1}, vs[4] = {v1, v0, v0, v1};
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) {
                v[i].position = {cx + lx[i] * c - ly[i] * sn, cy + lx[i] * sn + ly[i] * c};
                // The cast truncates: 0.5 gives 127.
                v[i].color = {255, 255, 255, static_cast<Uint8>(p.alpha * 255)};
                v[i].tex_coord = {us[i], vs[i]};
            }
            SDL_RenderGeometry(r, tex, v, 4, idx, 6);
        }
        Finish(r);
    }
}

// Plain SDL, the classic way: a rotated copy per sprite.
void BM_PlainCopyEx(benchmark::State& state) {
    Scene& s = TheScene();
    SDL_Renderer* r = Engine::Get().Renderer();
    SDL_Texture* tex = s.atlas->texture->Handle(r);
    const SDL_Rect src{s.star->x, s.star->y, s.star->w, s.star->h};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Placed& p : s.placed) {
            // SDL wants the top-left corner, hence the half size taken off: a sprite at (0, 0)
            // starts at (480, 352).
            const SDL_FRect dst{512 + p.x - kSize * 0.5f, 384 - p.y - kSize * 0.5f, kSize, kSize};
            // Alpha is state on the texture here, not on a vertex, so it is set before each copy.
            SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(p.alpha * 255));
            // A null centre turns the picture about the middle of dst.
            SDL_RenderCopyExF(r, tex, &src, &dst, -p.angleDeg, nullptr, SDL_FLIP_NONE);
        }
        Finish(r);
    }
    // The atlas texture outlives this benchmark; without the reset it would keep the last sprite's
    // alpha.
    SDL_SetTextureAlphaMod(tex, 255);
}

BENCHMARK(BM_Widgets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainGeometry)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainCopyEx)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return wr::bench::RunBenchmarks(argc, argv, {{"--window", &g_window}}); }
