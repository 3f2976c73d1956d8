// Loads in slices: the JSON parse gives what the library gives whatever the slices, and a
// background scene or template load builds across frames with nothing live until it switches on.

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"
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
    // The loop has no cap of its own and ends only because Step makes some headway even when its
    // deadline is long past. Step returns true once the parse is over, in success or in failure,
    // and only the calls that returned false are counted, so a document finished in the first call
    // leaves steps at 0.
    SlicedJson p(text);
    steps = 0;
    while (!p.Step(0)) ++steps;
    // A failed parse gives back a null json, which is also what the text "null" would give, so
    // callers must read the error to tell the two apart.
    error = p.Error();
    return p.Failed() ? json() : p.Result();
}

json Big() {
    // Each part mixes what a cut could fall into: a key with an escaped quote and backslash, a
    // string with a newline, numbers, literals, empty containers and deep nesting.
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
        // Set only for the big documents. A small one may finish in a step or two, so its step
        // count is not checked.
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
        // The library's own parse of the same text is the reference. The comparison is by value,
        // so indentation and key order in the text play no part.
        EXPECT_EQ(got, json::parse(c.text)) << c.what;
        if (c.manySlices) {
            // A low floor rather than an exact count: it proves that the parser hands control back
            // between pieces, and leaves the size of a piece free to change.
            EXPECT_GT(steps, 50) << c.what;
        }
    }
}

TEST(SlicedJson, RefusesBrokenTextWithItsPlace) {
    const std::string big = Big().dump();
    // The library writes object keys in sorted order, so "objects" comes last and cutting 30 bytes
    // ends the text in the last part, after the "nu" of a null. The other large cases put the
    // fault behind or between big values, so it comes up only after many slices have gone well.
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
        // A parse that wrongly succeeds leaves the error empty and fails here too. Only the
        // wording is checked, not the offset itself.
        EXPECT_NE(error.find("at byte"), std::string::npos) << what << ": " << error;
    }
}

// Notes at Awake whether its reference already led somewhere, which shows whether references were
// resolved before any hook ran.
struct Counted : Component {
    WR_COMPONENT(Counted, Component)
public:
    // Shared by all instances and kept from one test to the next, so SlicedRun sets it to zero
    // before each run.
    static inline int awoken = 0;
    Ref<SceneObject> next;
    // Stays false on the "Kid" objects, which are given no "next".
    bool sawNext = false;
    void Awake() override {
        ++awoken;
        sawNext = next.Get() != nullptr;
    }
};
// The registration lets scene data name the type and set the reference from a path string such as
// "Obj1/Kid".
WR_REGISTER_COMPONENT(Counted) { t.Field("next", &Counted::next); }

// n objects, each with a child, each pointing at the next by path.
json Objects(int n) {
    json objects = json::array();
    // The last object wraps round to "Obj0/Kid", and the others point at an object further on in
    // the list, so a reference can't be resolved at the moment its owner is built. Each entry
    // carries two Counted components, its own and its child's, so n objects mean 2n calls of
    // Awake.
    for (int i = 0; i < n; ++i)
        objects.push_back({{"name", "Obj" + std::to_string(i)},
                           {"components", {{{"type", "Counted"}, {"next", "Obj" + std::to_string((i + 1) % n) + "/Kid"}}}},
                           {"children", {{{"name", "Kid"}, {"components", {{{"type", "Counted"}}}}}}}});
    return objects;
}

