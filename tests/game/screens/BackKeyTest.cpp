// The back key: views closed topmost first, what each scene type does with no view open, and the
// leave confirmation with its stopped clock.

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/app/MgrLevel.h"
#include "game/app/MgrPrefab.h"
#include "game/parent/NumLockView.h"
#include "game/screens/ConfirmView.h"
#include "game/screens/QuitApp.h"
#include "tests/game/parent/ParentScene.h"
#include "tests/support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace wr {
namespace {

using test::ParentScene;

// Presses the back key in small built scenes and in loaded ones, and checks which of three things
// follows: a view closes, a scene change starts or the app asks to quit. QuitApp keeps the list of
// open views and turns to its quit type only when none is left. For a level that means opening a
// ConfirmView, which holds the time scale at 0 until it closes. The view is looked up one frame
// after the press, and the lookup gives null when none is open.
ConfirmView* OpenConfirmation() { return World::Get().FindObjectOfType<ConfirmView>(); }

TEST(BackKey, ClosesTheTopmostViewOnePerPressThenDoesWhatTheSceneIsSetFor) {
    ParentScene s;
    QuitApp* back = s.AddBackKey(QuitType::Title, "select");
    // A Ref turns false once its object is destroyed, so the tests use it to see whether a view is
    // still there.
    Ref<SceneObject> page(App::Prefab()->OpenView("privacy_english"));
    bool passed = false;
    Ref<SceneObject> gate(App::Prefab()->OpenNumberGate([&] { passed = true; }));
    ASSERT_TRUE(page && gate);
    EXPECT_EQ(back->OpenViewCount(), 2u) << "every view opened through the view manager is on the list";
    s.h->RunFrames(1);

    s.Back();
    EXPECT_FALSE(gate) << "the gate, opened last, goes first";
    EXPECT_TRUE(page);
    EXPECT_FALSE(passed) << "closing a gate runs none of its actions";
    s.Back();
    EXPECT_FALSE(page);
    EXPECT_FALSE(App::Level()->IsLoading());
    // Both views are gone now, so this third press is the first to reach the scene's own action.
    s.Back();
    EXPECT_TRUE(App::Level()->IsLoading());
    EXPECT_EQ(App::Level()->TargetScene(), "select");
    EXPECT_EQ(s.h->CountLog("back"), 3);
}

TEST(BackKey, AViewThatClosedItselfIsSkipped) {
    ParentScene s;
    s.AddBackKey(QuitType::Title, "select");
    Ref<SceneObject> below(App::Prefab()->OpenView("contactus_en"));
    Ref<SceneObject> above(App::Prefab()->OpenView("privacy_english"));
    // Destroyed directly and not by the key, so the list still holds an entry for a view that no
    // longer exists. The next press must pass over it and not be used up by it.
    World::Get().Destroy(above.Get());
    s.h->RunFrames(1);
    s.Back();
    EXPECT_FALSE(below) << "the press went to the view beneath";
    EXPECT_FALSE(App::Level()->IsLoading());
}

TEST(BackKey, TheScenesOwnManagerWakingAfterTheHandlerStillFindsIt) {
    ParentScene s;
    QuitApp* back = s.AddBackKey(QuitType::Title);
    // The handler met a manager made on demand; the scene's own one comes after it.
    World::Get().CreateObject("SceneManager")->AddComponent<MgrScene>();
    ASSERT_NE(App::Prefab()->OpenView("privacy_english"), nullptr);
    // The view was opened after the second manager appeared, so the count shows that the handler
    // hears of views whichever of the two is in use.
    EXPECT_EQ(back->OpenViewCount(), 1u);
}

TEST(BackKey, ALevelAsksFirstAndTheConfirmationStopsTheClockWhileItIsOpen) {
    ParentScene s;
    s.AddBackKey(QuitType::EXP, "select");
    s.Back();
    s.h->RunFrames(1);
    ConfirmView* confirm = OpenConfirmation();
    ASSERT_NE(confirm, nullptr);
    // The scene to leave for is handed from the key handler to the view, which needs it if the
    // answer is yes.
    EXPECT_EQ(confirm->_BackLevelName, "select");
    EXPECT_EQ(Time::GetTimeScale(), 0);
    EXPECT_FALSE(App::Level()->IsLoading());

    // The confirmation is a view like the others, so the next press closes it. That also has to
    // start the clock again, or the level would stay frozen.
    s.Back();
    EXPECT_EQ(OpenConfirmation(), nullptr);
    EXPECT_EQ(Time::GetTimeScale(), 1);

    s.Back();
    s.h->RunFrames(1);
    EXPECT_NE(OpenConfirmation(), nullptr) << "it opens again";
    EXPECT_EQ(Time::GetTimeScale(), 0);
    // The first of these two presses closes the view and the second opens a new one, so exactly
    // one must be left.
    s.Back();
    s.Back();
    s.h->RunFrames(1);
    EXPECT_EQ(World::Get().FindObjectsOfType<ConfirmView>().size(), 1u) << "never two at once";
}

TEST(BackKey, ALevelWithoutAUIRootIgnoresTheKey) {
    test::HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};
    // The plain harness has no UI root to hang a view on. The time scale is checked too, because a
    // clock stopped without a view could not be started again by an answer.
    test::Harness h(cfg);
    auto* back = World::Get().CreateObject("BackKey")->AddComponent<QuitApp>();
    back->_BackType = QuitType::EXP;
    test::InputDriver(h).Back();
    h.RunFrames(1);
    EXPECT_EQ(OpenConfirmation(), nullptr);
    EXPECT_EQ(Time::GetTimeScale(), 1);
}

