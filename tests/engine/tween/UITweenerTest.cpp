/*
 * Checks the tween components that sit on an object and animate its position, scale, alpha or
 * whole transform while they are enabled. Most tests set a tween's fields, run an exact number of
 * frames and read the result back from the object. Finishing switches the component off and then
 * calls its callbacks, while playing, restarting or the static Begin switches it on again. The
 * time scale and UITweener::current are global state, so tests that change the scale restore it.
 */
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/tween/TweenTransform.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;

// Frames at 60 per second: a whole number of frames per case keeps the clock exact.
int Frames(double sec) { return static_cast<int>(std::llround(sec * 60)); }

// Needs a running harness. The new component is already enabled, so it starts with the next frame,
// and the fields set here are in place before that.
TweenPosition* MakeMover(TweenStyle style, float durationSec = 1) {
    SceneObject* o = World::Get().CreateObject("mover");
    auto* t = o->AddComponent<TweenPosition>();
    t->from = {0, 0, 0};
    t->to = {100, 0, 0};
    t->duration = durationSec;
    t->style = style;
    return t;
}

TEST(UITweener, StylesFollowTheClock) {
    // Progress after t seconds of a 1 s linear tween from 0 to 100.
    struct Case {
        TweenStyle style;
        double atSec;
        float x;
        // A tween that plays once switches itself off on arrival. The looping styles stay on.
        bool enabled;
    };
    // A loop wraps, so 3.75 s shows 0.75 of a run, x = 75. Ping-pong turns back, so 1.25 s is a
    // quarter of the way home, also 75.
    const Case cases[] = {
        {TweenStyle::Once, 0.5, 50, true},      {TweenStyle::Once, 1.0, 100, false},    {TweenStyle::Once, 2.0, 100, false},
        {TweenStyle::Loop, 0.25, 25, true},     {TweenStyle::Loop, 1.25, 25, true},     {TweenStyle::Loop, 3.75, 75, true},
        {TweenStyle::PingPong, 0.75, 75, true}, {TweenStyle::PingPong, 1.25, 75, true}, {TweenStyle::PingPong, 2.0, 0, true},
        {TweenStyle::PingPong, 2.5, 50, true},
    };
    for (const Case& c : cases) {
        // A new harness for each case, so that every case starts with an empty world and its own
        // clock.
        Harness h;
        TweenPosition* t = MakeMover(c.style);
        h.RunFrames(Frames(c.atSec));
        EXPECT_NEAR(t->GetTransform().GetLocalPosition().x, c.x, 1e-3) << EnumName(c.style) << " at " << c.atSec;
        EXPECT_EQ(t->IsEnabled(), c.enabled) << EnumName(c.style) << " at " << c.atSec;
    }
}

TEST(UITweener, PingPongTurnsAroundAtEachEnd) {
    Harness h;
    TweenPosition* t = MakeMover(TweenStyle::PingPong);
    h.RunFrames(Frames(1.5));
    // Each leg takes 1 s: 1.5 s is in the second leg, going back, and 2.5 s is in the third, going
    // forward again.
    EXPECT_EQ(t->GetDirection(), -1);
    h.RunFrames(Frames(1.0));
    EXPECT_EQ(t->GetDirection(), 1);
}

TEST(UITweener, IgnoreTimeScaleRunsAtTimeScaleZeroAndTheOtherWaits) {
    Harness h;
    TweenPosition* real = MakeMover(TweenStyle::Once);
    real->ignoreTimeScale = true;
    real->delay = 0.25f;  // the delay is real time too
    TweenPosition* game = MakeMover(TweenStyle::Once);
    Time::SetTimeScale(0);
    h.RunFrames(Frames(0.75));
    // 0.25 s of the 0.75 s went to the delay, which leaves half of the run.
    EXPECT_NEAR(real->GetTransform().GetLocalPosition().x, 50, 1e-3);
    EXPECT_FLOAT_EQ(game->GetTransform().GetLocalPosition().x, 0);
    EXPECT_FLOAT_EQ(game->GetTweenFactor(), 0);
    Time::SetTimeScale(2);
    h.RunFrames(Frames(0.25));
    // 0.25 s at double speed is 0.5 s of game time. Nothing was stored up while the scale was
    // zero, or x would be further on.
    EXPECT_NEAR(game->GetTransform().GetLocalPosition().x, 50, 1e-3);
    Time::SetTimeScale(1);
}

