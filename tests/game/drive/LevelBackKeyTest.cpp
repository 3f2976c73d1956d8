// The back key in the real levels, played from a timed input file: it asks first, "no" keeps
// the child driving, "yes" goes back to the vehicle row.

#include "engine/app/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/GameMain.h"
#include "game/drive/MS_Exp.h"
#include "game/screens/ConfirmView.h"
#include "tests/support/Harness.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace wr {
namespace {

ConfirmView* OpenConfirmation() { return World::Get().FindObjectOfType<ConfirmView>(); }

float VehicleX() {
    SceneObject* car = MS_Exp::Current() ? MS_Exp::Current()->GetVehicle() : nullptr;
    return car ? car->GetTransform().GetPosition().x : 0;
}

TEST(LevelBackKey, AsksFirstThenNoKeepsDrivingAndYesGoesBackToTheRow) {
    test::Harness h;  // the tractor, in the city
    const std::string dir = test::MakeTempDir("wr-level-back");
    // A finger held right of the vehicle; back; "no"; the finger lifted and put down again;
    // back again; "yes". The buttons are found on screen through the level's UI camera.
    std::ofstream(dir + "/back.txt") << "1 down 1 900 400\n"
                                        "3 key back\n"
                                        "5 tap @\"UI Root/ConfirmView/Panel/No\"\n"
                                        "5.8 up 1\n"
                                        "6 down 1 900 400\n"
                                        "9 key back\n"
                                        "10 tap @\"UI Root/ConfirmView/Panel/Yes\"\n";
    ASSERT_TRUE(StartGame("e_city"));
    ASSERT_TRUE(Engine::Get().LoadInputScript(dir + "/back.txt"));

    h.RunFor(3.1);
    ASSERT_NE(OpenConfirmation(), nullptr) << "the back key in a level asks first";
    EXPECT_EQ(Time::GetTimeScale(), 0);
    const float stoppedAt = VehicleX();
    EXPECT_GT(stoppedAt, 0.5f) << "the held finger drove the vehicle off its start mark";
    h.RunFor(1.8);
    EXPECT_EQ(VehicleX(), stoppedAt) << "the level stands still behind the question";

    h.RunFor(0.6);  // "no" and its 0.4 s
    EXPECT_EQ(OpenConfirmation(), nullptr);
    EXPECT_EQ(Time::GetTimeScale(), 1);
    h.RunFor(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "e_city");
    EXPECT_GT(VehicleX(), stoppedAt + 1) << "after \"no\" the finger drives on";

    ASSERT_TRUE(h.RunUntil([] { return SceneManager::ActiveSceneName() == "select"; }, 6));
    EXPECT_EQ(Time::GetTimeScale(), 1);
    std::filesystem::remove_all(dir);
}

TEST(LevelBackKey, EveryLevelAsksBeforeLeavingToTheRow) {
    for (const char* level : {"e_city", "e_dongxue", "e_hill", "e_road"}) {
        SCOPED_TRACE(level);
        test::Harness h;
        ASSERT_TRUE(StartGame(level));
        h.RunFor(1);
        test::InputDriver(h).Back();
        h.RunFrames(1);
        ConfirmView* confirm = OpenConfirmation();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->_BackLevelName, "select");
        EXPECT_EQ(SceneManager::ActiveSceneName(), level);
    }
}

}  // namespace
}  // namespace wr
