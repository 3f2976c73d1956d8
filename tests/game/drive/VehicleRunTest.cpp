// Every vehicle in its own level, driven the way the bot of --autoplay drives: a finger held right
// of it from the start, and a tap on it (a hop) whenever it has made no headway for 3 s or lies on
// its roof. There is no failing in a game for small children: each must reach the finish within
// 90 s of game time, and no level is over in less than 40 s. The time and the hops are printed for the tuning notes.

#include "engine/scene/SceneManager.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"
#include "game/debug/DriveBot.h"
#include "game/drive/MS_Exp.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace wr {
namespace {

struct VehicleCase {
    int index;
    const char* name;
    const char* level;
};

// The vehicle-to-level table of the App asset, written out so a change of it shows here.
constexpr VehicleCase kVehicles[] = {
    {0, "tractor", "e_hill"},
    {1, "dumper", "e_dongxue"},
    {2, "roadroller", "e_road"},
    {3, "sportscar", "e_road"},
    {4, "forklift", "e_city"},
    {5, "f1car", "e_road"},
    {6, "suv", "e_hill"},
    {7, "oldcar", "e_city"},
    {8, "motorcycle", "e_hill"},
    {9, "monstertruck", "e_dongxue"},
    {10, "truck", "e_road"},
    {11, "jeep", "e_hill"},
    {12, "pickup", "e_city"},
    {13, "garbagetruck", "e_city"},
    {14, "firetruck", "e_city"},
    {15, "bulldozer", "e_dongxue"},
    {16, "mixertruck", "e_dongxue"},
    {17, "policecar", "e_city"},
};

class LevelRun : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(LevelRun, ReachesTheFinishWithin90sHoldingOneFinger) {
    const VehicleCase& v = GetParam();
    test::HarnessConfig cfg;
    cfg.sets.push_back({"MgrData.CurrentCar", std::to_string(v.index)});
    test::Harness h(cfg);
    ASSERT_EQ(App::Data()->LevelSceneOf(v.index), v.level);
    ASSERT_EQ(App::Data()->CarNames[static_cast<size_t>(v.index)], v.name);
    SceneManager::LoadScene(v.level);
    ASSERT_TRUE(h.RunUntil([] { return MS_Exp::Current() && MS_Exp::Current()->IsReady(); }, 5));
    ASSERT_NE(MS_Exp::Current()->_EPCar.Get(), nullptr) << "the driven vehicle run_" << v.name << " did not arrive";

    DriveBot bot({});
    const bool finished = h.RunUntil(
        [&] {
            bot.Step();
            return bot.Finished();
        },
        95);
    std::printf("[ run      ] %-12s in %-9s finish %5.1f s  hops %d\n", v.name, v.level, bot.FinishSeconds(), bot.Hops());
    RecordProperty("finish_seconds", std::to_string(bot.FinishSeconds()));
    RecordProperty("hops", bot.Hops());
    EXPECT_TRUE(finished) << v.name << " did not reach the finish of " << v.level << " (it made " << bot.Hops() << " hops)";
    EXPECT_LE(bot.FinishSeconds(), 90.0f);
    EXPECT_GE(bot.FinishSeconds(), 40.0f) << "a level is a trip of 40 s at least, even for the fastest vehicle";
}

INSTANTIATE_TEST_SUITE_P(AllVehicles, LevelRun, ::testing::ValuesIn(kVehicles),
                         [](const ::testing::TestParamInfo<VehicleCase>& i) {
                             return std::string(i.param.name) + "_in_" + i.param.level;
                         });

}  // namespace
}  // namespace wr
