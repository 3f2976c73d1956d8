/*
 * Builds small zip files in memory and checks that a bundle lists, resolves and loads their
 * entries, and what remains once it closes. Loaded assets and the objects made from them carry a
 * source pointer back to their bundle, and much of the checking follows that pointer: it is set on
 * load, found again through Origin(), and must be null after Unload or after the bundle is
 * dropped. Open bundles are also state shared by the whole process, seen through
 * AssetBundle::AllOpen and SceneManager::CanLoad, so closing one has to take it out of there too.
 */
#include "engine/assets/Bundle.h"

#include "engine/assets/Resources.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

using test::Harness;

// The Wheel child names a second template, so building a car takes two entries. The child keeps
// the name Wheel and gains Hub from the template, hence the path Wheel/Hub used below.
const char* kCar = R"({"name": "Car", "children": [{"name": "Body"}, {"name": "Wheel", "template": "Parts/wheel"}]})";
const char* kWheel = R"({"name": "wheel", "children": [{"name": "Hub"}]})";

// Two entries share the stem "car" to force a choice between kinds, and one has a path that climbs
// out of the bundle.
std::string VehicleZip() {
    return test::MakeZip({
        {"Vehicles/car.prefab.json", kCar},
        {"Parts/wheel.prefab.json", kWheel},
        {"Notes/car.txt", "a text that shares the stem"},
        {"docs/readme.txt", "read me"},
        {"../escape.txt", "must never be read"},
    });
}

TEST(AssetBundle, ListsEntriesAndLoadsByFullPathOrBareStemFromBytesAndFile) {
    Harness h;
    std::string err;
    auto fromBytes = AssetBundle::LoadFromMemory(VehicleZip(), "car", err);
    ASSERT_NE(fromBytes, nullptr) << err;
    const std::string dir = test::MakeTempDir("wr-bundle");
    test::WriteFile(dir + "/car.bundle", VehicleZip());
    auto fromFile = AssetBundle::LoadFromFile(dir + "/car.bundle", err);
    ASSERT_NE(fromFile, nullptr) << err;
    EXPECT_EQ(fromFile->GetName(), "car");

    // Both ways of opening must behave alike, so one set of checks runs on each.
    for (auto* b : {fromBytes.get(), fromFile.get()}) {
        SCOPED_TRACE(b->Describe());
        // The entry that tries to leave the bundle is not listed, so it can never be read.
        EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"Notes/car.txt", "Parts/wheel.prefab.json",
                                                                   "Vehicles/car.prefab.json", "docs/readme.txt"}));
        // A bare stem prefers the template over another kind with the same stem.
        EXPECT_EQ(b->ResolveAssetName("car"), "Vehicles/car");
        // A path with its folder reaches the text that the bare stem passes over.
        EXPECT_EQ(b->ResolveAssetName("Notes/car"), "Notes/car");
        EXPECT_EQ(b->ResolveAssetName("readme"), "docs/readme");
        // An empty string means that nothing matched; the climbing entry is found neither by stem
        // nor by path.
        EXPECT_EQ(b->ResolveAssetName("escape"), "");
        EXPECT_EQ(b->ResolveAssetName("../escape"), "");
        auto car = b->LoadAsset<PrefabAsset>("car");
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->data["name"], "Car");
        EXPECT_EQ(car->source, b);
        // LoadFrom is not told the type here, so the cast also proves that a .txt entry becomes a
        // TextAsset.
        auto text = std::dynamic_pointer_cast<TextAsset>(Resources::LoadFrom(*b, "docs/readme"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "read me");
    }
    h.ClearLog();
    EXPECT_EQ(fromBytes->LoadAsset("truck"), nullptr);
    EXPECT_EQ(h.CountLog("no asset named \"truck\""), 1);
    std::filesystem::remove_all(dir);
}

TEST(AssetBundle, BrokenZipIsAnErrorResultAndABadEntryFailsOnlyItsRead) {
    Harness h;
    const std::string good = VehicleZip();
    // A zip ends with a directory record of at least 22 bytes. Cutting 10 bytes leaves every entry
    // whole but that record incomplete, so the bundle must still be refused.
    const struct {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"empty", ""},
        {"not a zip", "hello, this is plainly text"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut before the directory end", good.substr(0, good.size() - 10)},
        {"only a signature", std::string("PK\x03\x04", 4)},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, "x", err), nullptr);
        EXPECT_FALSE(err.empty());
    }
    std::string err;
    EXPECT_EQ(AssetBundle::LoadFromFile("/nonexistent/dir/x.bundle", err), nullptr);
    EXPECT_FALSE(err.empty());

    // Damage the first entry's compressed bytes: the bundle opens, that entry alone fails.
    std::string damaged = test::MakeZip({{"A/first.txt", std::string(4000, 'a')}, {"B/second.txt", "intact"}});
    // A zip entry starts with a 30-byte header that holds the name length at offset 26 and the
    // extra field length at 28, both 16-bit with the low byte first. The compressed data follows
    // the name and the extra field.
    const size_t nameLen = static_cast<uint8_t>(damaged[26]) | static_cast<uint8_t>(damaged[27]) << 8;
    const size_t extraLen = static_cast<uint8_t>(damaged[28]) | static_cast<uint8_t>(damaged[29]) << 8;
    // With the 11-letter name "A/first.txt" and no extra field, data starts at byte 41 and bytes
    // 43 to 48 change. XOR with a nonzero value alters each of them whatever it held.
    for (size_t i = 0; i < 6; ++i) damaged[30 + nameLen + extraLen + 2 + i] ^= 0x5a;
    auto b = AssetBundle::LoadFromMemory(damaged, "damaged", err);
    ASSERT_NE(b, nullptr) << err;
    h.ClearLog();
    EXPECT_EQ(b->LoadAsset("first"), nullptr);
    // The single log line names the full entry although the load asked for the bare stem.
    EXPECT_EQ(h.CountLog("A/first.txt"), 1);
    auto second = b->LoadAsset<TextAsset>("second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text, "intact");
}

