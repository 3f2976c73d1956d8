/*
 * Fills a temporary resources folder in which one name, button_press, exists as a sound, a text
 * file and a prefab, then loads it through the ResourceRoot values and checks which file answers.
 * The harness gets the folder through its configuration, so the files are written before it
 * starts, and the inner block ends it before the folder is deleted.
 */
#include "game/app/MgrResource.h"

#include "engine/audio/AudioClip.h"
#include "game/app/App.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

TEST(MgrResource, EachRootReadsItsOwnSubFolderAndUnknownRootsYieldNothing) {
    const std::string dir = test::MakeTempDir("wr-res");
    std::filesystem::copy_file(std::string(WR_RESOURCES_DIR) + "/App.prefab.json", dir + "/App.prefab.json");
    test::WriteFile(dir + "/Audios/button_press.wav", test::MakeWav(0.2));
    test::WriteFile(dir + "/Jsons/button_press.json", R"({"kind": "json"})");
    test::WriteFile(dir + "/Prefabs/button_press.prefab.json", R"({"name": "Prefab"})");
    test::WriteFile(dir + "/Textures/note.txt", "texture folder");
    test::HarnessConfig cfg;
    cfg.resourcesDir = dir;
    {
        test::Harness h(cfg);
        MgrResource* res = App::Resource();
        ASSERT_NE(res, nullptr);
        auto clip = res->Load<AudioClip>("button_press", ResourceRoot::AudioRoot);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->path, "Audios/button_press");
        EXPECT_NEAR(clip->GetLength(), 0.2, 1e-6);
        auto json = res->Load<TextAsset>("button_press", ResourceRoot::JsonRoot);
        ASSERT_NE(json, nullptr);
        EXPECT_EQ(json->path, "Jsons/button_press");
        EXPECT_NE(res->Load<PrefabAsset>("button_press", ResourceRoot::PrefabRoot), nullptr);
        // Without a type argument the plain .txt file is found too, by its name without the
        // extension.
        EXPECT_NE(res->Load("note", ResourceRoot::TextureRoot), nullptr);
        EXPECT_NE(res->Load<PrefabAsset>("App", ResourceRoot::Root), nullptr);
        // Nothing at the top level, nothing in an empty folder, nothing for a value outside the enumeration.
        EXPECT_EQ(res->Load("button_press", ResourceRoot::Root), nullptr);
        EXPECT_EQ(res->Load("button_press", ResourceRoot::AnimationRoot), nullptr);
        EXPECT_EQ(res->Load("button_press", static_cast<ResourceRoot>(42)), nullptr);
        // Joined to the Audios folder, this path would climb back to the top level, where
        // App.prefab.json does exist; the lookup must still give null.
        EXPECT_EQ(res->Load("../App", ResourceRoot::AudioRoot), nullptr);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace wr
