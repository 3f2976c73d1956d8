/*
 * Checks when routines resume and when they end. Recorder's coroutines log events or raise a
 * counter, stamped with the frame count where timing matters; the tests start them through
 * StartRoutine, move time on with the Harness and compare the results. A routine's body runs
 * inside StartRoutine up to its first wait, so its first event or tick is there before a frame has
 * been run.
 */
#include "engine/routine/Routine.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

struct Recorder : Component {
    std::vector<std::string> events;
    // Logs "begin" before the wait and the frame number after it, so one event means still waiting
    // and two mean resumed. sec matters just for the two timed kinds.
    Routine Waits(WaitKind kind, double sec) {
        events.push_back("begin");
        switch (kind) {
            case WaitKind::GameSeconds:
                co_await Wait::Seconds(sec);
                break;
            case WaitKind::RealSeconds:
                co_await Wait::RealSeconds(sec);
                break;
            case WaitKind::NextFrame:
                co_await Wait::NextFrame();
                break;
            case WaitKind::EndOfFrame:
                co_await Wait::EndOfFrame();
                break;
            case WaitKind::FixedStep:
                co_await Wait::FixedStep();
                break;
            case WaitKind::Predicate:
                co_await Wait::Until([] { return true; });
                break;
        }
        events.push_back("end@" + std::to_string(Time::GetFrameCount()));
    }
    // Awaited by Parent, not started by itself. n waits take n frames; with n at 0 it would finish
    // without waiting.
    Routine Child(int n) {
        for (int i = 0; i < n; ++i) co_await Wait::NextFrame();
        events.push_back("child done");
    }
    Routine Parent() {
        co_await Child(2);
        events.push_back("parent resumed@" + std::to_string(Time::GetFrameCount()));
    }
    // Ticks once on start and once per frame after that. The counter belongs to the caller and
    // must outlive the routine.
    Routine Forever(int* ticks) {
        for (;;) {
            ++*ticks;
            co_await Wait::NextFrame();
        }
    }
    // Waits first, so the throw comes in a later frame, after StartRoutine has handed back the
    // handle.
    Routine Throws() {
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    }
};

Recorder* MakeRecorder() { return World::Get().CreateObject("rec")->AddComponent<Recorder>(); }

TEST(Routine, RunsAtOnceUntilItsFirstWaitAndEveryWaitEndsInALaterFrame) {
    // Each kind of wait, including a zero-second one, ends in the frame after it was asked for.
    for (WaitKind kind : {WaitKind::GameSeconds, WaitKind::RealSeconds, WaitKind::NextFrame, WaitKind::Predicate}) {
        Harness h;
        h.RunFrames(1);
        Recorder* r = MakeRecorder();
        const int64_t frame = Time::GetFrameCount();
        r->StartRoutine(r->Waits(kind, 0));
        ASSERT_EQ(r->events, std::vector<std::string>{"begin"});
        h.RunFrames(1);
        EXPECT_EQ(r->events.back(), "end@" + std::to_string(frame + 1)) << static_cast<int>(kind);
    }
}

TEST(Routine, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
    Harness h;
    Recorder* game = MakeRecorder();
    Recorder* real = MakeRecorder();
    game->StartRoutine(game->Waits(WaitKind::GameSeconds, 0.5));
    real->StartRoutine(real->Waits(WaitKind::RealSeconds, 0.5));
    Time::SetTimeScale(0);
    h.RunFor(1.0);
    EXPECT_EQ(game->events.size(), 1u);
    EXPECT_EQ(real->events.size(), 2u);
    Time::SetTimeScale(1);
    // The 0.5 s wait made no progress during the stopped second, so it still needs its whole
    // length; 0.55 s leaves a small margin.
    h.RunFor(0.55);
    EXPECT_EQ(game->events.size(), 2u);
}

TEST(Routine, SecondsWaitEndsOnTheFirstFrameAtOrAfterItsTime) {
    Harness h;
    Recorder* r = MakeRecorder();
    r->StartRoutine(r->Waits(WaitKind::GameSeconds, 0.5));
    // At 1/60 s a frame, 29 frames are 0.483 s, short of 0.5, and 31 are 0.517 s. Frame 30 lands
    // on 0.5 itself, where rounding may tip either way, so it is not checked.
    h.RunFrames(29);
    EXPECT_EQ(r->events.size(), 1u);
    h.RunFrames(2);
    EXPECT_EQ(r->events.size(), 2u);
}

TEST(Routine, AwaitedRoutineRunsToItsEndInsideTheCaller) {
    Harness h;
    Recorder* r = MakeRecorder();
    const int64_t start = Time::GetFrameCount();
    r->StartRoutine(r->Parent());
    h.RunFrames(3);
    ASSERT_EQ(r->events.size(), 2u);
    EXPECT_EQ(r->events[0], "child done");
    // The child's two waits end in frame start + 2 and the parent goes on in that same frame:
    // awaiting costs no extra frame.
    EXPECT_EQ(r->events[1], "parent resumed@" + std::to_string(start + 2));
}

TEST(Routine, EndsWithItsOwnerOnDestroyDeactivateAndStopAll) {
    Harness h;
    int destroyed = 0, deactivated = 0, stopped = 0, other = 0;
    Recorder* a = MakeRecorder();
    Recorder* b = MakeRecorder();
    Recorder* c = MakeRecorder();
    Recorder* d = MakeRecorder();
    a->StartRoutine(a->Forever(&destroyed));
    b->StartRoutine(b->Forever(&deactivated));
    c->StartRoutine(c->Forever(&stopped));
    d->StartRoutine(d->Forever(&other));
    h.RunFrames(2);
    World::Get().Destroy(a->GetGameObject());
    b->GetGameObject()->SetActive(false);
    c->StopAllRoutines();
    const int before[3] = {destroyed, deactivated, stopped};
    h.RunFrames(5);
    EXPECT_LE(destroyed, before[0] + 1);  // the frame of a deferred destroy still runs it
    EXPECT_EQ(deactivated, before[1]);
    EXPECT_EQ(stopped, before[2]);
    // 1 tick on start, 2 in the first frames and 5 in the next make 8, so ending the other three
    // did not disturb this one.
    EXPECT_EQ(other, 8);
}

TEST(Routine, AFailingRoutineIsLoggedAndEnds) {
    Harness h;
    Recorder* r = MakeRecorder();
    RoutineHandle id = r->StartRoutine(r->Throws());
    EXPECT_TRUE(RoutineScheduler::Instance().IsRunning(id));
    h.RunFrames(2);
    EXPECT_FALSE(RoutineScheduler::Instance().IsRunning(id));
    EXPECT_TRUE(h.LogContains("routine failed: boom"));
}

TEST(Routine, FixedStepAndEndOfFrameWaits) {
    Harness h;
    Recorder* fixed = MakeRecorder();
    Recorder* eof = MakeRecorder();
    fixed->StartRoutine(fixed->Waits(WaitKind::FixedStep, 0));
    eof->StartRoutine(eof->Waits(WaitKind::EndOfFrame, 0));
    const int64_t frame = Time::GetFrameCount();
    h.RunFrames(1);
    // 1/60 s is less than one 0.02 s step: the first frame steps nothing, the second does.
    EXPECT_EQ(eof->events.back(), "end@" + std::to_string(frame + 1));
    h.RunFrames(1);
    EXPECT_EQ(fixed->events.back(), "end@" + std::to_string(frame + 2));
}

}  // namespace
}  // namespace wr
