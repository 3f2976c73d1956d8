/*
 * Checks the tool's delayed calls, its press feedbacks and its switching of gestures by stepping a
 * harness frame by frame. A press feedback puts its object into _ShakeLists, and IsShaking reports
 * it until the feedback ends, so the tests use both to follow its life. Setting the time scale to
 * 0 tells waits in game time from waits in real time. Each test builds its Harness before it asks
 * App for the tool. Reset ends pending calls and running feedbacks alike, after which the tool
 * must still accept new ones.
 */
#include "game/util/MgrTool.h"

#include "engine/gesture/GestureController.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wr {
namespace {

using test::Harness;

// A bare object is enough, since the feedbacks are judged by its transform's scale alone.
SceneObject* MakeButton(const char* name) { return World::Get().CreateObject(name); }

TEST(MgrToolDelayInvoke, ZeroSecondsRunsInTheNextFrameNotAtOnce) {
    Harness h;
    MgrTool* tool = App::Tool();
    ASSERT_NE(tool, nullptr);
    // A zero wait must behave the same on both clocks: it is never run inside DelayInvoke itself,
    // so a caller can finish its own work first.
    for (bool realtime : {false, true}) {
        int calls = 0;
        tool->DelayInvoke(
            0, [&] { ++calls; }, realtime);
        EXPECT_EQ(calls, 0) << "realtime " << realtime;
        h.RunFrames(1);
        EXPECT_EQ(calls, 1) << "realtime " << realtime;
        h.RunFrames(3);
        EXPECT_EQ(calls, 1) << "runs once";
    }
    tool->DelayInvoke(0, nullptr);  // an empty action only waits
    h.RunFrames(2);
}

TEST(MgrToolDelayInvoke, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    Harness h;
    MgrTool* tool = App::Tool();
    int game = 0, real = 0;
    Time::SetTimeScale(0);
    tool->DelayInvoke(
        0.5f, [&] { ++game; }, false);
    tool->DelayInvoke(
        0.5f, [&] { ++real; }, true);
    // Real time reaches 0.4 s here and 0.6 s after the next run, so the 0.5 s real-time call falls
    // between the two checks.
    h.RunFor(0.4);
    EXPECT_EQ(real, 0);
    h.RunFor(0.2);
    EXPECT_EQ(real, 1);
    h.RunFor(2);
    EXPECT_EQ(game, 0);
    Time::SetTimeScale(1);
    // The 2.6 s spent at scale 0 counted for nothing, so the game-time call still needs its full
    // 0.5 s.
    h.RunFor(0.6);
    EXPECT_EQ(game, 1);
}

TEST(MgrToolDelayInvoke, ResetDropsPendingCallsAndTheToolKeepsWorking) {
    Harness h;
    MgrTool* tool = App::Tool();
    int dropped = 0, later = 0;
    tool->DelayInvoke(0, [&] { ++dropped; });
    tool->DelayInvoke(
        1, [&] { ++dropped; }, true);
    tool->Reset();
    // Longer than both waits, the zero one and the 1 s one, so either call would have run by now
    // if Reset had left it.
    h.RunFor(1.5);
    EXPECT_EQ(dropped, 0);
    tool->DelayInvoke(0.2f, [&] { ++later; });
    h.RunFor(0.3);
    EXPECT_EQ(later, 1);

    // A delayed call that changes the scene resets the tool from inside its own routine.
    int ran = 0;
    tool->DelayInvoke(0.1f, [&] {
        // The code after Reset must still run with its captures intact, although Reset drops the
        // very routine that called it; ran shows that it does.
        tool->Reset();
        ++ran;
    });
    // Still waiting when the first call resets the tool at 0.1 s, so it must never run.
    tool->DelayInvoke(0.5f, [&] { ++dropped; });
    h.RunFor(1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dropped, 0);
}

// The scale of a press feedback frame by frame, until it has ended.
struct Trace {
    // The extremes start outside the scales used here, which reach at most 2 * 1.3 = 2.6, so the
    // first sample replaces both.
    float maxScale = 0, minScale = 10, endScale = 0;
    int frames = 0;
};

// Starts the given feedback with no delay in game time and samples the x scale after each frame.
// The object must count as shaking at once, before any frame has run.
Trace RunPress(Harness& h, MgrTool* tool, SceneObject* obj, void (MgrTool::*press)(SceneObject*, float, bool)) {
    Trace t;
    (tool->*press)(obj, 0, false);
    EXPECT_TRUE(tool->IsShaking(obj));
    // The cap of 120 frames, 2 s, keeps a feedback that never ends from hanging the test.
    while (tool->IsShaking(obj) && t.frames < 120) {
        h.RunFrames(1);
        ++t.frames;
        const float s = obj->GetTransform().GetLocalScale().x;
        t.maxScale = std::max(t.maxScale, s);
        t.minScale = std::min(t.minScale, s);
    }
    t.endScale = obj->GetTransform().GetLocalScale().x;
    return t;
}

TEST(MgrToolPress, EachVariantPlaysItsStepsFromTheStartScaleAndEndsThere) {
    struct Case {
        const char* name;
        void (MgrTool::*press)(SceneObject*, float, bool);
        float maxFactor, minFactor, seconds;
        int steps;
    };
    const Case cases[] = {
        {"bounce", &MgrTool::PressBounce, 1.3f, 0.9f, 0.45f, 6},
        {"pulse", &MgrTool::PressPulse, 1.1f, 0.9f, 0.34f, 4},
        {"nudge", &MgrTool::PressNudge, 1.1f, 1.0f, 0.2f, 2},
    };
    for (const Case& c : cases) {
        // A new harness per case, so no press or guard from the case before carries over.
        Harness h;
        SceneObject* b = MakeButton(c.name);
        b->GetTransform().SetLocalScale({2, 2, 1});  // factors multiply the scale it had
        const Trace t = RunPress(h, App::Tool(), b, c.press);
        EXPECT_NEAR(t.maxScale, 2 * c.maxFactor, 0.01f) << c.name;
        EXPECT_NEAR(t.minScale, 2 * std::min(c.minFactor, 1.0f), 0.01f) << c.name;
        EXPECT_NEAR(t.endScale, 2.0f, 1e-4f) << c.name;
        // One frame for the zero delay, then the steps back to back (each wait ends on a frame).
        EXPECT_GE(t.frames, std::lround(c.seconds * 60)) << c.name;
        EXPECT_LE(t.frames, std::lround(c.seconds * 60) + 1 + c.steps) << c.name;
    }
}

TEST(MgrToolPress, DelayHoldsTheFeedbackBack) {
    Harness h;
    SceneObject* b = MakeButton("lock");
    App::Tool()->PressBounce(b, 0.3f, false);
    h.RunFor(0.28);
    EXPECT_FLOAT_EQ(b->GetTransform().GetLocalScale().x, 1.0f);
    // 0.4 s after the press the bounce has had about 0.1 s to grow, enough to pass 1.05.
    h.RunFor(0.12);
    EXPECT_GT(b->GetTransform().GetLocalScale().x, 1.05f);
}

TEST(MgrToolPress, GuardRefusesTheSameObjectWithinHalfASecondUnlessAnotherCameBetween) {
    Harness h;
    MgrTool* tool = App::Tool();
    SceneObject* a = MakeButton("a");
    SceneObject* b = MakeButton("b");

    const float start = Time::GetTime();
    tool->PressNudge(a);
    h.RunFor(0.05);
    tool->PressNudge(a);  // still running: refused
    // IsShaking would be true either way; counting the entries shows that the refused press added
    // no second one.
    EXPECT_EQ(std::count_if(tool->_ShakeLists.begin(), tool->_ShakeLists.end(), [&](auto& r) { return r == a; }), 1);
    ASSERT_TRUE(h.RunUntil([&] { return !tool->IsShaking(a); }, 1));
    // Makes sure that the half second is not over, so the refusal below can only come from the
    // guard.
    ASSERT_LT(Time::GetTime() - start, 0.45f);
    tool->PressNudge(a);  // ended, but the guard still holds
    EXPECT_FALSE(tool->IsShaking(a));

    tool->PressNudge(b);  // another object in between lifts the guard for a at once
    EXPECT_TRUE(tool->IsShaking(b));
    tool->PressNudge(a);
    EXPECT_TRUE(tool->IsShaking(a));
    EXPECT_EQ(tool->_ShakeLists.size(), 2u);

    ASSERT_TRUE(h.RunUntil([&] { return tool->_ShakeLists.empty(); }, 1));
    h.RunFor(0.5);
    tool->PressNudge(a);  // last pressed, but half a second has gone
    EXPECT_TRUE(tool->IsShaking(a));
}

TEST(MgrToolPress, AtTimeScaleZeroRealtimeFeedbackRunsButTheGuardNeverExpires) {
    Harness h;
    MgrTool* tool = App::Tool();
    SceneObject* a = MakeButton("close");
    SceneObject* b = MakeButton("other");
    Time::SetTimeScale(0);

    float peak = 0;
    tool->PressNudge(a, 0, true);
    // A nudge ends within 15 frames, so 30 are ample, and the loop still stops if the waits hang.
    for (int i = 0; i < 30 && tool->IsShaking(a); ++i) {
        h.RunFrames(1);
        peak = std::max(peak, a->GetTransform().GetLocalScale().x);
    }
    EXPECT_FALSE(tool->IsShaking(a)) << "real-time waits complete while game time stands still";
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_NEAR(a->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);

    h.RunFor(2);
    // Two seconds of real time have passed but no game time, and the guard measures game time, so
    // it still refuses.
    tool->PressNudge(a, 0, true);
    EXPECT_FALSE(tool->IsShaking(a)) << "no game time has passed since the last press of a";
    tool->PressNudge(b, 0, true);
    tool->PressNudge(a, 0, true);
    EXPECT_TRUE(tool->IsShaking(a));

    // A game-time feedback at time scale 0 never gets past its first wait.
    SceneObject* c = MakeButton("frozen");
    tool->PressPulse(c, 0, false);
    h.RunFor(1);
    EXPECT_TRUE(tool->IsShaking(c));
    // The time scale is set through a static call, so it is put back to 1 here.
    Time::SetTimeScale(1);
}

TEST(MgrToolPress, ResetCutsAFeedbackOffWhereItStands) {
    Harness h;
    MgrTool* tool = App::Tool();
    SceneObject* a = MakeButton("a");
    tool->PressBounce(a);
    h.RunFor(0.12);
    const float mid = a->GetTransform().GetLocalScale().x;
    EXPECT_GT(mid, 1.05f);
    tool->Reset();
    EXPECT_TRUE(tool->_ShakeLists.empty());
    const float atReset = a->GetTransform().GetLocalScale().x;
    h.RunFor(0.5);
    // No further step starts and the running one stops: the object stays at the scale it had.
    EXPECT_FLOAT_EQ(a->GetTransform().GetLocalScale().x, atReset);
    // Rules out a Reset that snaps the object back to its start scale, which the comparison above
    // would accept.
    EXPECT_NE(atReset, 1.0f);
}

TEST(MgrToolPress, DestroyedObjectLeavesTheList) {
    Harness h;
    MgrTool* tool = App::Tool();
    SceneObject* a = MakeButton("a");
    tool->PressBounce(a, 0.1f, false);
    // Destroyed during the 0.1 s delay, so the feedback finds its object gone when the wait ends
    // and must still remove the entry.
    World::Get().Destroy(a);
    h.RunFor(0.3);
    EXPECT_TRUE(tool->_ShakeLists.empty());
    tool->PressBounce(nullptr);
    EXPECT_TRUE(tool->_ShakeLists.empty());
}

TEST(MgrToolGestures, SuspendAndResumeSwitchTheSceneControllerOnlyWithTheFlag) {
    Harness h;
    MgrTool* tool = App::Tool();
    tool->SuspendGestures(true);  // no controller: nothing happens
    auto* ctrl = World::Get().CreateObject("Gestures")->AddComponent<GestureController>();
    tool->SuspendGestures(false);
    EXPECT_TRUE(ctrl->IsEnabled());
    tool->SuspendGestures(true);
    EXPECT_FALSE(ctrl->IsEnabled());
    // Suspending is a switch and not a count: after two calls a single ResumeGestures(true) turns
    // the controller on again.
    tool->SuspendGestures(true);
    EXPECT_FALSE(ctrl->IsEnabled());
    tool->ResumeGestures(false);
    EXPECT_FALSE(ctrl->IsEnabled());
    tool->ResumeGestures(true);
    EXPECT_TRUE(ctrl->IsEnabled());
    EXPECT_EQ(GestureController::Current(), ctrl);
}

}  // namespace
}  // namespace wr