TEST(AssetBundle, ClosingDetachesEverythingAndTheFlagDestroysOnlyTheBundlesObjects) {
    Harness h;
    std::string err;
    auto bundle = AssetBundle::LoadFromMemory(VehicleZip(), "car", err);
    ASSERT_NE(bundle, nullptr);
    auto asset = bundle->LoadAsset<PrefabAsset>("car");
    ASSERT_NE(asset, nullptr);
    SceneObject* car = ObjectLoader::Instantiate(asset);
    ASSERT_NE(car, nullptr);
    SceneObject* hub = car->FindChild("Wheel/Hub");  // from the nested template, read from the bundle too
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->Origin()->source, bundle.get());

    // Closed with objects kept: they stay, and nothing points at the closed bundle any more.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->IsOpen());
    EXPECT_EQ(asset->source, nullptr);
    EXPECT_EQ(car->Origin()->source, nullptr);
    EXPECT_EQ(hub->Origin()->source, nullptr);
    // After closing, a read gives an empty optional and a load gives null.
    EXPECT_FALSE(bundle->Read("Vehicles/car.prefab.json").has_value());
    EXPECT_EQ(bundle->LoadAsset("car"), nullptr);
    EXPECT_TRUE(AssetBundle::AllOpen().empty());
    bundle->Unload(true);  // closing twice does nothing, not even to the kept objects
    // The frame gives a destroy that waits for the frame's end the chance to show before the
    // object is checked.
    h.RunFrames(1);
    Ref<SceneObject> kept = car;
    EXPECT_TRUE(kept);

    // Closed with the flag: its objects go, others stay, loaded assets stay usable.
    auto second = AssetBundle::LoadFromMemory(VehicleZip(), "car", err);
    auto secondAsset = second->LoadAsset<PrefabAsset>("car");
    // A Ref turns false once its object is destroyed, which makes it fit to ask after the close; a
    // raw pointer could not tell.
    Ref<SceneObject> fromBundle = ObjectLoader::Instantiate(secondAsset);
    Ref<SceneObject> bystander = World::Get().CreateObject("Bystander");
    Ref<SceneObject> holder = World::Get().CreateObject("Holder");
    // Holder does not come from the bundle but this child does. Only the child may go, so what is
    // destroyed depends on an object's origin and not on where it hangs.
    Ref<SceneObject> nestedInHolder = ObjectLoader::Instantiate(secondAsset, &holder->GetTransform());
    second->Unload(true);
    h.RunFrames(1);
    EXPECT_FALSE(fromBundle);
    EXPECT_FALSE(nestedInHolder);
    EXPECT_TRUE(bystander);
    EXPECT_TRUE(holder);
    EXPECT_TRUE(kept);
    EXPECT_EQ(secondAsset->data["name"], "Car");
    EXPECT_NE(ObjectLoader::Instantiate(secondAsset), nullptr);

    // A bundle dropped without closing detaches its assets too.
    auto third = AssetBundle::LoadFromMemory(VehicleZip(), "car", err);
    auto thirdAsset = third->LoadAsset<PrefabAsset>("car");
    // No Unload comes first. If dropping the bundle left source set, thirdAsset would point at
    // freed memory.
    third.reset();
    EXPECT_EQ(thirdAsset->source, nullptr);
}

TEST(AssetBundle, ScenesOfOpenBundlesLoadThroughTheSceneManager) {
    Harness h;
    std::string err;
    auto bundle = AssetBundle::LoadFromMemory(
        test::MakeZip({{"Scenes/bundled_only.scene.json", R"({"objects": [{"name": "FromBundle"}]})"}}), "bundled_only", err);
    ASSERT_NE(bundle, nullptr) << err;
    EXPECT_TRUE(SceneManager::CanLoad("bundled_only"));
    // The scene is asked for by bare stem, without its folder or ending, and frames must run
    // before its objects are looked up.
    SceneManager::LoadScene("bundled_only");
    h.RunFrames(2);
    SceneObject* o = World::Get().Find("FromBundle");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Origin()->source, bundle.get());
    bundle->Unload(false);
    // The object outlives the closed bundle and only loses its link to it, while the scene can no
    // longer be loaded.
    EXPECT_EQ(o->Origin()->source, nullptr);
    EXPECT_FALSE(SceneManager::CanLoad("bundled_only"));
}

}  // namespace
}  // namespace wr