TEST(UITweener, PlayReverseRunsBackFromWhereItStands) {
    Harness h;
    TweenPosition* t = MakeMover(TweenStyle::Once);
    int finished = 0;
    t->onFinished.push_back([&] { ++finished; });
    h.RunFrames(Frames(0.5));
    t->PlayReverse();  // from the middle, back to the start
    h.RunFrames(Frames(0.25));
    // The reverse run starts at 50, not at the far end, and a quarter of a second takes it back by
    // 25.
    EXPECT_NEAR(t->GetTransform().GetLocalPosition().x, 25, 1e-3);
    h.RunFrames(Frames(0.25));
    EXPECT_NEAR(t->GetTransform().GetLocalPosition().x, 0, 1e-4);
    EXPECT_FALSE(t->IsEnabled());
    // Reaching the start in reverse counts as finishing, just as reaching the end does.
    EXPECT_EQ(finished, 1);

    // ResetToBeginning is the start of the direction last played: the reverse start is `to`.
    t->ResetToBeginning();
    EXPECT_FLOAT_EQ(t->GetTransform().GetLocalPosition().x, 100);
    // Restart always goes forward from `from`.
    t->Restart();
    EXPECT_FLOAT_EQ(t->GetTransform().GetLocalPosition().x, 0);
    h.RunFrames(Frames(1));
    EXPECT_FLOAT_EQ(t->GetTransform().GetLocalPosition().x, 100);
    // The second finish comes from the run after Restart, so ResetToBeginning and Restart call
    // nothing by themselves.
    EXPECT_EQ(finished, 2);
}

struct FinishReceiver : Component {
    WR_COMPONENT(FinishReceiver, Component)
public:
    std::vector<std::string> calls;
    void Done() { calls.push_back("Done"); }
};
// Makes the method callable by its name, which is how callWhenFinished reaches it.
WR_REGISTER_COMPONENT(FinishReceiver) { t.Message("Done", &FinishReceiver::Done); }

TEST(UITweener, FinishedCallbacksRunOnceInOrderAndMayPlayTheTweenAgain) {
    Harness h;
    TweenPosition* t = MakeMover(TweenStyle::Once, 0.5f);
    auto* rx = World::Get().CreateObject("rx")->AddComponent<FinishReceiver>();
    // The receiver is given as an object, not a component. The message finds the method on it by
    // name.
    t->eventReceiver = rx->GetGameObject();
    t->callWhenFinished = "Done";
    std::vector<std::string> order;
    UITweener* seen = nullptr;
    t->onFinished.push_back([&] {
        order.push_back("first");
        seen = UITweener::current;
    });
    t->onFinished.push_back([&] {
        order.push_back("second");
        // Plays again only after the first finish, when two entries are in the list. After the
        // reverse run there are four, so the chain ends.
        if (order.size() == 2) t->PlayReverse();  // the tween is already off: this plays it again
    });
    // Forward and reverse take 0.5 s each, so both finish well within this time.
    h.RunFrames(Frames(2));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "second"}));
    EXPECT_EQ(rx->calls.size(), 2u);
    EXPECT_EQ(seen, t);
    // Set only while callbacks run, so code outside one can't rely on it.
    EXPECT_EQ(UITweener::current, nullptr);
    EXPECT_FLOAT_EQ(t->GetTransform().GetLocalPosition().x, 0);  // back at the start after the reverse run
    EXPECT_FALSE(t->IsEnabled());
}

