// The level's manager and its camera: the music of each kind of level, the vehicle on its start
// mark under the camera, the bounds on wide screens, and a level that still opens (and can be
// left) when its vehicle is broken.

#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "game/app/FadeScene.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/drive/CameraFollow.h"
#include "game/drive/EPScene.h"
#include "tests/game/drive/DriveScene.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::DriveRun;
using test::DriveSceneSpec;

// The count covers start events, not what is playing at the moment, so a clip that is started over
// shows up as 2. Callers pass the bare clip name, and the folder prefix is added here.
int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, "Audios/" + clip); }

// One kind of level under its two names: expType is the text written into the scene and parsed by
// EnumFromName, scene is the level name given to MusicOfScene. Both routes have to end at the same
// clip. expType also becomes the test's name suffix.
struct MusicCase {
    const char* expType;
    const char* scene;
    const char* clip;
};

class LevelMusic : public ::testing::TestWithParam<MusicCase> {};

TEST_P(LevelMusic, PlaysOnceFromTheKindAndTheSceneName) {
    const MusicCase& c = GetParam();
    DriveSceneSpec spec;
    spec.expType = c.expType;
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, spec, &fixture);
    // The result of EnumFromName is dereferenced unchecked, so expType in the case table must be a
    // real ExpType name.
    EXPECT_EQ(MS_Exp::MusicOf(*EnumFromName<ExpType>(c.expType)), c.clip);
    EXPECT_EQ(Starts(c.clip), 1);
    MgrAudio* audio = App::Audio();
    ASSERT_NE(audio->Find(c.clip), nullptr);
    EXPECT_TRUE(audio->Find(c.clip)->loop);
    // A second starter in the same scene (EPScene of a level of that name) does not restart it.
    EXPECT_EQ(MS_Exp::MusicOfScene(c.scene), c.clip);
    // Two further starters join the running level: an EPScene component and a direct Play of the
    // same looping clip. The start count has to be still 1 two frames later.
    SceneObject* o = World::Get().CreateObject("Starter");
    o->AddComponent<EPScene>();
    audio->Play(MS_Exp::MusicOfScene(c.scene), true, 1, 1);
    run.h->RunFrames(2);
    EXPECT_EQ(Starts(c.clip), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LevelMusic,
                         ::testing::Values(MusicCase{"City", "e_city", "114_loop4"},
                                           MusicCase{"DongXue", "e_dongxue", "114_loop1"},
                                           MusicCase{"Hill", "e_hill", "114_loop2"}, MusicCase{"Road", "e_road", "114_loop3"}),
                         [](const auto& i) { return std::string(i.param.expType); });

TEST(LevelScene, AKindOutsideTheFourLoadsTheVehicleWithoutMusic) {
    // The value 7 stands for no kind, and both lookups then answer with an empty clip name.
    EXPECT_EQ(MS_Exp::MusicOf(static_cast<ExpType>(7)), "");
    EXPECT_EQ(MS_Exp::MusicOfScene("select"), "");
    DriveSceneSpec spec;
    // A scene file cannot name a kind that is none; a value set in code can be one.
    spec.prepare = [](MS_Exp& m) { m._ExpType = static_cast<ExpType>(7); };
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, spec, &fixture);
    // Each of the four clips is checked, so falling back to the music of some other kind would
    // fail here too.
    for (const char* clip : {"114_loop1", "114_loop2", "114_loop3", "114_loop4"}) EXPECT_EQ(Starts(clip), 0) << clip;
    EXPECT_NE(run.Level()->GetVehicle(), nullptr) << "the vehicle still arrives";
}