TEST(BackKey, QuitLeavesTheAppWithoutAsking) {
    ParentScene s;
    s.AddBackKey(QuitType::Quit);
    s.Back();
    EXPECT_TRUE(Platform::QuitRequested());
    EXPECT_EQ(OpenConfirmation(), nullptr);
    // The request is kept by the platform and not by the scene, so it is cleared before it can
    // reach another test.
    Platform::ClearQuit();
}

TEST(ConfirmView, NoStaysAndYesLeavesEachAfterItsPressWithTheClockRunningAgain) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "yes" : "no");
        ParentScene s;
        s.AddBackKey(QuitType::EXP, "select");
        s.Back();
        s.h->RunFrames(1);
        ConfirmView* confirm = OpenConfirmation();
        ASSERT_NE(confirm, nullptr);
        Ref<SceneObject> view(confirm->GetGameObject());
        SceneObject* button = (leave ? confirm->trueButton : confirm->closeButton).Get();
        // Both buttons are picked before the first tap, so that the opposite answer can follow at
        // once while the view is still open.
        SceneObject* other = (leave ? confirm->closeButton : confirm->trueButton).Get();
        s.Tap(button);
        s.Tap(other);  // a second answer does not count
        EXPECT_TRUE(view) << "the press is seen first";
        EXPECT_EQ(Time::GetTimeScale(), 0);
        // The time scale is 0 here, yet the view closes within 0.45 seconds, so its delay cannot
        // depend on the stopped clock.
        s.h->RunFor(0.45);
        EXPECT_FALSE(view);
        EXPECT_EQ(Time::GetTimeScale(), 1);
        EXPECT_EQ(App::Level()->IsLoading(), leave);
        if (leave) {
            EXPECT_EQ(App::Level()->TargetScene(), "select");
        }
    }
}

TEST(ConfirmView, TheBackKeyInsideTheDelayOfYesClosesAtOnceAndTheLeaveStillHappens) {
    ParentScene s;
    s.AddBackKey(QuitType::EXP, "select");
    s.Back();
    s.h->RunFrames(1);
    ConfirmView* confirm = OpenConfirmation();
    ASSERT_NE(confirm, nullptr);
    Ref<SceneObject> view(confirm->GetGameObject());
    s.Tap(confirm->trueButton.Get());
    // The press closes the view during the delay, but the answer was already given. The pending
    // leave must not end with the view that started it.
    s.Back();
    EXPECT_FALSE(view);
    EXPECT_EQ(Time::GetTimeScale(), 1);
    EXPECT_FALSE(App::Level()->IsLoading());
    s.h->RunFor(0.45);
    EXPECT_TRUE(App::Level()->IsLoading());
    EXPECT_EQ(App::Level()->TargetScene(), "select");
}

