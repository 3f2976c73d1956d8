/*
 * Runs tweens started from code through a simulated 60 frames per second and checks values,
 * completion calls and the number still alive. Each test makes a Harness first, starts tweens
 * through the static Tweens calls, then steps frames, because nothing moves between frames. The
 * tests also cover the ways a tween can end: by itself, by a kill, or with the object or component
 * it is tied to.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UIWidget.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

// Rounds rather than truncates, so a product that lands just under a whole number, as sums of
// decimal fractions can, doesn't lose a frame.
int Frames(double sec) { return static_cast<int>(std::llround(sec * 60)); }

TEST(Tweens, ValueRunsFromAToBWithItsEasingAndCompletesOnce) {
    Harness h;
    std::vector<float> values;
    int completed = 0;
    Tween t =
        Tweens::Value(10, 30, 1, [&](float v) { values.push_back(v); }).SetEase(Ease::QuadOut).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(values.empty());  // nothing until the first frame
    h.RunFrames(Frames(0.5));
    // One call per frame: 0.5 s at 60 frames per second is 30.
    ASSERT_EQ(values.size(), 30u);
    EXPECT_NEAR(values.back(), 10 + 20 * 0.75f, 1e-2);  // quad out at half time is 3/4 of the way
    h.RunFrames(Frames(1));
    EXPECT_FLOAT_EQ(values.back(), 30);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::Count(), 0);
    t.Kill(true);  // on an ended tween: nothing
    EXPECT_EQ(completed, 1);
}

TEST(Tweens, MoveWithDelayAndYoyoLoopsStartsFromWhereTheObjectIsAfterTheDelay) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("star");
    int completed = 0;
    Tweens::Move(o, {100, 0, 0}, 0.5f).SetDelay(0.5f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completed; });
    h.RunFrames(Frames(0.25));
    o->GetTransform().SetLocalPosition({20, 0, 0});  // moved during the delay: the start follows
    struct Probe {
        double atSec;
        float x;
    };
    // The delay ends at 0.5 s, then three loops of 0.5 s run forward, back and forward until 2.0
    // s. Half way through a loop x is 20 + 80 * 0.5 = 60, in either direction.
    const Probe probes[] = {{0.5, 20}, {0.75, 60}, {1.0, 100}, {1.25, 60}, {1.5, 20}, {1.75, 60}, {2.0, 100}};
    double now = 0.25;
    for (const Probe& p : probes) {
        // Probes hold absolute times, so only the gap since the last one is run.
        h.RunFrames(Frames(p.atSec - now));
        now = p.atSec;
        EXPECT_NEAR(o->GetTransform().GetLocalPosition().x, p.x, 1e-2) << "at " << p.atSec;
    }
    EXPECT_EQ(completed, 1);
    h.RunFrames(30);
    EXPECT_FLOAT_EQ(o->GetTransform().GetLocalPosition().x, 100);  // three loops end forward
    EXPECT_FALSE(Tweens::IsTweening(o));
}

TEST(Tweens, RestartLoopsForEverAndScaleAndFadeWorkOnTheirObject) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("icon");
    auto* w = o->AddComponent<UIWidget>();
    Tweens::Scale(o, {3, 3, 1}, 1).SetLoops(-1);
    Tweens::Fade(o, 0, 1).SetEase(Ease::Linear);
    h.RunFrames(Frames(2.5));
    EXPECT_NEAR(o->GetTransform().GetLocalScale().x, 2, 1e-2);  // half way into the third loop
    EXPECT_FLOAT_EQ(w->alpha, 0);
    EXPECT_TRUE(Tweens::IsTweening(o));
    // The fade ended after its one second, so only the endless scale is left.
    EXPECT_EQ(Tweens::Count(), 1);

    // A fade of an object with nothing to fade is refused with a warning.
    Tween none = Tweens::Fade(World::Get().CreateObject("bare"), 0, 1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(h.CountLog("has no widget"), 1);
}

TEST(Tweens, KillOfOneObjectLeavesTheOthers) {
    Harness h;
    SceneObject* a = World::Get().CreateObject("a");
    SceneObject* b = World::Get().CreateObject("b");
    int completed = 0;
    Tweens::Move(a, {100, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tweens::Scale(a, {2, 2, 1}, 1).OnComplete([&] { ++completed; });
    float speed = 0;
    Tweens::Value(a, 0, 10, 1, [&](float v) { speed = v; });
    Tweens::Move(b, {100, 0, 0}, 1);
    h.RunFrames(Frames(0.5));
    // The value tween counts as well, because it was started with the object as its first
    // argument.
    EXPECT_EQ(Tweens::Kill(a), 3);
    const float ax = a->GetTransform().GetLocalPosition().x, held = speed;
    h.RunFrames(Frames(1));
    EXPECT_FLOAT_EQ(a->GetTransform().GetLocalPosition().x, ax);  // stayed where it was
    EXPECT_FLOAT_EQ(speed, held);
    EXPECT_EQ(completed, 0);
    // b has run for 1.5 s in all, past its duration of 1 s, untouched by the kill.
    EXPECT_FLOAT_EQ(b->GetTransform().GetLocalPosition().x, 100);

    // Killing with complete jumps to the end and calls the completion.
    Tweens::Move(a, {-50, 0, 0}, 1).OnComplete([&] { ++completed; });
    h.RunFrames(1);
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(a->GetTransform().GetLocalPosition().x, -50);
    EXPECT_EQ(completed, 1);
    // The tween completed by the kill is gone, so a second kill finds nothing.
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST(Tweens, KillAllEndsEveryTweenWithoutCallbacks) {
    Harness h;
    int calls = 0;
    for (int i = 0; i < 50; ++i) {
        Tweens::Value(0, 1, 1, [&](float) { ++calls; }).OnComplete([&] { calls += 1000; });
        Tweens::Move(World::Get().CreateObject("o"), {1, 1, 0}, 1).SetDelay(0.5f);
    }
    h.RunFrames(2);
    const int before = calls;
    // Two tweens in each of 50 rounds. The moves still waiting out their delay count too.
    EXPECT_EQ(Tweens::KillAll(), 100);
    EXPECT_EQ(Tweens::Count(), 0);
    h.RunFrames(Frames(2));
    EXPECT_EQ(calls, before);
}

struct Speedo : Component {
    float speed = 0;
};

TEST(Tweens, ATweenEndsSilentlyWithItsObjectOrItsLink) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("car");
    int calls = 0;
    Tweens::Move(o, {10, 0, 0}, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // The value tween has no object of its own, and only SetLink ties it to this component. Below,
    // the component alone is destroyed and its object stays, which must be enough to end the
    // tween.
    auto* speedo = World::Get().CreateObject("dash")->AddComponent<Speedo>();
    Tweens::Value(0, 5, 1, [speedo, &calls](float v) {
        speedo->speed = v;  // would touch freed memory if it ran after the component died
        ++calls;
    }).SetLink(speedo);
    h.RunFrames(3);
    // Two calls a frame for three frames: one from the move's update, one from the value setter.
    EXPECT_EQ(calls, 6);
    World::Get().Destroy(o);
    World::Get().Destroy(speedo);
    h.RunFrames(Frames(2));
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST(Tweens, UnscaledTweensRunAtTimeScaleZero) {
    Harness h;
    float real = 0, game = 0;
    Tweens::Value(0, 1, 1, [&](float v) { real = v; }).SetUnscaled();
    Tweens::Value(0, 1, 1, [&](float v) { game = v; });
    Time::SetTimeScale(0);
    h.RunFrames(Frames(0.5));
    // The time scale is global, so it is put back before the test ends.
    Time::SetTimeScale(1);
    EXPECT_NEAR(real, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(game, 0);
}

TEST(Tweens, CallbacksMayStartAndKillTweens) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("o");
    int second = 0;
    // An empty setter is allowed, which makes this a plain timer. The move it starts ends at about
    // 0.2 s, well before the other tween passes half way and kills everything.
    Tweens::Value(0, 1, 0.1f, {}).OnComplete([&] { Tweens::Move(o, {5, 0, 0}, 0.1f).OnComplete([&] { ++second; }); });
    Tweens::Value(0, 1, 1, [](float v) {
        if (v > 0.5f) Tweens::KillAll();  // from inside the pass: everything ends, this one included
    });
    h.RunFrames(Frames(0.25));
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(o->GetTransform().GetLocalPosition().x, 5);
    h.RunFrames(Frames(1));
    EXPECT_EQ(Tweens::Count(), 0);
}

}  // namespace
}  // namespace wr