TEST(UITweener, DisabledMeansStoppedAndEnabledMeansRunning) {
    Harness h;
    TweenPosition* t = MakeMover(TweenStyle::Loop);
    h.RunFrames(Frames(0.25));
    t->SetEnabled(false);
    h.RunFrames(Frames(0.5));
    // The half second spent switched off isn't counted: x stays at 25, where it stopped.
    EXPECT_NEAR(t->GetTransform().GetLocalPosition().x, 25, 1e-3);
    t->SetEnabled(true);
    h.RunFrames(Frames(0.25));
    // It goes on from where it stood: 25 and another quarter second make 50.
    EXPECT_NEAR(t->GetTransform().GetLocalPosition().x, 50, 1e-3);
    // An inactive object holds its tween too.
    t->GetGameObject()->SetActive(false);
    h.RunFrames(10);
    t->GetGameObject()->SetActive(true);
    h.RunFrames(Frames(0.25));
    EXPECT_NEAR(t->GetTransform().GetLocalPosition().x, 75, 1e-3);
}

TEST(UITweener, DelayWaitsBeforeEachStartAndCarriesTheRestOfItsFrame) {
    Harness h;
    TweenPosition* t = MakeMover(TweenStyle::Once);
    t->delay = 0.5f;
    // One frame short of the delay, so nothing may have moved yet.
    h.RunFrames(Frames(0.5) - 1);
    EXPECT_FLOAT_EQ(t->GetTransform().GetLocalPosition().x, 0);
    // Makes 60 frames in all. Half a second is delay and half is movement, so x is 50.
    h.RunFrames(Frames(0.5) + 1);
    EXPECT_NEAR(t->GetTransform().GetLocalPosition().x, 50, 1e-3);
    t->Restart();  // the delay applies again
    h.RunFrames(Frames(0.25));
    EXPECT_FLOAT_EQ(t->GetTransform().GetLocalPosition().x, 0);
}

TEST(UITweener, CurveReplacesTheEasingMethod) {
    Harness h;
    TweenPosition* eased = MakeMover(TweenStyle::Once);
    eased->method = Ease::QuadIn;
    TweenPosition* curved = MakeMover(TweenStyle::Once);
    curved->method = Ease::QuadIn;
    // Each key is a time, a value and two tangents. The value 2 at half time isn't clamped: x goes
    // to 0 + 100 * 2 = 200, beyond the end of the tween.
    curved->animationCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}});  // overshoots to 2
    h.RunFrames(Frames(0.5));
    // Quad in at half time is 0.5 * 0.5 = 0.25 of the way.
    EXPECT_NEAR(eased->GetTransform().GetLocalPosition().x, 25, 1e-3);
    EXPECT_NEAR(curved->GetTransform().GetLocalPosition().x, 200, 1e-3);
}

// Runs a chain of scale steps, waiting out each one's length, and notes the scale found when each
// wait ends.
struct StepRecorder : Component {
    std::vector<std::pair<float, float>> steps;
    std::vector<float> scales;
    // Started inside a frame, as game code always is.
    void Start() override { StartRoutine(Steps()); }
    Routine Steps() {
        // Read once before the first step, so each factor applies to the original scale. Reading
        // it inside the loop would multiply the factors together.
        const Vec3 s = GetTransform().GetLocalScale();
        for (auto [factor, sec] : steps) {
            // Begin takes over the tween already on the object, so the chain uses one component
            // however many steps it has.
            TweenScale::Begin(GetGameObject(), sec, s * factor);
            co_await Wait::Seconds(sec);
            // Read as soon as the wait ends: the tween must have arrived by then, not a frame
            // later.
            scales.push_back(GetTransform().GetLocalScale().x);
        }
    }
};

TEST(UITweener, BeginArrivesWhenAWaitOfTheSameLengthEnds) {
    // Chained steps, each begun where the last one ended: every step lands exactly on its
    // factor, so the chain never drifts.
    Harness h;
    SceneObject* o = World::Get().CreateObject("button");
    o->GetTransform().SetLocalScale({2, 2, 1});
    auto* r = o->AddComponent<StepRecorder>();
    // Some lengths aren't whole frames, 0.09 s being 5.4 of them, which is where a tween and a
    // wait could drift apart. The chain takes 0.34 s in all, inside the 0.5 s run below.
    r->steps = {{1.3f, 0.1f}, {0.9f, 0.09f}, {1.2f, 0.08f}, {1.0f, 0.07f}};
    h.RunFor(0.5);
    ASSERT_EQ(r->scales.size(), 4u);
    // The original scale of 2 times each factor, for example 2 * 1.3 = 2.6.
    const float want[] = {2.6f, 1.8f, 2.4f, 2.0f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r->scales[i], want[i]) << "step " << i;
    EXPECT_EQ(o->GetComponents<TweenScale>().size(), 1u);
}

