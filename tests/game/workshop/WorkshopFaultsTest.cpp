// What the workshop does with data it cannot use: a vehicle index outside the table, a missing or
// broken vehicle bundle, tables shorter than the ids that index them. Each is logged and takes
// the safe path; nothing crashes.

#include "engine/assets/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/app/App.h"
#include "game/app/FadeScene.h"
#include "game/data/MgrData.h"
#include "game/workshop/AS_BG_Change.h"
#include "game/workshop/CarPartManage.h"
#include "game/workshop/Skin.h"
#include "tests/game/workshop/WorkshopDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;
using test::InputDriver;

/// Runs until "select" is the active scene; true when it came back.
bool BackToSelect(Harness& h) {
    // The wait is bounded at 15 s, so a workshop that never gives up yields false instead of
    // hanging the test.
    return h.RunUntil([] { return SceneManager::ActiveSceneName() == "select"; }, 15);
}

TEST(WorkshopFaults, AVehicleIndexOutsideTheTableGoesBackToTheSelection) {
    // The valid numbers are 0 to 17, so 18 and -1 are the nearest ones outside at either end, and
    // 1000 is far outside.
    for (const char* car : {"18", "-1", "1000"}) {
        SCOPED_TRACE(car);
        HarnessConfig cfg;
        cfg.sets = {{"MgrData.CurrentCar", car}, {"_ExportModel", "Debug"}};
        Harness h(cfg);
        // Starting the scene still succeeds; the bad number is dealt with once the workshop is
        // running, which then leaves by itself.
        ASSERT_TRUE(StartGame("assemble"));
        ASSERT_TRUE(BackToSelect(h));
        EXPECT_TRUE(h.LogContains("the workshop has no vehicle " + std::string(car)));
        // No vehicle may stay registered after the return, since other code reads this static
        // pointer.
        EXPECT_EQ(Car::theCar, nullptr);
    }
}

TEST(WorkshopFaults, AMissingOrBrokenVehicleBundleGoesBackToTheSelectionFromTheWhiteScreen) {
    struct Case {
        const char* what;
        const char* bytes;  // null: no file at all
        const char* log;
    };
    // A missing file and an unreadable one must end in the same log line and the same way out.
    for (const Case c : {Case{"missing", nullptr, "the vehicle bundle \"tractor\" could not be read"},
                         Case{"not a zip", "this is no bundle", "the vehicle bundle \"tractor\" could not be read"}}) {
        SCOPED_TRACE(c.what);
        HarnessConfig cfg = test::WorkshopConfig(0);
        // Bundles are now looked for in a fresh temporary folder, so vehicle 0 finds no
        // "tractor.bundle" there unless the next line writes one.
        cfg.streamingDir = test::MakeTempDir("wr-streaming");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the Harness starts.
        if (c.bytes) std::ofstream(fs::path(cfg.streamingDir) / "tractor.bundle") << c.bytes;
        Harness h(cfg);
        // Entered the way the selection enters it: white until the vehicle shows.
        FadeScene::FadeOut();
        // The fade needs time to reach full white before the workshop opens; otherwise the lowest
        // opacity would record the fade itself.
        h.RunFor(0.5);
        ASSERT_TRUE(StartGame("assemble"));
        float leastWhite = 1;
        const bool back = h.RunUntil(
            [&] {
                // The lowest opacity is taken only while the workshop is the active scene, because
                // the selection may uncover the screen once it is back.
                if (SceneManager::ActiveSceneName() == "assemble") leastWhite = std::min(leastWhite, FadeScene::Opacity());
                return SceneManager::ActiveSceneName() == "select";
            },
            15);
        EXPECT_TRUE(back);
        EXPECT_TRUE(h.LogContains(c.log));
        EXPECT_GT(leastWhite, 0.99f) << "the workshop is never uncovered without its vehicle";
        // With an error code, a failed clean-up does not throw and so cannot fail the test.
        std::error_code ec;
        fs::remove_all(cfg.streamingDir, ec);
    }
}

TEST(WorkshopFaults, IdsPastPartNameAndPathsKeepTheTemplatePictureAndDepth) {
    Harness h(test::WorkshopConfig(0));
    InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    // Cut both tables to the first step before the second one spawns.
    auto* spawner = World::Get().FindObjectOfType<CarPartManage>();
    ASSERT_NE(spawner, nullptr);
    // The first step uses ids 0 to 2, so three entries still serve it, and id 3, the first part of
    // the second step, is the first to find nothing.
    spawner->PartName.resize(3);
    Car::theCar->paths.resize(3);
    // Fits the parts of the first step one by one until the car moves on to the next, whose parts
    // then spawn against the shortened tables.
    while (Car::theCar->StepIndex == 0) {
        ASSERT_TRUE(h.RunUntil(test::BeltReady, 5));
        Part* p = test::GrabbablePart();
        test::DragOnto(in, *p, *test::OutlineFor(*p));
    }
    ASSERT_TRUE(h.RunUntil(test::BeltReady, 5));
    Part* wheel = test::PartsOnBelt().front();
    EXPECT_EQ(wheel->sprite->spriteName, "white") << "the template's picture stays";
    EXPECT_TRUE(h.LogContains("PartName has no entry for part id 3"));
    // Remembered before the drag, since fitting is the moment when a part would take its depth
    // from the car's paths.
    const int depth = wheel->sprite->depth;
    test::DragOnto(in, *wheel, *test::OutlineFor(*wheel));
    h.RunFrames(5);
    EXPECT_EQ(wheel->State, PartState::PartState_Car);
    EXPECT_EQ(wheel->sprite->depth, depth) << "no fitted depth to take: it keeps its own";
    EXPECT_TRUE(h.LogContains("has no fitted depth in Car.paths"));
}

