// Loads in slices: the JSON parse gives what the library gives whatever the slices, and a
// background scene or template load builds across frames with nothing live until it switches on.

#include "engine/scene/ObjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SlicedJson.h"
#include "engine/scene/World.h"
#include "tests/support/Harness.h"
#include "tests/support/TempResources.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using nlohmann::json;
using test::Harness;

// Parses with a deadline already past, so every step does the least it can.
json ParseInSmallestSlices(const std::string& text, int& steps, std::string& error) {
    SlicedJson p(text);
    steps = 0;
    while (!p.Step(0)) ++steps;
    error = p.Error();
    return p.Failed() ? json() : p.Result();
}

json Big() {
    json parts = json::array();
    for (int i = 0; i < 400; ++i)
        parts.push_back({{"name", "Part" + std::to_string(i)},
                         {"k\"ey\\é", {1.5, -2e-3, true, nullptr, "x\ny"}},
                         {"children", {json::object(), json::array(), {{"deep", {{{"a", {1, 2, {3, {4}}}}}}}}}}});
    return {{"objects", parts}, {"n", 42}, {"empty", json::object()}};
}

TEST(SlicedJson, GivesWhatTheLibraryGivesWhateverTheSlices) {
    struct Case {
        const char* what;
        std::string text;
        bool manySlices;
    };
    const std::vector<Case> cases = {
        {"a large document", Big().dump(), true},
        {"the same, indented", Big().dump(2), true},
        {"a large array at the top", json(std::vector<json>(3000, json{{"v", "value"}})).dump(), true},
        {"a small object", R"({"a": [1, 2, {"b": "c"}]})", false},
        {"a lone number", " 12.5 ", false},
        {"a lone string", R"("hé\"llo")", false},
    };
    for (const Case& c : cases) {
        int steps = 0;
        std::string error;
        const json got = ParseInSmallestSlices(c.text, steps, error);
        EXPECT_TRUE(error.empty()) << c.what << ": " << error;
        EXPECT_EQ(got, json::parse(c.text)) << c.what;
        if (c.manySlices) {
            EXPECT_GT(steps, 50) << c.what;
        }
    }
}

TEST(SlicedJson, RefusesBrokenTextWithItsPlace) {
    const std::string big = Big().dump();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut short", big.substr(0, big.size() - 30)},
        {"text after the document", big + " x"},
        {"a missing comma between large members", std::string("{\"a\": ") + big + " \"b\": 1}"},
        {"a bad value inside", std::string("[") + big + ", tru]"},
        {"nothing", ""},
    };
    for (const auto& [what, text] : cases) {
        int steps = 0;
        std::string error;
        ParseInSmallestSlices(text, steps, error);
        EXPECT_NE(error.find("at byte"), std::string::npos) << what << ": " << error;
    }
}

struct Counted : Component {
    WR_COMPONENT(Counted, Component)
public:
    static inline int awoken = 0;
    Ref<SceneObject> next;
    bool sawNext = false;
    void Awake() override {
        ++awoken;
        sawNext = next.Get() != nullptr;
    }
};
WR_REGISTER_COMPONENT(Counted) { t.Field("next", &Counted::next); }

// n objects, each with a child, each pointing at the next by path.
json Objects(int n) {
    json objects = json::array();
    for (int i = 0; i < n; ++i)
        objects.push_back({{"name", "Obj" + std::to_string(i)},
                           {"components", {{{"type", "Counted"}, {"next", "Obj" + std::to_string((i + 1) % n) + "/Kid"}}}},
                           {"children", {{{"name", "Kid"}, {"components", {{{"type", "Counted"}}}}}}}});
    return objects;
}

struct SlicedRun {
    test::TempResources res;
    std::unique_ptr<Harness> h;
    explicit SlicedRun(const std::map<std::string, std::string>& files) {
        for (auto& [path, text] : files) res.Write(path, text);
        res.Write("Scenes/start.scene.json", R"({"objects": [{"name": "Start"}]})");
        test::HarnessConfig cfg;
        cfg.resourcesDir = res.dir;
        h = std::make_unique<Harness>(cfg);
        SceneManager::sliceBudgetMs = 0;  // one piece of work per frame
        Counted::awoken = 0;
    }
    ~SlicedRun() { SceneManager::sliceBudgetMs = 3.0; }
};