struct SlicedRun {
    test::TempResources res;
    // Declared after res, so it is destroyed first and the engine shuts down while its resource
    // folder still exists.
    std::unique_ptr<Harness> h;
    explicit SlicedRun(const std::map<std::string, std::string>& files) {
        // The files must be on disk before the harness is made, because its config points at this
        // folder.
        for (auto& [path, text] : files) res.Write(path, text);
        res.Write("Scenes/start.scene.json", R"({"objects": [{"name": "Start"}]})");
        test::HarnessConfig cfg;
        cfg.resourcesDir = res.dir;
        h = std::make_unique<Harness>(cfg);
        // A static setting that outlives the harness, which is why the destructor puts the usual 3
        // ms back for the tests that follow.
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
    // With activation withheld, the load stops at 0.9 when everything is prepared, and the loop
    // below waits for that value. The frame cap turns a stuck load into a failed check instead of
    // an endless test.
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
    // Progress may stand still from one frame to the next but may never go back.
    for (size_t i = 1; i < progress.size(); ++i) ASSERT_GE(progress[i], progress[i - 1]) << "frame " << i;
    // The objects are fully built by now, yet no Awake has run: hooks wait for the switch.
    EXPECT_EQ(Counted::awoken, 0);
    // Held: prepared, not switched.
    run.h->RunFrames(20);
    // Twenty more frames change nothing: a held load neither finishes nor switches by itself.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), before);

    op->allowSceneActivation = true;
    // One frame is enough for the switch, since the build was done while the load was held.
    run.h->RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "many");
    // 150 objects and their 150 children, one component each.
    EXPECT_EQ(Counted::awoken, 300);
    SceneObject* o = World::Get().Find("Obj149");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetSceneHandle(), World::Get().ActiveScene());
    EXPECT_TRUE(o->GetComponent<Counted>()->sawNext) << "references resolve before Awake";
    // Obj149 is the entry that wraps round, so its reference must land on the child of the first
    // object.
    EXPECT_EQ(o->GetComponent<Counted>()->next.Get(), World::Get().Find("Obj0")->FindChild("Kid"));
    EXPECT_EQ(World::Get().Find("Start"), nullptr) << "the old scene went";
    // No helper root of this name may be left behind in the persistent scene, where it would
    // survive later scene changes.
    for (SceneObject* r : World::Get().RootObjects(World::kPersistentScene)) EXPECT_NE(r->GetName(), "__loading__");
}

TEST(SlicedLoad, ABrokenSceneFileFailsTheLoadAndTheSceneStays) {
    // The comma with nothing after it makes the text invalid only at its very end, after all 50
    // objects have been read.
    SlicedRun run({{"Scenes/broken.scene.json", "{\"objects\": [" + Objects(50).dump() + ", ]}"}});
    SceneManager::LoadScene("start");
    run.h->RunFrames(1);
    auto op = SceneManager::LoadSceneAsync("broken");
    // isDone is set for a failed load as well, so waiting on it ends either way, and failed tells
    // which it was.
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
    // The parent is a live, active object, so being built for it must not wake the parts early.
    auto op = SceneManager::InstantiateAsync("Prefabs/Truck", nullptr, &parent->GetTransform());
    int frames = 0;
    while (!op->isDone && frames < 10000) {
        // Checked before each frame, so the frame that completes the load is free to wake
        // everything at once.
        EXPECT_EQ(Counted::awoken, 0);
        run.h->RunFrames(1);
        ++frames;
    }
    EXPECT_GT(frames, 50);
    ASSERT_FALSE(op->failed);
    SceneObject* truck = op->GetResult();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->GetTransform().GetParent(), &parent->GetTransform());
    // 80 objects and their 80 children. The root "Truck" has no component.
    EXPECT_EQ(Counted::awoken, 160);

    // The same tree as a load in one go: names in order, references to the same places.
    Counted::awoken = 0;
    SceneObject* once = ObjectLoader::Instantiate(tmpl, "Truck.prefab.json");
    ASSERT_EQ(truck->GetTransform().GetChildCount(), once->GetTransform().GetChildCount());
    for (int i = 0; i < 80; ++i) {
        SceneObject* a = truck->GetTransform().GetChild(i)->GetGameObject();
        SceneObject* b = once->GetTransform().GetChild(i)->GetGameObject();
        EXPECT_EQ(a->GetName(), b->GetName());
        // The background copy sits under "Parent", so its paths begin with "Parent/", seven
        // characters that the copy made at once lacks: "Parent/Truck/Obj1/Kid" against
        // "Truck/Obj1/Kid".
        EXPECT_EQ(a->GetComponent<Counted>()->next.Get()->Path().substr(7), b->GetComponent<Counted>()->next.Get()->Path());
    }

    auto missing = SceneManager::InstantiateAsync("Prefabs/Nothing");
    // A missing template is known at once: the operation comes back already done and failed, with
    // no frame run in between.
    EXPECT_TRUE(missing->isDone && missing->failed);
    EXPECT_GE(run.h->CountLog("Prefabs/Nothing"), 1);
}

struct Marked : Component {
    WR_COMPONENT(Marked, Component)
public:
    int n = 0;
};
WR_REGISTER_COMPONENT(Marked) { t.Field("n", &Marked::n); }

