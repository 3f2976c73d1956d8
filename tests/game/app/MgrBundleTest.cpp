/*
 * Checks how MgrBundle opens, shares and closes asset bundles, using small bundle files written to
 * a temporary streaming folder. A BundleClient asks for an asset through a routine and records
 * what its callback receives, while the tests advance frames by hand and can therefore tell a
 * same-frame answer from a later one. The fixture writes the files before a test and deletes them
 * after it; the Harness is local to the test, so it is gone by then. Bad files, callers that
 * vanish and the platform's path prefix are covered as well.
 */
#include "game/app/MgrBundle.h"

#include "engine/platform/Platform.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;

// Stands for the workshop: asks for an asset and keeps what arrives.
class BundleClient : public Component {
    WR_COMPONENT(BundleClient, Component)
public:
    int calls = 0;
    // Stays -1 until the first call, a value no frame count takes.
    int64_t calledAtFrame = -1;
    // Holds a share of the asset, so it can still be examined after the bundle has been closed.
    std::shared_ptr<Asset> received;
    // A Ref turns false once its object is destroyed, which is how the unloading test sees what
    // became of it.
    Ref<SceneObject> made;
    bool instantiate = false;
    // The callback captures this and must not run after the client is gone. Ask starts the routine
    // on the client itself, so the two end together.
    MgrBundle::AssetCallback Callback() {
        return [this](std::shared_ptr<Asset> a) {
            ++calls;
            calledAtFrame = Time::GetFrameCount();
            received = a;
            if (instantiate)
                if (auto p = std::dynamic_pointer_cast<PrefabAsset>(a)) made = ObjectLoader::Instantiate(p);
        };
    }
    // Starts the request on this component. If the bundle is already open, the callback runs
    // before Ask returns; otherwise it comes in a later frame.
    void Ask(const std::string& bundle, const std::string& asset, bool unloadAfter) {
        StartRoutine(App::Bundle()->LoadAsset(bundle, asset, Callback(), unloadAfter));
    }
};
WR_REGISTER_COMPONENT(BundleClient) {}

// Asks for the tractor from the client, with a callback that outlives it.
void StartRoutineOn(BundleClient* client, MgrBundle::AssetCallback cb) {
    // The routine belongs to the client but the callback is the caller's own, so a test can count
    // calls without touching a destroyed client.
    client->StartRoutine(App::Bundle()->LoadAsset("tractor", "tractor", std::move(cb), true));
}

// A bundle is a zip. The prefab at "Vehicles/tractor.prefab.json" can be asked for as "tractor" or
// as "Vehicles/tractor", and the tests use both forms.
std::string VehicleBundle(const std::string& name) {
    return test::MakeZip({{"Vehicles/" + name + ".prefab.json", R"({"name": "Vehicle", "children": [{"name": "Wheel"}]})"},
                          {"Atlases/" + name + ".txt", "stands in for the atlas"}});
}

class MgrBundleTest : public testing::Test {
protected:
    void SetUp() override {
        m_streaming = test::MakeTempDir("wr-streaming");
        test::WriteFile(m_streaming + "/tractor.bundle", VehicleBundle("tractor"));
        const std::string whole = VehicleBundle("dumper");
        // A zip keeps its directory at the end, so the first half has valid leading bytes but no
        // list of what it contains.
        test::WriteFile(m_streaming + "/truncated.bundle", whole.substr(0, whole.size() / 2));
        test::WriteFile(m_streaming + "/garbage.bundle", "not a zip, only words");
        // A sound bundle whose only prefab is "other", so it opens and then fails on the asset's
        // name.
        test::WriteFile(m_streaming + "/lacks.bundle", VehicleBundle("other"));
    }
    void TearDown() override { std::filesystem::remove_all(m_streaming); }

    HarnessConfig Config(const std::string& platform = "") const {
        HarnessConfig cfg;
        cfg.streamingDir = m_streaming;
        cfg.platform = platform;
        cfg.sets = {{"_ExportModel", "Debug"}};  // keeps the log on
        return cfg;
    }
    static BundleClient* NewClient() { return World::Get().CreateObject("Client")->AddComponent<BundleClient>(); }

    std::string m_streaming;
};

TEST_F(MgrBundleTest, ClosedBundleCallsBackAfterItsDownloadAndIsClosedAfterwards) {
    Harness h(Config());
    MgrBundle* bundles = App::Bundle();
    ASSERT_NE(bundles, nullptr);
    EXPECT_EQ(bundles->streamingPrefix, "file://" + m_streaming + "/");
    h.RunFrames(1);
    BundleClient* client = NewClient();
    // Noted before asking, so the answer's frame can be compared with it exactly.
    const int64_t asked = Time::GetFrameCount();
    client->Ask("tractor", "tractor", true);
    EXPECT_EQ(client->calls, 0);  // a closed bundle is read first
    h.RunFrames(1);
    ASSERT_EQ(client->calls, 1);
    EXPECT_EQ(client->calledAtFrame, asked + 1);
    auto vehicle = std::dynamic_pointer_cast<PrefabAsset>(client->received);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->data["name"], "Vehicle");
    // The last argument of Ask was true, so the bundle is closed once the asset has been handed
    // over.
    EXPECT_FALSE(bundles->IsOpen("tractor"));
    EXPECT_EQ(vehicle->source, nullptr);  // the asset outlives its closed bundle
    EXPECT_EQ(h.CountLog("tractor load over !"), 1);
}