TEST(SlicedLoad, ABackgroundSceneBuildsOverFramesAndSwitchesOnWhole) {
    SlicedRun run({{"Scenes/many.scene.json", json{{"objects", Objects(150)}}.dump(1)}});
    SceneManager::LoadScene("start");
    run.h->RunFrames(1);
    const std::string before = SceneManager::ActiveSceneName();

    auto op = SceneManager::LoadSceneAsync("many");
    op->allowSceneActivation = false;
    std::vector<float> progress;
    int frames = 0;
    while (op->progress < 0.9f && frames < 10000) {
        run.h->RunFrames(1);
        progress.push_back(op->progress);
        ++frames;
        ASSERT_EQ(World::Get().Find("Obj0"), nullptr) << "nothing is live before the switch";
    }
    EXPECT_GT(frames, 100) << "the work was spread over frames";
    for (size_t i = 1; i < progress.size(); ++i) ASSERT_GE(progress[i], progress[i - 1]) << "frame " << i;
    EXPECT_EQ(Counted::awoken, 0);
    // Held: prepared, not switched.
    run.h->RunFrames(20);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), before);

    op->allowSceneActivation = true;
    run.h->RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "many");
    EXPECT_EQ(Counted::awoken, 300);
    SceneObject* o = World::Get().Find("Obj149");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetSceneHandle(), World::Get().ActiveScene());
    EXPECT_TRUE(o->GetComponent<Counted>()->sawNext) << "references resolve before Awake";
    EXPECT_EQ(o->GetComponent<Counted>()->next.Get(), World::Get().Find("Obj0")->FindChild("Kid"));
    EXPECT_EQ(World::Get().Find("Start"), nullptr) << "the old scene went";
    for (SceneObject* r : World::Get().RootObjects(World::kPersistentScene)) EXPECT_NE(r->GetName(), "__loading__");
}

TEST(SlicedLoad, ABrokenSceneFileFailsTheLoadAndTheSceneStays) {
    SlicedRun run({{"Scenes/broken.scene.json", "{\"objects\": [" + Objects(50).dump() + ", ]}"}});
    SceneManager::LoadScene("start");
    run.h->RunFrames(1);
    auto op = SceneManager::LoadSceneAsync("broken");
    ASSERT_TRUE(run.h->RunUntil([&] { return op->isDone; }, 60));
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "start");
    EXPECT_GE(run.h->CountLog("broken.scene.json: not valid JSON"), 1);
    EXPECT_EQ(Counted::awoken, 0);
}

TEST(SlicedLoad, ATemplateInstantiatesInTheBackgroundAsItWouldAtOnce) {
    const json tmpl{{"name", "Truck"}, {"children", Objects(80)}};
    SlicedRun run({{"Prefabs/Truck.prefab.json", tmpl.dump()}});
    SceneObject* parent = World::Get().CreateObject("Parent");
    auto op = SceneManager::InstantiateAsync("Prefabs/Truck", nullptr, &parent->GetTransform());
    int frames = 0;
    while (!op->isDone && frames < 10000) {
        EXPECT_EQ(Counted::awoken, 0);
        run.h->RunFrames(1);
        ++frames;
    }
    EXPECT_GT(frames, 50);
    ASSERT_FALSE(op->failed);
    SceneObject* truck = op->GetResult();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_EQ(Counted::awoken, 160);

    // The same tree as a load in one go: names in order, references to the same places.
    Counted::awoken = 0;
    SceneObject* once = ObjectLoader::Instantiate(tmpl, "Truck.prefab.json");
    ASSERT_EQ(truck->GetTransform().GetChildCount(), once->GetTransform().GetChildCount());
    for (int i = 0; i < 80; ++i) {
        SceneObject* a = truck->GetTransform().GetChild(i)->GetGameObject();
        SceneObject* b = once->GetTransform().GetChild(i)->GetGameObject();
        EXPECT_EQ(a->GetName(), b->GetName());
        EXPECT_EQ(a->GetComponent<Counted>()->next.Get()->Path().substr(7), b->GetComponent<Counted>()->next.Get()->Path());
    }

    auto missing = SceneManager::InstantiateAsync("Prefabs/Nothing");
    EXPECT_TRUE(missing->isDone && missing->failed);
    EXPECT_GE(run.h->CountLog("Prefabs/Nothing"), 1);
}

}  // namespace
}  // namespace wr
