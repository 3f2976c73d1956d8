// Cost of one touch event with 300 widgets under the finger: the hit test alone (topmost of 300
// colliders in draw order), and a press plus release handed through the UI event system.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace wr;

namespace {

// Counts the clicks that reach its object, so that BM_PressRelease can tell whether its events
// arrived as well as what they cost.
struct Counter : Component {
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

// A headless engine with the widget stack in it, for the length of one benchmark call. Engine and
// World are reached through global accessors, so only one Scene may be alive at a time.
struct Scene {
    std::string dir;
    Counter* top = nullptr;

    explicit Scene(int widgets) {
        Log::SetStderr(false);
        std::string t = (fs::temp_directory_path() / "wr-bench-XXXXXX").string();
        dir = mkdtemp(t.data()) ? t : "/tmp";
        EngineOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.resourcesDir = WR_RESOURCES_DIR;
        Engine::Get().Init(o);
        auto atlas = Atlas::Load("common");
        World& w = World::Get();
        SceneObject* root = w.CreateObject("UI Root");
        root->AddComponent<UIRoot>();
        SceneObject* cam = w.CreateObject("Camera", &root->GetTransform());
        cam->AddComponent<Camera>();
        cam->AddComponent<UICamera>();
        // Ten panels of thirty buttons, all over the middle of the screen.
        for (int p = 0; p < 10; ++p) {
            SceneObject* po = w.CreateObject("Panel", &root->GetTransform());
            po->AddComponent<UIPanel>()->depth = p;
            // Whole division: 300 widgets give 30 to a panel and 30 give 3, and a remainder is
            // dropped. Below 10 there is no button and top stays null, which both benchmarks
            // dereference.
            for (int i = 0; i < widgets / 10; ++i) {
                SceneObject* o = w.CreateObject("Button", &po->GetTransform());
                // The shifts, at most 18 by 12, are small against the 200-unit boxes, so all the
                // buttons overlap; button 29 sits at (3, 12).
                o->GetTransform().SetLocalPosition({static_cast<float>(i % 7) * 3, static_cast<float>(i % 5) * 3, 0});
                auto* s = o->AddComponent<UISprite>();
                s->atlas = AtlasRef(atlas);
                s->spriteName = "white";
                s->width = s->height = 200;
                s->depth = i;
                auto* box = o->AddComponent<BoxCollider2D>();
                box->usedByPhysics = false;
                box->size = {200, 200};
                // Overwritten on each pass, so it ends at the last button of the last panel, which
                // has the highest panel depth and widget depth. BM_HitTest expects that one to
                // win.
                top = o->AddComponent<Counter>();
            }
        }
        Engine::Get().Frame();
    }
    ~Scene() {
        Engine::Get().Shutdown();
        fs::remove_all(dir);
    }
};

void BM_HitTest(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    const Vec2 centre{512, 384};
    SceneObject* hit = nullptr;
    for (auto _ : state) {
        hit = UICamera::RaycastAll(centre);
        benchmark::DoNotOptimize(hit);
    }
    // Outside the loop, so the comparison is not timed; it looks at the last hit only.
    if (hit != s.top->GetGameObject()) state.SkipWithError("the topmost widget was not the one hit");
}

// One press and one release: two events, reported per event.
void BM_PressRelease(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    const std::vector<PointerEvent> tap{{PointerEvent::Down, 0, {512, 384}, false}, {PointerEvent::Up, 0, {512, 384}, false}};
    for (auto _ : state) UICamera::ProcessEvents(tap);
    state.SetItemsProcessed(state.iterations() * 2);
    // Each tap must give exactly one click. The count starts from zero because every call builds
    // its own Scene.
    if (s.top->clicks != static_cast<int>(state.iterations())) state.SkipWithError("clicks went astray");
}

BENCHMARK(BM_HitTest)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PressRelease)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