TEST_F(MgrBundleTest, OpenBundleCallsBackInTheSameFrameAndTwoRequestsLeaveOneEntry) {
    Harness h(Config());
    MgrBundle* bundles = App::Bundle();
    h.RunFrames(1);
    BundleClient* first = NewClient();
    BundleClient* second = NewClient();
    first->Ask("tractor", "tractor", false);
    // Asked before a frame has run, so the bundle is still closed for both and each request starts
    // a download of its own. The second to finish must find the entry and not add another.
    second->Ask("tractor", "tractor", false);
    h.RunFrames(3);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(bundles->OpenBundleNames(), std::vector<std::string>{"tractor"});
    EXPECT_EQ(h.CountLog("tractor load over !"), 2);  // both downloads ran; the first to arrive stayed

    BundleClient* third = NewClient();
    // The bundle is open now, so the answer comes inside this call. The true flag then closes it,
    // although the two earlier requests had left it open.
    third->Ask("tractor", "Vehicles/tractor", true);
    EXPECT_EQ(third->calls, 1);  // no frame ran in between
    EXPECT_NE(third->received, nullptr);
    EXPECT_FALSE(bundles->IsOpen("tractor"));
}

TEST_F(MgrBundleTest, UnloadingForgetsOnlyOpenNamesAndTheFlagDestroysTheirObjects) {
    Harness h(Config());
    MgrBundle* bundles = App::Bundle();
    h.RunFrames(1);
    // The total is compared, not one text, so any message at all from the two calls below would
    // fail the test.
    const size_t logLines = h.Logs().size();
    bundles->Unload("never_opened", true);
    // The file exists on disk but hasn't been opened, which counts the same as a name nobody
    // knows.
    bundles->Unload("tractor", false);
    EXPECT_EQ(h.Logs().size(), logLines);

    BundleClient* client = NewClient();
    client->instantiate = true;
    client->Ask("tractor", "tractor", false);
    h.RunFrames(2);
    ASSERT_TRUE(client->made);
    // Not made from a bundle, so it has to survive an unload that destroys the bundle's objects.
    Ref<SceneObject> other = World::Get().CreateObject("Other");
    bundles->UnloadAll(true);
    EXPECT_TRUE(bundles->OpenBundleNames().empty());
    // A frame runs before the check, to let the destruction take effect.
    h.RunFrames(1);
    EXPECT_FALSE(client->made);
    EXPECT_TRUE(other);

    // Asking again after UnloadAll also shows that a forgotten bundle can be opened a second time.
    client->Ask("tractor", "tractor", false);
    h.RunFrames(2);
    ASSERT_TRUE(client->made);
    bundles->Unload("tractor", false);
    h.RunFrames(1);
    EXPECT_TRUE(client->made);  // closed without its objects
    // The prefab behind the object no longer points to the closed bundle, so the object can stay
    // in use without it.
    EXPECT_EQ(client->made->Origin()->source, nullptr);
}

TEST_F(MgrBundleTest, BadBundlesAreLoggedAndNeverCallBack) {
    const struct {
        const char* bundle;
        const char* asset;
        const char* logged;
    } cases[] = {
        {"missing", "missing", "missing : "},
        {"truncated", "truncated", "truncated : "},
        {"garbage", "garbage", "garbage : "},
        {"lacks", "lacks", "no asset named \"lacks\""},
    };
    Harness h(Config());
    MgrBundle* bundles = App::Bundle();
    h.RunFrames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundle);
        // Empties the log so that the counts below belong to this case alone.
        h.ClearLog();
        BundleClient* client = NewClient();
        client->Ask(c.bundle, c.asset, true);
        // A good bundle answers after one frame, so three leave time for a late callback to show
        // itself.
        h.RunFrames(3);
        EXPECT_EQ(client->calls, 0);
        // Holds for "lacks" too: that bundle did open, and the unload flag closes it even though
        // the asset wasn't found.
        EXPECT_FALSE(bundles->IsOpen(c.bundle));
        EXPECT_EQ(h.CountLog(c.logged), 1);
        // Only a bundle that opened says so.
        EXPECT_EQ(h.CountLog(std::string(c.bundle) + " load over !"), std::string(c.bundle) == "lacks" ? 1 : 0);
    }
}

TEST_F(MgrBundleTest, DownloadRunsOnTheServiceSoItEndsAfterTheCallerIsGone) {
    Harness h(Config());
    MgrBundle* bundles = App::Bundle();
    h.RunFrames(1);
    BundleClient* client = NewClient();
    int calls = 0;
    StartRoutineOn(client, [&calls](std::shared_ptr<Asset>) { ++calls; });
    World::Get().DestroyImmediate(client->GetGameObject());  // gone before the download ends
    h.RunFrames(3);
    // The caller's routine ended with its object, so nobody is left to run the callback.
    EXPECT_EQ(calls, 0);
    // The request had asked for the bundle to be closed afterwards, but that step belonged to the
    // caller's routine and went with it.
    EXPECT_TRUE(bundles->IsOpen("tractor"));  // open until the next UnloadAll
    bundles->UnloadAll(true);
    EXPECT_FALSE(bundles->IsOpen("tractor"));
}

TEST_F(MgrBundleTest, AndroidPrefixIsThePlainPathAndStillReads) {
    Harness h(Config("Android"));
    MgrBundle* bundles = App::Bundle();
    h.RunFrames(1);
    EXPECT_EQ(bundles->streamingPrefix, Platform::GetStreamingAssetsPath() + "/");
    BundleClient* client = NewClient();
    client->Ask("tractor", "tractor", true);
    h.RunFrames(2);
    EXPECT_EQ(client->calls, 1);
}

}  // namespace
}  // namespace wr
