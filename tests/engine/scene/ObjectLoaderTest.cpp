/*
 * Checks how scene and prefab JSON becomes objects: field values, references between objects,
 * nested templates with overrides, and what is logged when the input is bad. Target and Fields are
 * registered under string names, which the JSON uses to pick a component type and its fields.
 * Simple tests hand a json value straight to ObjectLoader; those about templates or scene files
 * write them to a temporary folder, point the Harness's resourcesDir there and delete the folder
 * once the Harness is gone. Many checks pair the built object with the log, since a bad entry must
 * be reported while the rest still loads.
 */
#include "engine/scene/ObjectLoader.h"

#include "engine/assets/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace wr {
namespace {

using nlohmann::json;
using test::Harness;

// JSON holds these by name, such as "Grumpy"; a name outside the list is logged and the field
// keeps its value.
WR_ENUM(Mood, Happy, Sleepy, Grumpy)

struct Target : Component {
    WR_COMPONENT(Target, Component)
public:
    int hits = 0;
};
WR_REGISTER_COMPONENT(Target) { t.Field("hits", &Target::hits); }

// Holds fields of many kinds. The defaults differ from what the tests load, so a field left alone
// can be told from one that was set.
struct Fields : Component {
    WR_COMPONENT(Fields, Component)
public:
    int count = -1;
    float speed = -1;
    bool on = false;
    std::string label = "default";
    Mood mood = Mood::Happy;
    Vec2 v2{};
    Vec3 v3{};
    Color tint{};
    std::vector<int> ids;
    std::vector<std::string> names{"keep"};
    std::array<float, 3> triple{1, 2, 3};
    Ref<SceneObject> other;
    Ref<Target> target;
    std::vector<Ref<SceneObject>> list;
    std::array<Ref<Target>, 2> pair;
    PrefabRef prefab;
    bool awokeWithFields = false;
    // Stays false if count is still at its default or other points at the wrong object, so it
    // catches an Awake that runs before the fields are filled. An empty other passes, for scenes
    // that give none.
    void Awake() override { awokeWithFields = count != -1 && (!other.Get() || other->GetName() == "Other"); }
};
WR_REGISTER_COMPONENT(Fields) {
    t.Field("count", &Fields::count)
        .Field("speed", &Fields::speed)
        .Field("on", &Fields::on)
        .Field("label", &Fields::label)
        .Field("mood", &Fields::mood)
        .Field("v2", &Fields::v2)
        .Field("v3", &Fields::v3)
        .Field("tint", &Fields::tint)
        .Field("ids", &Fields::ids)
        .Field("names", &Fields::names)
        .Field("triple", &Fields::triple)
        .Field("other", &Fields::other)
        .Field("target", &Fields::target)
        .Field("list", &Fields::list)
        .Field("pair", &Fields::pair)
        .Field("prefab", &Fields::prefab);
}

// Wraps the given fields in a fixed scene: Holder with a Fields component and two children, Other
// carrying a Target with hits 4 and the inactive Off. fields is a copy, so adding "type" does not
// touch the caller's value.
json Scene(json fields) {
    fields["type"] = "Fields";
    // In nlohmann's braces a list whose items are all pairs starting with a string becomes an
    // object, and other lists become arrays. Adding or removing a brace pair here can silently
    // turn one into the other.
    return json{{"objects",
                 {{{"name", "Holder"},
                   {"position", {1, 2, 3}},
                   {"rotation", 30},
                   {"scale", 2},
                   {"components", {fields}},
                   {"children",
                    {{{"name", "Other"}, {"tag", "Player"}, {"components", {{{"type", "Target"}, {"hits", 4}}}}},
                     {{"name", "Off"}, {"active", false}}}}}}}};
}

// Loads from memory; the tests look for the file name in log lines. Returns null if Holder cannot
// be found, so callers check before use.
Fields* LoadFields(json fields) {
    ObjectLoader::LoadSceneObjects(std::make_shared<json>(Scene(std::move(fields))), "test.scene.json");
    SceneObject* holder = World::Get().Find("Holder");
    return holder ? holder->GetComponent<Fields>() : nullptr;
}

TEST(ObjectLoader, EveryFieldKindReadsAndReferencesResolveBeforeAwake) {
    Harness h;
    Fields* f = LoadFields({{"count", 7},
                            {"speed", 2.5},
                            {"on", true},
                            {"label", "hi 你好"},
                            {"mood", "Grumpy"},
                            {"v2", {1, 2}},
                            {"v3", {1, 2, 3}},
                            {"tint", "#ff800080"},
                            {"ids", {1, 2, 3}},
                            {"names", {"a", "b"}},
                            {"triple", {9, 8}},
                            {"other", {{"ref", "Holder/Other"}}},
                            {"target", "Other"},
                            {"list", {"Holder/Other", "Holder/Off"}},
                            {"pair", {"Holder/Other"}},
                            {"prefab", "Prefabs/Nothing"}});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 7);
    EXPECT_FLOAT_EQ(f->speed, 2.5f);
    EXPECT_TRUE(f->on);
    EXPECT_EQ(f->label, "hi 你好");
    EXPECT_EQ(f->mood, Mood::Grumpy);
    EXPECT_EQ(f->v2, Vec2(1, 2));
    EXPECT_EQ(f->v3, Vec3(1, 2, 3));
    // The text is read as red, green, blue and alpha in hex pairs: the second and fourth are 80,
    // which is 128.
    EXPECT_NEAR(f->tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(f->ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->names, (std::vector<std::string>{"a", "b"}));
    // Two values for three places: 9 and 8 overwrite the front and the third keeps its default of
    // 3.
    EXPECT_EQ(f->triple, (std::array<float, 3>{9, 8, 3}));
    ASSERT_TRUE(f->other);
    EXPECT_EQ(f->other->GetName(), "Other");
    // target is typed, so the name "Other" leads on to the Target component of that object and not
    // to the object itself.
    ASSERT_TRUE(f->target);
    EXPECT_EQ(f->target->hits, 4);
    ASSERT_EQ(f->list.size(), 2u);
    EXPECT_EQ(f->list[1]->GetName(), "Off");
    EXPECT_FALSE(f->list[1]->IsActiveSelf());
    ASSERT_TRUE(f->pair[0]) << "a reference in a fixed-size array resolves into the field itself";
    EXPECT_EQ(f->pair[0]->hits, 4);
    EXPECT_FALSE(f->pair[1]);
    EXPECT_EQ(f->prefab.path, "Prefabs/Nothing");
    EXPECT_TRUE(f->awokeWithFields);
    EXPECT_EQ(f->other->GetTag(), "Player");
    Transform& t = f->GetTransform();
    EXPECT_EQ(t.GetLocalPosition(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(t.GetLocalRotationDeg(), 30);
    EXPECT_EQ(t.GetLocalScale(), Vec3(2, 2, 2));
    // gtest evaluates the streamed text just when the check fails; at least one line was logged
    // then, so back() has something to return.
    EXPECT_EQ(h.CountLog("test.scene.json"), 0) << h.LogTexts().back();
}

TEST(ObjectLoader, BadFieldsAreLoggedWithFileAndPathAndKeepTheirDefaults) {
    struct Case {
        const char* field;
        json value;
        const char* logPart;
    };
    const Case cases[] = {
        {"count", "seven", "Fields.count: expected a number"},
        {"count", 1.5, "Fields.count: expected an integer"},
        {"count", nullptr, "Fields.count"},
        {"mood", "Cheerful", "unknown value \"Cheerful\""},
        {"on", 1, "Fields.on: expected a boolean"},
        {"v3", {1}, "Fields.v3"},
        {"tint", "#12", "Fields.tint"},
        {"names", {"a", 3}, "Fields.names: [1]"},
        {"other", {{"ref", "Holder/Nobody"}}, "reference \"Holder/Nobody\" does not resolve"},
        {"target", "Holder/Off", "has no Target"},
        {"nonsense", 1, "unknown field Fields.nonsense"},
    };
    for (const Case& c : cases) {
        Harness h;
        Fields* f = LoadFields({{c.field, c.value}, {"speed", 3}});
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->count, -1);
        EXPECT_EQ(f->mood, Mood::Happy);
        EXPECT_FALSE(f->on);
        // In the "names" case the first item "a" is valid and item [1] is not; the default must
        // stay whole, without a half-read list.
        EXPECT_EQ(f->names, std::vector<std::string>{"keep"});
        EXPECT_FALSE(f->other);
        EXPECT_FALSE(f->target);
        EXPECT_FLOAT_EQ(f->speed, 3) << "the load goes on after a bad field";
        bool found = false;
        for (auto& line : h.LogTexts())
            if (line.find("test.scene.json") != std::string::npos && line.find("Holder") != std::string::npos &&
                line.find(c.logPart) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << c.field << ": no log line with file, object path and \"" << c.logPart << "\"";
    }
}

TEST(ObjectLoader, UnknownComponentTypeIsLoggedAndSkipped) {
    Harness h;
    json scene = {{"objects", {{{"name", "A"}, {"components", {{{"type", "NoSuchThing"}}, {{"type", "Target"}, {"hits", 2}}}}}}}};
    ObjectLoader::LoadSceneObjects(std::make_shared<json>(scene), "s.scene.json");
    ASSERT_NE(World::Get().Find("A"), nullptr);
    EXPECT_EQ(World::Get().Find("A")->GetComponent<Target>()->hits, 2);
    EXPECT_TRUE(h.LogContains("unknown component type \"NoSuchThing\""));
}

TEST(ObjectLoader, TemplatesNestAndCloneFromTheirFile) {
    const std::string dir = test::MakeTempDir("wr-res");
    std::filesystem::create_directories(dir + "/Prefabs");
    // The unnamed stream closes at the end of the statement, which flushes the file before
    // anything reads it.
    std::ofstream(dir + "/Prefabs/Star.prefab.json")
        << json{{"name", "Star"}, {"components", {{{"type", "Target"}, {"hits", 1}}}}, {"children", {{{"name", "Glow"}}}}}.dump();
    std::ofstream(dir + "/Prefabs/Sky.prefab.json")
        << json{{"name", "Sky"},
                {"children", {{{"name", "BigStar"}, {"template", "Prefabs/Star"}, {"position", {5, 0}}, {"scale", 3}}}},
                {"components", {{{"type", "Fields"}, {"target", "BigStar"}, {"prefab", "Prefabs/Star"}}}}}
               .dump();
    test::HarnessConfig cfg;
    cfg.resourcesDir = dir;
    {
        // The inner block ends the Harness before the folder it reads from is removed.
        Harness h(cfg);
        auto sky = Resources::Load<PrefabAsset>("Prefabs/Sky");
        ASSERT_TRUE(sky);
        SceneObject* o = ObjectLoader::Instantiate(sky);
        ASSERT_NE(o, nullptr);
        SceneObject* big = o->FindChild("BigStar");
        ASSERT_NE(big, nullptr);
        EXPECT_NE(big->FindChild("Glow"), nullptr);
        EXPECT_EQ(big->GetTransform().GetLocalPosition(), Vec3(5, 0, 0));
        Fields* f = o->GetComponent<Fields>();
        ASSERT_TRUE(f->target);
        // The name in Sky.prefab.json points at an object built from another template, so
        // references are resolved once nested templates are in place.
        EXPECT_EQ(f->target->GetGameObject(), big);
        SceneObject* fromRef = ObjectLoader::Instantiate(f->prefab.Get());
        ASSERT_NE(fromRef, nullptr);
        EXPECT_EQ(fromRef->GetComponent<Target>()->hits, 1);

        // Moved away from the (5, 0) in the file first, so that finding (7, 1, 0) on the copy
        // proves that Clone takes the current transform.
        big->GetTransform().SetLocalPosition({7, 1, 0});
        SceneObject* copy = ObjectLoader::Clone(big, &o->GetTransform());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(), "BigStar(Clone)");
        EXPECT_NE(copy->FindChild("Glow"), nullptr);
        EXPECT_EQ(copy->GetTransform().GetLocalPosition(), Vec3(7, 1, 0));
        EXPECT_NE(copy->GetComponent<Target>(), big->GetComponent<Target>());
    }
    std::filesystem::remove_all(dir);
}

// One instance per case, of a part template (two Targets and a child "Sprite") or of a crate that
// nests the part as "Body"; each case checks the built object or the error it logs.
TEST(ObjectLoader, TemplateInstancesOverrideFieldsChildrenAndNestedTemplates) {
    const std::string dir = test::MakeTempDir("wr-res");
    std::filesystem::create_directories(dir + "/Prefabs");
    std::ofstream(dir + "/Prefabs/Part.prefab.json")
        << json{{"name", "Part"},
                {"components", {{{"type", "Target"}, {"hits", 1}}, {{"type", "Target"}, {"hits", 2}}}},
                {"children", {{{"name", "Sprite"}, {"position", {1, 1}}, {"components", {{{"type", "Target"}, {"hits", 5}}}}}}}}
               .dump();
    std::ofstream(dir + "/Prefabs/Crate.prefab.json")
        << json{{"name", "Crate"}, {"children", {{{"name", "Body"}, {"template", "Prefabs/Part"}}}}}.dump();

    // Lists hits in component order. A null object gives an empty list, so a missing child fails
    // the comparison instead of crashing the test.
    auto hits = [](SceneObject* o) {
        std::vector<int> v;
        if (o)
            for (Target* t : o->GetComponents<Target>()) v.push_back(t->hits);
        return v;
    };
    using Hits = std::vector<int>;
    struct Case {
        const char* what;
        json entry;
        // Gets the built Holder. An ASSERT inside returns from the lambda alone; the log check
        // after it still runs.
        std::function<void(SceneObject*)> expect;
        const char* error = nullptr;  // a part of the logged error, after the file and "Holder"
    };
    const Case cases[] = {
        {"a field of the first component of a type",
         {{"template", "Prefabs/Part"}, {"components", {{{"type", "Target"}, {"hits", 7}}}}},
         [&](SceneObject* o) {
             // Entries and components are paired by type and position: the single entry changes
             // the first Target from 1 to 7 and the second keeps 2.
             EXPECT_EQ(hits(o), (Hits{7, 2}));
         }},
        {"the n-th entry of a type sets the n-th component",
         {{"template", "Prefabs/Part"}, {"components", {{{"type", "Target"}}, {{"type", "Target"}, {"hits", 9}}}}},
         [&](SceneObject* o) {
             // The first entry has no fields; it stands for the first Target and leaves it at 1,
             // which moves the next entry on to the second Target.
             EXPECT_EQ(hits(o), (Hits{1, 9}));
         }},
        {"a child by name",
         {{"template", "Prefabs/Part"},
          {"overrides", {{"Sprite", {{"position", {3, 0}}, {"components", {{{"type", "Target"}, {"hits", 8}}}}}}}}},
         [&](SceneObject* o) {
             EXPECT_EQ(hits(o->FindChild("Sprite")), (Hits{8}));
             EXPECT_EQ(o->FindChild("Sprite")->GetTransform().GetLocalPosition(), Vec3(3, 0, 0));
             SceneObject* copy = ObjectLoader::Clone(o);
             EXPECT_EQ(hits(copy->FindChild("Sprite")), (Hits{8})) << "a clone is built with its overrides";
         }},
        {"inside a nested template, by path",
         {{"template", "Prefabs/Crate"},
          {"overrides",
           {{"Body", {{"components", {{{"type", "Target"}, {"add", false}, {"hits", 4}}}}}},
            {"Body/Sprite", {{"active", false}, {"components", {{{"type", "Target"}, {"hits", 6}}}}}}}}},
         [&](SceneObject* o) {
             // With "add" set to false the entry is an override, as it is without the key: the
             // first Target goes from 1 to 4 and no third one appears.
             EXPECT_EQ(hits(o->FindChild("Body")), (Hits{4, 2}));
             EXPECT_EQ(hits(o->FindChild("Body/Sprite")), (Hits{6}));
             EXPECT_FALSE(o->FindChild("Body/Sprite")->IsActiveSelf());
         }},
        {"an entry marked as an addition adds one",
         {{"template", "Prefabs/Part"}, {"components", {{{"type", "Target"}, {"add", true}, {"hits", 3}}}}},
         [&](SceneObject* o) {
             EXPECT_EQ(hits(o), (Hits{1, 2, 3}));
         }},
        {"a type the template lacks is added, as before overrides existed",
         {{"template", "Prefabs/Part"},
          {"components", {{{"type", "Fields"}, {"count", 2}}}},
          {"children", {{{"name", "Sprite"}}}}},
         [&](SceneObject* o) {
             ASSERT_NE(o->GetComponent<Fields>(), nullptr);
             EXPECT_EQ(o->GetComponent<Fields>()->count, 2);
             // The template's Sprite and the new one both stay, 1 + 1 = 2. Equal names are not
             // merged, so changes to the existing child go through "overrides".
             EXPECT_EQ(o->GetTransform().GetChildCount(), 2) << "children are additions";
         }},
        {"more entries of a type than the template has",
         {{"template", "Prefabs/Part"},
          {"components", {{{"type", "Target"}}, {{"type", "Target"}}, {{"type", "Target"}, {"hits", 1}}}}},
         [&](SceneObject* o) {
             // Entries one and two pair with the template's two Targets. The third finds none, so
             // it is logged by its number, counted from 1, and its hits value goes unused.
             EXPECT_EQ(hits(o), (Hits{1, 2})) << "nothing is added";
         },
         "Target: override #3 matches nothing"},
        {"a child that does not exist",
         {{"template", "Prefabs/Part"}, {"overrides", {{"Sprit", {{"position", {3, 0}}}}}}},
         [&](SceneObject* o) { EXPECT_EQ(o->FindChild("Sprit"), nullptr); },
         "overrides: \"Sprit\" matches no object"},
        {"a path that ends inside a nested template at nothing",
         {{"template", "Prefabs/Crate"}, {"overrides", {{"Body/Sprite/Glow", {{"active", false}}}}}},
         [&](SceneObject* o) { EXPECT_TRUE(o->FindChild("Body/Sprite")->IsActiveSelf()); },
         "\"Body/Sprite/Glow\" matches no object"},
    };
    test::HarnessConfig cfg;
    cfg.resourcesDir = dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(cfg);
        // The table is const, so the name goes on a copy. It replaces the template's own name,
        // which lets every case find its object as "Holder".
        json entry = c.entry;
        entry["name"] = "Holder";
        ObjectLoader::LoadSceneObjects(std::make_shared<json>(json{{"objects", {entry}}}), "test.scene.json");
        SceneObject* o = World::Get().Find("Holder");
        ASSERT_NE(o, nullptr);
        c.expect(o);
        bool logged = false;
        // Level, file, object and reason must match in one entry. c.error is tested before it is
        // given to find, which must not get a null pointer.
        for (const auto& e : Log::Captured())
            if (e.level == LogLevel::Error && c.error && e.text.find("test.scene.json: Holder") != std::string::npos &&
                e.text.find(c.error) != std::string::npos)
                logged = true;
        if (c.error)
            EXPECT_TRUE(logged) << "no error naming the file, \"Holder\" and " << c.error;
        else
            EXPECT_EQ(h.CountLog("test.scene.json"), 0) << h.LogTexts().front();
    }
    std::filesystem::remove_all(dir);
}

TEST(ObjectLoader, ATemplateThatContainsItselfStopsAtTheDepthLimit) {
    const std::string dir = test::MakeTempDir("wr-res");
    std::filesystem::create_directories(dir + "/Prefabs");
    std::ofstream(dir + "/Prefabs/Loop.prefab.json")
        << json{{"name", "Loop"}, {"children", {{{"name", "Again"}, {"template", "Prefabs/Loop"}}}}}.dump();
    test::HarnessConfig cfg;
    cfg.resourcesDir = dir;
    {
        Harness h(cfg);
        // The template names itself as a child, so expansion would never end by itself. The limit
        // cuts the chain, the part above it is still returned, and with one new object per level
        // the count stays small.
        SceneObject* o = ObjectLoader::Instantiate(Resources::Load<PrefabAsset>("Prefabs/Loop"));
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(h.LogContains("objects nested too deep"));
        EXPECT_LT(World::Get().ObjectCount(), 100u);
    }
    std::filesystem::remove_all(dir);
}

TEST(ObjectLoader, BrokenFilesDoNotCrash) {
    const std::string dir = test::MakeTempDir("wr-res");
    std::filesystem::create_directories(dir + "/Scenes");
    // Cut off in the middle of an entry, so the text does not parse at all; the next two parse but
    // have the wrong shape.
    std::ofstream(dir + "/Scenes/broken.scene.json") << "{ \"objects\": [ { \"name\": ";
    std::ofstream(dir + "/Scenes/wrong.scene.json") << R"({"objects": {"name": "x"}})";
    std::ofstream(dir + "/Scenes/odd.scene.json") << R"({"objects": [3, {"name": 5, "children": 7, "components": [1]}]})";
    test::HarnessConfig cfg;
    cfg.resourcesDir = dir;
    {
        Harness h(cfg);
        EXPECT_FALSE(SceneManager::CanLoad("broken"));
        EXPECT_TRUE(h.LogContains("not valid JSON"));
        SceneManager::LoadScene("wrong");
        h.RunFrames(1);
        EXPECT_TRUE(h.LogContains("a scene needs an \"objects\" array"));
        SceneManager::LoadScene("odd");
        h.RunFrames(1);
        // Neither the 3 in the array nor the numeric name stops the load: an object still stands
        // there under the fallback name "Object".
        EXPECT_NE(World::Get().Find("Object"), nullptr);
        EXPECT_TRUE(h.LogContains("children: expected an array"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wr