TEST(UITweener, BeginResetsATweenToAPlainOneShot) {
    Harness h;
    SceneObject* o = World::Get().CreateObject("pulse");
    auto* t = o->AddComponent<TweenScale>();
    t->style = TweenStyle::PingPong;
    t->method = Ease::BackOut;
    t->onFinished.push_back([] { FAIL() << "an old callback ran"; });
    h.RunFrames(5);
    // Hands back the component already there, with its style and callbacks cleared. The old
    // callback would fail the test if it were still called.
    EXPECT_EQ(TweenScale::Begin(o, 0.5f, {3, 3, 1}), t);
    EXPECT_EQ(t->style, TweenStyle::Once);
    EXPECT_TRUE(t->onFinished.empty());
    h.RunFrames(Frames(0.5));
    EXPECT_FLOAT_EQ(o->GetTransform().GetLocalScale().x, 3);
    EXPECT_FALSE(t->IsEnabled());

    // No duration: there at once, finished on the next advance.
    int done = 0;
    // The finish waits for the next advance, so a callback added after Begin returns is still in
    // time, even with no duration.
    TweenPosition::Begin(o, 0, {7, 8, 0})->onFinished.push_back([&] { ++done; });
    EXPECT_EQ(o->GetTransform().GetLocalPosition(), Vec3(7, 8, 0));
    h.RunFrames(1);
    EXPECT_EQ(done, 1);
    // A null object is accepted and gives a null tween, so a caller that chains onto the result
    // must be sure of its object.
    EXPECT_EQ(TweenScale::Begin(nullptr, 1, {1, 1, 1}), nullptr);
}

TEST(UITweener, TweenTransformFliesOntoItsTargetTheShortWayRound) {
    Harness h;
    World& w = World::Get();
    SceneObject* parent = w.CreateObject("parent");
    // With the parent scaled, the part's local and world positions differ, so the checks below
    // hold only if the flight is worked out in world space.
    parent->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* part = w.CreateObject("part", &parent->GetTransform());
    part->GetTransform().SetLocalRotationDeg(170);
    SceneObject* slot = w.CreateObject("slot");
    slot->GetTransform().SetPosition({100, 50, 0});
    slot->GetTransform().SetRotationDeg(-170);

    auto* t = part->AddComponent<TweenTransform>();
    // Switched off while the fields are filled in. Restart then switches it on and runs it from
    // the beginning.
    t->SetEnabled(false);
    t->duration = 1;
    t->from = part;
    t->to = slot;
    t->parentWhenFinished = true;
    t->Restart();
    h.RunFrames(Frames(0.5));
    EXPECT_NEAR(part->GetTransform().GetPosition().x, 50, 1e-3);
    EXPECT_NEAR(part->GetTransform().GetPosition().y, 25, 1e-3);
    // From 170 to -170 the short way is 20 degrees, so the middle is 180. The sign may come out
    // either way, hence the absolute value.
    EXPECT_NEAR(std::fabs(part->GetTransform().GetRotationDeg()), 180, 1e-3);  // through 180, not through 0
    h.RunFrames(Frames(0.5));
    EXPECT_NEAR(part->GetTransform().GetPosition().x, 100, 1e-3);
    EXPECT_NEAR(part->GetTransform().GetPosition().y, 50, 1e-3);
    // The angle may be held as -170 or as 190. Adding 170 gives 0 or 360, and both wrap to 0.
    EXPECT_NEAR(math::WrapAngle(part->GetTransform().GetRotationDeg() + 170), 0, 1e-3);
    // The part changes parent on arrival and still stands at the slot's place in the world.
    EXPECT_EQ(part->GetTransform().GetParent(), &slot->GetTransform());
}