TEST(LevelScene, TheVehicleStandsOnTheStartMarkUnderTheCameraAndTheScreenFadesIn) {
    DriveSceneSpec spec;
    // The mark is given in the coordinates of CarPlane. That is why the parent is checked below
    // before the local x is compared with 400.
    spec.start = {400, 30};
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, spec, &fixture);
    MS_Exp* level = run.Level();
    ASSERT_NE(level->GetVehicle(), nullptr);
    EXPECT_EQ(level->GetVehicle()->GetTransform().GetParent(), &level->CarPlane->GetTransform());
    EXPECT_NEAR(level->GetVehicle()->GetTransform().GetLocalPosition().x, 400, 1);
    // The level reaches the vehicle in three ways: GetVehicle, _EPCar and the camera's Target.
    // They have to agree, or the finger would drive one object while the camera follows another.
    EXPECT_EQ(level->_EPCar->GetGameObject(), level->GetVehicle());
    EXPECT_EQ(level->MyCamera->GetComponent<CameraFollow>()->Target.Get(), level->GetVehicle());
    EXPECT_EQ(level->GetVehicle()->GetLayer(), 8) << "the plane's layer";
    run.h->RunFor(1);
    EXPECT_LT(FadeScene::Opacity(), 0.01f);
}

// The x bounds move inward by the extra aspect over 4:3 times 400. For 16:9 that is (1.7778 -
// 1.3333) * 400 = 177.78, so 1000 becomes 822.22 and -1000 becomes -822.22. The y bounds are left
// alone.
TEST(CameraFollow, BoundsNarrowOnWideScreensAndStayAsEditedAt4To3) {
    struct Case {
        float aspect, maxX, minX;
    } cases[] = {{4.0f / 3.0f, 1000, -1000}, {16.0f / 9.0f, 1000 - 177.78f, -1000 + 177.78f}};
    for (const Case& c : cases) {
        // AdjustBounds changes both vectors in place, so each case starts from fresh ones; shared
        // vectors would carry one case's narrowing into the next.
        Vec2 max{1000, 300}, min{-1000, -300};
        CameraFollow::AdjustBounds(c.aspect, {1024, 768}, max, min);
        EXPECT_NEAR(max.x, c.maxX, 0.01f);
        EXPECT_NEAR(min.x, c.minX, 0.01f);
        EXPECT_EQ(max.y, 300);
        EXPECT_EQ(min.y, -300);
    }
}

TEST(CameraFollow, SitsOnTheVehicleAndStopsAtItsBoundWhileTheVehicleDrivesOn) {
    DriveSceneSpec spec;
    // Only the right bound matters in this drive: 1500 is close enough to be passed, while the
    // others are far out.
    spec.maxXY = {1500, 2000};
    spec.minXY = {-2000, -2000};
    const auto fixture = test::FixtureVehicle();
    test::HarnessConfig cfg;
    cfg.width = 1366;
    cfg.height = 768;
    DriveRun run(0, spec, &fixture, cfg);
    Transform& cam = run.Level()->MyCamera->GetTransform();
    const CameraFollow* follow = run.Level()->MyCamera->GetComponent<CameraFollow>();
    // The follower holds the narrowed bound, not the edited one: 1366 / 768 is 1.7786, which is
    // 0.4453 over 4:3, so 1500 loses 178.1 and about 1321.9 remains.
    EXPECT_NEAR(follow->maxXAndY.x, 1500 - (1366.0f / 768 - 4.0f / 3) * 400, 0.5f) << "bounds of the 16:9 screen";
    run.h->RunFor(1.2);
    EXPECT_NEAR(cam.GetLocalPosition().x, run.Car()->GetTransform().GetLocalPosition().x, 0.01f)
        << "on the vehicle after a second";
    test::InputDriver in(*run.h);
    // The finger is never lifted, so the vehicle keeps driving. By x 2500 it is far past the
    // camera's bound of about 1321.9, and the camera must be standing exactly there.
    in.Down(run.BesideCar(300));
    ASSERT_TRUE(run.h->RunUntil([&] { return run.Car()->GetTransform().GetLocalPosition().x > 2500; }, 20));
    EXPECT_NEAR(cam.GetLocalPosition().x, follow->maxXAndY.x, 0.01f);
    EXPECT_EQ(cam.GetLocalPosition().z, -10) << "z stays";
}