TEST(WorkshopFaults, AGroupPastTheBackgroundsOrTheSkinsKeepsThePicture) {
    HarnessConfig cfg;
    cfg.sets = {{"MgrData.CurrentCar", "17"}, {"_ExportModel", "Debug"}};
    Harness h(cfg);
    // The two components are tested on an object made by hand, without opening the workshop; the
    // vehicle number reaches them through the settings.
    SceneObject* o = World::Get().CreateObject("Backdrop");
    auto* texture = o->AddComponent<UITexture>();
    auto* sprite = o->AddComponent<UISprite>();
    sprite->atlas = Atlas::Load("workshop");
    // A known picture is set first, so that a wrong replacement would be noticed.
    sprite->SetSprite("skin0");
    auto* bg = o->AddComponent<AS_BG_Change>();
    bg->_BGs = {"workshop_bg0"};
    auto* skin = o->AddComponent<Skin>();
    // Vehicle 17 is in group 17 / 6 = 2. With two names the last index is 1, so this list is
    // exactly one entry short, and the single background is two short.
    skin->spriteName = {"skin0", "skin1"};
    h.RunFrames(2);
    EXPECT_EQ(texture->mainTexture.path, "") << "group 2 has no background: the picture stays";
    EXPECT_EQ(sprite->spriteName, "skin0");
    EXPECT_TRUE(h.LogContains("no background for vehicle 17 (group 2)"));
    EXPECT_TRUE(h.LogContains("no picture for vehicle 17 (group 2)"));
}

TEST(WorkshopLayout, EachGroupShowsItsOwnBackgroundAndSign) {
    // These are the first and last vehicles of each group of six: 5 / 6 is 0 and 6 / 6 is 1, so an
    // error of one at a group's border would show.
    for (int car : {0, 5, 6, 11, 12, 17}) {
        SCOPED_TRACE(car);
        Harness h(test::WorkshopConfig(car));
        ASSERT_TRUE(test::OpenWorkshop(h));
        const auto* bg = World::Get().FindObjectOfType<AS_BG_Change>()->GetGameObject()->GetComponent<UITexture>();
        EXPECT_EQ(bg->mainTexture.path, "Textures/workshop_bg" + std::to_string(car / 6));
        // The path alone would match even if the picture had failed to load, so the texture itself
        // must be there before its width is read.
        ASSERT_TRUE(bg->mainTexture);
        EXPECT_EQ(bg->mainTexture.Get()->GetWidth(), 1708);
        // Each background is a whole screen: the other groups' are never loaded.
        for (int other = 0; other < 3; ++other) {
            if (other == car / 6) continue;
            EXPECT_EQ(Resources::Cached("Textures/workshop_bg" + std::to_string(other)), nullptr) << other;
        }
        EXPECT_EQ(World::Get().FindObjectOfType<Skin>()->GetGameObject()->GetComponent<UISprite>()->spriteName,
                  "skin" + std::to_string(car / 6));
    }
}

TEST(WorkshopLayout, WideScreensSpreadTheLayoutButKeepItsHeight) {
    struct Case {
        int w;
        float widen;
    };
    // The widening is the width over 1024 at an unchanged height of 768: 1 for the first case and
    // about 1.334 for the second.
    for (const Case c : {Case{1024, 1.0f}, Case{1366, 1366.0f / 1024}}) {
        SCOPED_TRACE(c.w);
        Harness h(test::WorkshopConfig(0, c.w, 768));
        ASSERT_TRUE(test::OpenWorkshop(h));
        EXPECT_FLOAT_EQ(AssembleView::fWorldScaleW, c.widen);
        const Vec3 spawner = World::Get().FindObjectOfType<CarPartManage>()->GetTransform().GetLocalPosition();
        // At 1366 wide the spawner moves from 400 to about 533.6, while its y keeps the same value
        // on both screens.
        EXPECT_NEAR(spawner.x, 400 * c.widen, 1e-3);
        EXPECT_EQ(spawner.y, 0);
    }
}

}  // namespace
}  // namespace wr