TEST(UITweener, TweenTransformFromItselfStartsWhereTheObjectIsWhenTheDelayEnds) {
    Harness h;
    SceneObject* part = World::Get().CreateObject("part");
    SceneObject* slot = World::Get().CreateObject("slot");
    slot->GetTransform().SetPosition({100, 0, 0});
    TweenTransform::Begin(part, 0.5f, slot, 0.5f);
    h.RunFrames(Frames(0.25));
    part->GetTransform().SetPosition({0, 40, 0});  // dragged during the delay
    // Brings the clock to 0.75 s: 0.5 s of delay and half of the flight. From (0, 40) to (100, 0)
    // the middle is (50, 20), so the start was read after the drag.
    h.RunFrames(Frames(0.5));
    EXPECT_NEAR(part->GetTransform().GetPosition().x, 50, 1e-2);
    EXPECT_NEAR(part->GetTransform().GetPosition().y, 20, 1e-2);
}

TEST(UITweener, TweenAlphaSetsWhatDrawsTheObject) {
    Harness h;
    World& w = World::Get();
    auto* widget = w.CreateObject("widget")->AddComponent<UIWidget>();
    auto* panel = w.CreateObject("panel")->AddComponent<UIPanel>();
    auto* sprite = w.CreateObject("sprite")->AddComponent<SpriteRenderer>();
    for (SceneObject* o : {widget->GetGameObject(), panel->GetGameObject(), sprite->GetGameObject()}) {
        auto* t = TweenAlpha::Begin(o, 0.5f, 0.2f);
        ASSERT_NE(t, nullptr);
        // Begin starts from the alpha the object has now, which is 1 for all three kinds.
        EXPECT_FLOAT_EQ(t->from, 1);
    }
    h.RunFrames(Frames(0.25));
    // Half way from 1 to 0.2 is 0.6.
    EXPECT_NEAR(widget->alpha, 0.6f, 1e-4);
    EXPECT_NEAR(panel->alpha, 0.6f, 1e-4);
    EXPECT_NEAR(sprite->color.a, 0.6f, 1e-4);
    h.RunFrames(Frames(0.25));
    EXPECT_FLOAT_EQ(widget->alpha, 0.2f);
    EXPECT_FLOAT_EQ(panel->alpha, 0.2f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.2f);

    // Nothing to fade: the tween runs harmlessly and reads alpha 1.
    auto* bare = TweenAlpha::Begin(w.CreateObject("bare"), 0.1f, 0);
    EXPECT_FLOAT_EQ(bare->GetValue(), 1);
    h.RunFrames(10);
    EXPECT_FALSE(bare->IsEnabled());
}

TEST(UITweener, ScenesSetTweenFieldsByName) {
    Harness h;
    const nlohmann::json doc = {{"name", "blinker"},
                                {"components",
                                 {{{"type", "TweenScale"},
                                   {"from", {1, 1, 1}},
                                   {"to", {2, 2, 1}},
                                   {"duration", 0.5},
                                   {"style", "PingPong"},
                                   {"method", "SineInOut"},
                                   {"animationCurve", "Linear"},
                                   {"ignoreTimeScale", true}}}}};
    SceneObject* o = ObjectLoader::Instantiate(doc, "inline");
    ASSERT_NE(o, nullptr);
    auto* t = o->GetComponent<TweenScale>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->style, TweenStyle::PingPong);
    EXPECT_EQ(t->method, Ease::SineInOut);
    // In scene data a curve can be given by name. "Linear" becomes a curve with two keys.
    EXPECT_EQ(t->animationCurve.GetLength(), 2u);
    EXPECT_TRUE(t->ignoreTimeScale);
    // The tween can only advance now if ignoreTimeScale was really taken from the data.
    Time::SetTimeScale(0);
    h.RunFrames(Frames(0.25));
    Time::SetTimeScale(1);
    EXPECT_NEAR(o->GetTransform().GetLocalScale().x, 1.5f, 1e-3);  // the linear curve wins over the method
    // Every field in the document was accepted without an error in the log.
    EXPECT_EQ(h.CountLog("error"), 0);
}

}  // namespace
}  // namespace wr
