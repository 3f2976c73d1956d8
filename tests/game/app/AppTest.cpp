/*
 * Starts App inside a Harness and checks what its first use builds: one persistent root with the
 * managers below it, which later calls and scene changes leave in place. The tests also follow
 * what the settings do at start-up, such as the first-run flag, the log's on and off states, and
 * the ad syncs that begin with the first frame. Settings go into a HarnessConfig before the
 * Harness is made, and App starts with the first service call after that. CountNamed searches the
 * whole world, so a duplicate is found wherever it hangs.
 */
#include "game/app/App.h"

#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "game/app/MgrBundle.h"
#include "game/app/MgrLanguage.h"
#include "game/app/MgrLevel.h"
#include "game/app/MgrPrefab.h"
#include "game/app/MgrResource.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/util/MgrTool.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;

// Walks down from the root objects with a stack of its own instead of recursion. The visiting
// order doesn't matter for a count, and objects are compared by exact name.
int CountNamed(const std::string& name) {
    int n = 0;
    std::vector<SceneObject*> stack(World::Get().AllRoots().begin(), World::Get().AllRoots().end());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->GetName() == name) ++n;
        for (Transform* c : o->GetTransform().GetChildren()) stack.push_back(c->GetGameObject());
    }
    return n;
}

TEST(App, FirstServiceCallMakesExactlyOneRootWithEveryManagerAsChild) {
    Harness h;
    MgrData* data = App::Data();
    ASSERT_NE(data, nullptr);
    // The same pointer on a second call shows that only the first call builds anything.
    EXPECT_EQ(App::Data(), data);
    EXPECT_EQ(CountNamed("App"), 1);
    SceneObject* root = App::Instance()->GetGameObject();
    EXPECT_EQ(root->GetTransform().GetParent(), nullptr);
    // Being in the persistent scene is what lets the root outlast the LoadScene call further down.
    EXPECT_EQ(root->GetSceneHandle(), World::kPersistentScene);
    // The configured children and the made ones, each once, each a direct child of the root.
    for (const char* name :
         {"MgrData", "MgrLanguage", "MgrTool", "MgrResource", "MgrBundle", "MgrAudio", "MgrPrefab", "MgrLevel"}) {
        // The count covers the whole world and FindChild only looks below the root, so together
        // they rule out a second copy somewhere else.
        EXPECT_EQ(CountNamed(name), 1) << name;
        ASSERT_NE(root->FindChild(name), nullptr) << name;
    }
    EXPECT_EQ(App::Tool()->GetGameObject()->GetTransform().GetParent(), &root->GetTransform());
    EXPECT_NE(App::Language(), nullptr);
    EXPECT_NE(App::Audio(), nullptr);
    EXPECT_NE(App::Level(), nullptr);
    // The root survives a scene change; the services stay the same objects.
    SceneManager::LoadScene("splash");
    // The scene change gets two frames to take effect before the services are compared.
    h.RunFrames(2);
    EXPECT_EQ(App::Data(), data);
    EXPECT_EQ(CountNamed("App"), 1);
}

// The configured child is named "Sound Service" and only its component says MgrAudio, so App has
// to recognise a manager by component; a search by name would make a second one.
TEST(App, ConfiguredManagerChildIsKeptAndMissingOnesAreMade) {
    // A resources folder whose App asset already carries a configured MgrAudio.
    const std::string dir = test::MakeTempDir("wr-res");
    // Works on a copy, because the App asset is rewritten below and other tests read the built
    // folder.
    std::filesystem::copy(WR_RESOURCES_DIR, dir, std::filesystem::copy_options::recursive);
    nlohmann::json app;
    // The stream is a temporary and closes at the end of this statement, before the same file is
    // opened for writing.
    std::ifstream(dir + "/App.prefab.json") >> app;
    app["children"].push_back({{"name", "Sound Service"}, {"components", {{{"type", "MgrAudio"}}}}});
    std::ofstream(dir + "/App.prefab.json") << app.dump();
    HarnessConfig cfg;
    cfg.resourcesDir = dir;
    {
        // Lives in an inner block so that the Harness is gone before its resources folder is
        // deleted.
        Harness h(cfg);
        ASSERT_NE(App::Audio(), nullptr);
        EXPECT_EQ(App::Audio()->GetGameObject()->GetName(), "Sound Service");
        EXPECT_EQ(CountNamed("MgrAudio"), 0);
        EXPECT_EQ(CountNamed("MgrTool"), 1);
    }
    std::filesystem::remove_all(dir);
}