TEST(ConfirmView, YesInALevelGoesBackToTheSelectionRowWithTheClockRunning) {
    test::HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};
    test::Harness h(cfg);
    nlohmann::json level = test::MarkerScene("Road");
    level["objects"].push_back(
        {{"name", "BackKey"}, {"components", {{{"type", "QuitApp"}, {"_BackType", "EXP"}, {"LevelName", "select"}}}}});
    // The tap needs a camera to turn the button's place into a screen point, so one is added
    // beneath the marker scene's second object.
    level["objects"][1]["children"].push_back(
        {{"name", "Camera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 1}}, {{"type", "UICamera"}}}}});
    test::SceneFixtures scenes({{"e_test", level}, {"select", test::MarkerScene("Row")}});
    SceneManager::LoadScene("e_test");
    h.RunFor(0.5);
    test::InputDriver input(h);
    SetTraceEnabled(true);
    testing::internal::CaptureStdout();
    input.Back();
    h.RunFrames(1);
    ConfirmView* confirm = OpenConfirmation();
    ASSERT_NE(confirm, nullptr);
    input.Tap(ParentScene::At(confirm->trueButton.Get()));
    const bool arrived = h.RunUntil([] { return SceneManager::ActiveSceneName() == "select"; }, 8);
    // Buffered output has to be written out before the capture is read, or the last trace lines
    // could be absent from it.
    std::fflush(stdout);
    const std::string trace = testing::internal::GetCapturedStdout();
    // Capture and tracing both end before the arrival is asserted, so a failure there leaves
    // neither of them on.
    SetTraceEnabled(false);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(Time::GetTimeScale(), 1);
    EXPECT_NE(World::Get().Find("Row"), nullptr);
    const size_t open = trace.find("[trace] view open Confirm/ConfirmView at ");
    const size_t closed = trace.find("[trace] view closed Confirm/ConfirmView at ");
    const size_t loaded = trace.find("[trace] scene select loaded at ");
    ASSERT_NE(open, std::string::npos) << trace;
    ASSERT_NE(closed, std::string::npos) << trace;
    ASSERT_NE(loaded, std::string::npos) << trace;
    // The lines are written as things happen, so their positions in the text give the order:
    // opened, closed, then the new scene loaded.
    EXPECT_LT(open, closed);
    EXPECT_LT(closed, loaded);
}

TEST(BackKey, EachScreenOfTheGameGoesWhereItsSceneSays) {
    struct Case {
        const char* scene;
        const char* goesTo;  // empty: quits
    };
    for (const Case& c : {Case{"title", ""}, Case{"select", "title"}, Case{"assemble", "select"}}) {
        SCOPED_TRACE(c.scene);
        test::Harness h;
        SceneManager::LoadScene(c.scene);
        h.RunFor(1.5);
        ASSERT_EQ(SceneManager::ActiveSceneName(), c.scene);
        ASSERT_FALSE(App::Level()->IsLoading());
        test::InputDriver(h).Back();
        // Checked in both directions: title must ask to quit, and the two screens with a target
        // must not.
        EXPECT_EQ(Platform::QuitRequested(), std::string(c.goesTo).empty());
        if (!std::string(c.goesTo).empty()) {
            EXPECT_TRUE(App::Level()->IsLoading());
            EXPECT_EQ(App::Level()->TargetScene(), c.goesTo);
        }
        // The title round leaves a quit request behind, which could otherwise make the check for
        // select fail.
        Platform::ClearQuit();
    }
}

}  // namespace
}  // namespace wr