// What a build made, as data: names, flags, transforms, components with every field they write.
json Dump(SceneObject* o) {
    const Transform& t = o->GetTransform();
    json comps = json::array();
    for (auto& c : o->GetAllComponents()) {
        json cj{{"type", c->TypeName()}, {"enabled", c->IsEnabled()}};
        // Walks from the component's own type up through its bases. A name already present is
        // kept, so a derived field wins over a base field of the same name, and "type" and
        // "enabled" are never overwritten.
        for (const TypeInfo* info = c->GetTypeInfo(); info; info = info->Base())
            for (const FieldInfo& f : info->fields)
                if (f.write && !cj.contains(f.name)) cj[f.name] = f.write(*c);
        comps.push_back(std::move(cj));
    }
    json kids = json::array();
    // Children are listed in sibling order, so two trees that differ only in order compare as
    // different.
    for (int i = 0; i < t.GetChildCount(); ++i) kids.push_back(Dump(t.GetChild(i)->GetGameObject()));
    const Vec3 p = t.GetLocalPosition(), sc = t.GetLocalScale();
    return {{"name", o->GetName()},
            {"tag", o->GetTag()},
            {"layer", o->GetLayer()},
            {"active", o->IsActiveSelf()},
            {"transform", {p.x, p.y, p.z, t.GetLocalRotationDeg(), sc.x, sc.y, sc.z}},
            {"components", std::move(comps)},
            {"children", std::move(kids)}};
}

// Builds a scene's objects or a template under an inactive holder (no hook runs) both ways, and
// gives what each made.
std::pair<json, json> BuildBothWays(const json& doc, const std::string& file, const AssetSource* source, bool isScene) {
    World& w = World::Get();
    auto under = [&w](auto build) {
        SceneObject* holder = w.CreateObject("Compare");
        // Must come before the build: children of an inactive holder are inactive in the
        // hierarchy, so their hooks don't run and can't change what is compared.
        holder->SetActive(false);
        build(&holder->GetTransform());
        json out = json::array();
        for (int i = 0; i < holder->GetTransform().GetChildCount(); ++i)
            out.push_back(Dump(holder->GetTransform().GetChild(i)->GetGameObject()));
        // Removed at once rather than at the end of a frame, so the first tree is gone before the
        // second one is built.
        w.DestroyImmediate(holder);
        return out;
    };
    const json direct = under([&](Transform* parent) {
        if (isScene)
            ObjectLoader::LoadSceneObjects(std::make_shared<const json>(doc), file, source, parent);
        else
            ObjectLoader::Instantiate(doc, file, parent, source);
    });
    const json sliced = under([&](Transform* parent) {
        SlicedBuild b(std::make_shared<const json>(doc), file, source, isScene);
        int steps = 0;
        while (!b.Step(0) && steps < 100000) ++steps;  // a deadline already past: one object a step
        // The steps only prepare the objects. Finish puts them under the holder, where the dump
        // finds them.
        b.Finish(parent);
    });
    return {direct, sliced};
}

TEST(SlicedLoad, OverridesAndAdditionsBuildTheSameInSlices) {
    // Overrides reach into nested templates and into the entry's own children (built before the
    // overrides apply); additions add; an override may switch an object on or off.
    const json wheel{{"name", "Wheel"},
                     {"components", {{{"type", "Marked"}, {"n", 1}}}},
                     {"children", {{{"name", "Hub"}, {"components", {{{"type", "Marked"}, {"n", 2}}}}}}}};
    // Uses the wheel template twice, so a scene that uses this one nests templates two deep and a
    // path such as "Left/Hub" reaches into the inner one.
    const json axle{{"name", "Axle"},
                    {"children",
                     {{{"name", "Left"}, {"template", "Prefabs/Wheel"}},
                      {{"name", "Right"}, {"template", "Prefabs/Wheel"}, {"active", false}}}}};
    // "Right" is switched off in its template and back on by an override, "Left/Hub" goes the
    // other way and has its n changed from 2 to 7, and "Extra/Hub" gains a second Marked with n 8
    // beside the template's own.
    const json scene{
        {"objects",
         {{{"name", "Car"},
           {"template", "Prefabs/Axle"},
           {"components", {{{"type", "Marked"}, {"n", 5}, {"add", true}}}},
           {"children", {{{"name", "Extra"}, {"template", "Prefabs/Wheel"}, {"components", {{{"type", "Marked"}, {"n", 9}}}}}}},
           {"overrides",
            {{"Left/Hub", {{"components", {{{"type", "Marked"}, {"n", 7}}}}, {"active", false}}},
             {"Right", {{"active", true}, {"position", {1, 2, 0}}}},
             {"Extra/Hub", {{"components", {{{"type", "Marked"}, {"n", 8}, {"add", true}}}}, {"tag", "hub"}}}}}},
          {{"name", "Plain"},
           {"children", {{{"name", "A"}, {"layer", 3}}, {{"name", "B"}, {"active", false}, {"children", {{{"name", "C"}}}}}}}}}}};
    SlicedRun run({{"Prefabs/Wheel.prefab.json", wheel.dump()}, {"Prefabs/Axle.prefab.json", axle.dump()}});
    const auto [direct, sliced] = BuildBothWays(scene, "fixture.scene.json", nullptr, true);
    EXPECT_EQ(sliced, direct);
    // The fixture does what it is meant to: the overrides landed.
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[0]["components"].size(), 1u) << "the addition on a template without Marked";
    // Counted over both builds: every override path found its object in each.
    EXPECT_EQ(run.h->CountLog("matches no object"), 0);
    // The tag in lower case comes only from the "Extra/Hub" override. The object's own name is
    // "Hub", so it can't satisfy the search.
    EXPECT_NE(direct.dump().find("\"hub\""), std::string::npos);
}