// The first start finds no stored flag, reports true and stores "false" at once; Restart keeps the
// stored preferences, so the second and third starts read it and report false.
TEST(App, FirstRunFlagOverTwoStarts) {
    Harness h;
    App::Instance();
    EXPECT_TRUE(App::FirstRun);
    // The default "absent" tells a value that was written from one that never was.
    EXPECT_EQ(PrefStore::GetString("FirstRun", "absent"), "false");
    h.Restart();
    App::Instance();
    EXPECT_FALSE(App::FirstRun);
    h.Restart();
    App::Instance();
    EXPECT_FALSE(App::FirstRun);
}

TEST(App, ReleaseModelLogsNothingAfterItsLine) {
    Harness h;
    App::Instance();
    App::Language()->CurrentLanguage();  // would log its fallback line if logging were on
    // Even an error is dropped in the release model, so the Release line must still be the last
    // one in the log.
    Log::Error("a later error");
    auto lines = h.LogTexts();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "<color=#DC00FFFF>Release Model !</color>");
}

TEST(App, DebugModelLogsTestModelThenRelease) {
    HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};
    Harness h(cfg);
    App::Instance();
    auto lines = h.LogTexts();
    auto test = std::find(lines.begin(), lines.end(), "<color=#DC00FFFF>Test Model !</color>");
    ASSERT_NE(test, lines.end());
    // Guards the read of the following line, which would be past the end if the Test Model line
    // came last.
    ASSERT_NE(test + 1, lines.end());
    // Must follow directly: with the debug setting the log stays on, so the line that the release
    // model swallows is seen here.
    EXPECT_EQ(*(test + 1), "<color=#ff0000>RELEASE</color>");
    EXPECT_EQ(App::Language()->type, LanguageSource::Player);
}

// Unlike the other services, the default MgrScene lives in the current scene and goes away with
// it, so App has to notice that and make a new one on the next call.
TEST(App, DefaultSceneManagerIsMadeAgainAfterASceneChange) {
    Harness h;
    MgrScene* first = App::Scene();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetName(), "MgrScene");
    EXPECT_EQ(App::Scene(), first);
    SceneManager::LoadScene("splash");
    h.RunFrames(1);
    MgrScene* second = App::Scene();
    ASSERT_NE(second, nullptr);
    // The new object isn't compared with the first by address, since memory can be reused. The
    // scene handle and the count of one show that it was made anew and the old one is gone.
    EXPECT_NE(second->GetGameObject()->GetSceneHandle(), World::kPersistentScene);
    EXPECT_EQ(CountNamed("MgrScene"), 1);
}

TEST(App, SetSceneWithNullKeepsTheRegistration) {
    HarnessConfig cfg;
    // The release model would switch the log off and hide the message expected below.
    cfg.sets = {{"_ExportModel", "Debug"}};
    Harness h(cfg);
    MgrScene* s = App::Scene();
    App::SetScene(nullptr);
    EXPECT_TRUE(h.LogContains("MgrScene Error!"));
    EXPECT_EQ(App::Scene(), s);
}

TEST(App, PromotionSyncsStartInTheFirstFrameOnlyInTheirChannels) {
    struct Case {
        const char* channel;
        bool starts;
    };
    for (Case c : {Case{"GoogleFree", true}, Case{"AmazonFree", true}, Case{"HuaWeiFree", false}, Case{"GooglePaid", false},
                   Case{"ApplePay", false}}) {
        HarnessConfig cfg;
        cfg.sets = {{"_ExportType", c.channel}};
        Harness h(cfg);
        App::Instance();
        // App is built but no frame has run yet, so neither channel setting may have started a
        // sync.
        EXPECT_EQ(App::Data()->adSyncStarts, 0) << c.channel;
        h.RunFrames(3);
        // After three frames the count is still 1, so the sync starts once and not once per frame.
        EXPECT_EQ(App::Data()->adSyncStarts, c.starts ? 1 : 0) << c.channel;
        EXPECT_EQ(App::Data()->aiAdSyncStarts, c.starts ? 1 : 0) << c.channel;
    }
    HarnessConfig off;
    // This switch holds the sync back whatever the channel would allow.
    off.sets = {{"MgrData.isCachaAD", "false"}};
    Harness h(off);
    App::Instance();
    h.RunFrames(3);
    EXPECT_EQ(App::Data()->adSyncStarts, 0);
}

TEST(App, MobilePlatformsTargetSixtyFrames) {
    HarnessConfig cfg;
    cfg.platform = "Android";
    Harness h(cfg);
    App::Instance();
    // Read without running a frame: the rate is set while App starts.
    EXPECT_EQ(Platform::GetTargetFrameRate(), 60);
}

}  // namespace
}  // namespace wr