// drop names the part that FixtureVehicle leaves out, and logged is a piece of the message
// expected for it. drop is also the test's name suffix, so it must be unique and a valid test
// name.
struct BrokenCase {
    const char* drop;
    const char* logged;
};

class BrokenVehicle : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenVehicle, TheLevelStillFadesInAndTheWayBackWorks) {
    DriveSceneSpec spec;
    // Puts the Home button into the scene; it is looked up as UI Root/Home at the end of the test.
    spec.home = true;
    const auto fixture = test::FixtureVehicle(40, 1, 1000, GetParam().drop);
    test::HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};  // logs on
    DriveRun run(0, spec, &fixture, cfg);
    // A level has to become ready even with a broken vehicle, since the remaining steps wait on
    // nothing else.
    ASSERT_TRUE(run.Level()->IsReady());
    EXPECT_TRUE(run.h->LogContains(GetParam().logged)) << GetParam().drop;
    run.h->RunFor(1.5);
    EXPECT_LT(FadeScene::Opacity(), 0.01f);
    // Touches, taps and rockets do nothing harmful.
    test::InputDriver in(*run.h);
    in.Tap(run.BesideCar(200));
    in.Tap(run.BesideCar(-200));
    // With some parts missing there may be no EPCar at all. Where there is one, each of these
    // calls only has to return without bringing the level down.
    if (EPCar* car = run.Car()) {
        car->Hop();
        car->RocketBoost();
        car->SpeedBoardPush();
        car->SetAction(CarAction::Arrive);
    }
    run.h->RunFor(1.5);
    // The Home button leads back to the vehicle row.
    const Camera* ui = World::Get().Find("UI Root/Camera")->GetComponent<Camera>();
    // Tap takes screen pixels, so the button's world position is converted through the UI camera,
    // the one that draws it, and not through the level camera that follows the vehicle.
    in.Tap(test::InputDriver::ScreenOf(World::Get().Find("UI Root/Home")->GetTransform().GetPosition().GetXY(), ui));
    EXPECT_TRUE(run.h->RunUntil([] { return App::Level()->TargetScene() == "select"; }, 3));
}

INSTANTIATE_TEST_SUITE_P(Parts, BrokenVehicle,
                         ::testing::Values(BrokenCase{"wheels", "has no wheels"}, BrokenCase{"Body", "has no _Body"},
                                           BrokenCase{"Rigidbody2D", "has no rigid body"}),
                         [](const auto& i) { return std::string(i.param.drop); });

TEST(LevelScene, AMissingVehicleBundleStillFadesIn) {
    test::HarnessConfig cfg;
    // The streaming folder is new and empty, so the bundle of vehicle 3 cannot be read from it.
    cfg.streamingDir = test::MakeTempDir("wr-empty-stream");
    cfg.sets = {{"_ExportModel", "Debug"}, {"MgrData.CurrentCar", "3"}};
    test::Harness h(cfg);
    test::SceneFixtures scenes({{"drive_test", test::DriveSceneJson({})}});
    SceneManager::LoadScene("drive_test");
    // Current is tested first because no level exists until the scene has loaded. Ready means that
    // loading has ended, not that a vehicle came out of it, as the null check below shows.
    ASSERT_TRUE(h.RunUntil([] { return MS_Exp::Current() && MS_Exp::Current()->IsReady(); }, 5));
    EXPECT_EQ(MS_Exp::Current()->GetVehicle(), nullptr);
    EXPECT_TRUE(h.LogContains("run_sportscar\" could not be read"));
    h.RunFor(1);
    EXPECT_LT(FadeScene::Opacity(), 0.01f);
    // With an error code remove_all does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(cfg.streamingDir, ec);
}

}  // namespace
}  // namespace wr