TEST(SlicedLoad, TheGamesScenesAndABigVehicleBuildTheSameInSlices) {
    // Every scene, and the biggest vehicle as its bundle holds it.
    Harness h;
    SceneManager::sliceBudgetMs = 0;
    for (const char* name : {"title", "select", "assemble", "showcase", "test_home", "Loading", "logo", "splash", "toolkit",
                             "e_city", "e_dongxue", "e_hill", "e_road"}) {
        const std::string file = std::string("Scenes/") + name + ".scene.json";
        auto text = Resources::Folder().Read(file);
        ASSERT_TRUE(text) << file;
        const auto [d, s] = BuildBothWays(json::parse(*text), file, nullptr, true);
        // Two empty results would be equal as well, so the comparison below means something only
        // if objects were built.
        EXPECT_FALSE(d.empty()) << file;
        EXPECT_EQ(s, d) << file;
    }
    std::string err;
    auto bundle = AssetBundle::LoadFromFile(std::string(WR_STREAMING_DIR) + "/garbagetruck.bundle", err);
    ASSERT_TRUE(bundle) << err;
    auto text = bundle->Read("Vehicles/garbagetruck.prefab.json");
    ASSERT_TRUE(text);
    // The bundle is also passed as the asset source, so what the vehicle names can be looked up
    // there by both builds.
    const auto [d, s] = BuildBothWays(json::parse(*text), "garbagetruck.bundle/Vehicles/garbagetruck", bundle.get(), false);
    EXPECT_GT(d.dump().size(), 10000u);
    EXPECT_EQ(s, d);
    SceneManager::sliceBudgetMs = 3.0;
}

TEST(SlicedLoad, ABackgroundLoadReadsThePicturesItAndItsTemplatesNameBeforeItBuilds) {
    Harness h;
    SceneManager::sliceBudgetMs = 0;
    // The title names the face atlas only inside a template it builds from (the rating face).
    ASSERT_EQ(Resources::Cached("Atlases/face"), nullptr);
    auto title = SceneManager::LoadSceneAsync("title");
    title->allowSceneActivation = false;
    int frames = 0;
    // Below any real progress, it stands for "not seen yet". Only the first frame in which the
    // picture is cached is recorded.
    float progressWhenRead = -1;
    for (; title->progress < 0.9f && frames < 10000; ++frames) {
        h.RunFrames(1);
        if (progressWhenRead < 0 && Resources::Cached("Atlases/face")) progressWhenRead = title->progress;
    }
    EXPECT_GE(progressWhenRead, 0.0f);
    // Half of the 0.9 at which a held load stops: reading fills the first half and building the
    // second, so a value above 0.45 would mean that objects were built before the picture was
    // there.
    EXPECT_LE(progressWhenRead, 0.45f);

    // A whole picture the scene names (the row's background) is read ahead the same way.
    ASSERT_EQ(Resources::Cached("Textures/select_bg"), nullptr);
    auto op = SceneManager::LoadSceneAsync("select");
    op->allowSceneActivation = false;
    progressWhenRead = -1;
    for (frames = 0; op->progress < 0.9f && frames < 10000; ++frames) {
        h.RunFrames(1);
        if (progressWhenRead < 0 && Resources::Cached("Textures/select_bg")) progressWhenRead = op->progress;
    }
    // Read ahead, before the objects (the second half of the work) are built.
    EXPECT_GE(progressWhenRead, 0.0f);
    EXPECT_LE(progressWhenRead, 0.45f);
    // The cast gives null if what is cached under this name is not a texture.
    auto bg = std::dynamic_pointer_cast<Texture>(Resources::Cached("Textures/select_bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_GT(bg->GetWidth(), 1024);
    SceneManager::sliceBudgetMs = 3.0;
}

}  // namespace
}  // namespace wr
