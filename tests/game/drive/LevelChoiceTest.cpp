// The workshop's way into the driving level: a level id outside the table of SceneNames sends
// the finished vehicle back to the vehicle row, with the error logged, instead of nowhere.

#include "engine/core/Log.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/data/MgrData.h"
#include "tests/game/workshop/WorkshopDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

class BadLevelId : public ::testing::TestWithParam<int> {};

TEST_P(BadLevelId, TheFinishedVehicleGoesBackToTheRow) {
    test::HarnessConfig cfg = test::WorkshopConfig(0);
    cfg.sets.push_back({"_ExportModel", "Debug"});
    test::Harness h(cfg);
    App::Data()->SceneID[0] = GetParam();
    EXPECT_EQ(App::Data()->LevelSceneOf(0), "");
    test::InputDriver in(h);
    ASSERT_TRUE(test::OpenWorkshop(h));
    while (AssembleView::assemblyState == AssemblyState::AssemblyState_Start) {
        ASSERT_TRUE(h.RunUntil(test::BeltReady, 5));
        Part* part = test::GrabbablePart();
        ASSERT_NE(part, nullptr);
        test::DragOnto(in, *part, *test::OutlineFor(*part));
        h.RunFrames(2);
    }
    ASSERT_TRUE(h.RunUntil([] { return App::Level()->TargetScene() == "select"; }, 20));
    EXPECT_TRUE(h.LogContains("vehicle 0 has no driving level"));
    EXPECT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "select"; }, 10));
}

INSTANTIATE_TEST_SUITE_P(Ids, BadLevelId, ::testing::Values(0, 5, -1),
                         [](const auto& i) { return i.param < 0 ? std::string("Negative") : "Id" + std::to_string(i.param); });

TEST(LevelChoice, AVehiclePastTheTableHasNoLevel) {
    test::Harness h;
    const MgrData* data = App::Data();
    EXPECT_EQ(data->LevelSceneOf(static_cast<int>(data->SceneID.size())), "");
    EXPECT_EQ(data->LevelSceneOf(-1), "");
    EXPECT_EQ(data->LevelSceneOf(17), "e_city");
}

}  // namespace
}  // namespace wr
