/*
 * Plays touches into the engine's input and checks which gesture events come out, in what order
 * and with what numbers. The tests that need frames start a Harness, let MakeScene put a
 * controller and a Listener into the global World, then inject fingers and run frames;
 * expectations on the log come after those frames. Fingers are injected under arbitrary ids but
 * reported under small numbers that start at 0.
 */
#include "engine/gesture/GestureController.h"
#include "engine/gesture/Gestures.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace wr {
namespace {

using test::Harness;

// Writes every event it hears as one line.
struct Listener : Component {
    std::vector<std::string> log;
    std::vector<SwipeEvent> swipes;
    std::vector<DragEvent> drags;
    std::vector<FingerUpEvent> ups;
    // All five handlers capture this and name it as owner, so the single RemoveAll in OnDisable
    // drops them together and enabling again does not register twice.
    void OnEnable() override {
        Gestures::OnFingerDown(this, [this](const FingerDownEvent& e) { log.push_back(fmt::format("down {}", e.finger)); });
        Gestures::OnFingerUp(this, [this](const FingerUpEvent& e) {
            log.push_back(fmt::format("up {}", e.finger));
            ups.push_back(e);
        });
        Gestures::OnDragMove(this, [this](const DragEvent& e) {
            log.push_back(fmt::format("move {}", e.finger));
            drags.push_back(e);
        });
        Gestures::OnDragEnd(this, [this](const DragEvent& e) { log.push_back(fmt::format("end {}", e.finger)); });
        Gestures::OnSwipe(this, [this](const SwipeEvent& e) {
            log.push_back(fmt::format("swipe {} {}", e.finger, EnumName(e.direction)));
            swipes.push_back(e);
        });
    }
    void OnDisable() override { Gestures::RemoveAll(this); }
};

struct Scene {
    GestureController* ctrl;
    Listener* ear;
};

Scene MakeScene() {
    World& w = World::Get();
    return {w.CreateObject("GestureInput")->AddComponent<GestureController>(), w.CreateObject("ear")->AddComponent<Listener>()};
}

// A finger that goes down, travels by `move` over `frames` frames and lifts.
void Stroke(Harness& h, int finger, Vec2 from, Vec2 move, int frames) {
    Input::InjectFingerDown(finger, from);
    // The down gets a frame of its own, so a stroke of n moves is held for n + 1 frames.
    h.RunFrames(1);
    for (int i = 1; i <= frames; ++i) {
        // The fraction ends at 1, so the last move already stands at the target and the lift adds
        // no distance.
        Input::InjectFingerMove(finger, from + move * (static_cast<float>(i) / static_cast<float>(frames)));
        h.RunFrames(1);
    }
    Input::InjectFingerUp(finger, from + move);
    h.RunFrames(1);
}

// Screen positions go through normalised touch coordinates: equal to a few thousandths.
void ExpectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-2);
    EXPECT_NEAR(got.y, want.y, 1e-2);
}

TEST(Gestures, ASwipeGivesItsDirectionAndLength) {
    struct Case {
        Vec2 move;
        SwipeDirection dir;
    };
    // Every length is above 150, so the angle decides. {-100, -120} is 50.2 degrees off the
    // horizontal and 39.8 off the vertical, near neither axis, hence a diagonal.
    const Case cases[] = {
        {{0, 151}, SwipeDirection::Up},           {{0, -151}, SwipeDirection::Down},         {{-151, 0}, SwipeDirection::Left},
        {{151, 0}, SwipeDirection::Right},        {{150, 60}, SwipeDirection::Right},  // 21.8 degrees off the axis: still right
        {{120, 120}, SwipeDirection::UpperRight}, {{-100, -120}, SwipeDirection::LowerLeft},
    };
    for (const Case& c : cases) {
        Harness h;
        Scene s = MakeScene();
        Stroke(h, 7, {500, 300}, c.move, 6);
        ASSERT_EQ(s.ear->swipes.size(), 1u) << c.move.x << "," << c.move.y;
        const SwipeEvent& e = s.ear->swipes[0];
        EXPECT_EQ(e.direction, c.dir) << c.move.x << "," << c.move.y;
        EXPECT_NEAR(e.length, c.move.Length(), 1e-2);
        ExpectNear(e.startPosition, {500, 300});
        EXPECT_EQ(e.finger, 0);
        // Lifting reports drag end and finger up before the swipe.
        EXPECT_EQ(s.ear->log.back(), "swipe 0 " + EnumName(c.dir));
        // Keeps the unsigned size() - 3 below from wrapping round.
        ASSERT_GE(s.ear->log.size(), 4u);
        EXPECT_EQ(s.ear->log[s.ear->log.size() - 2], "up 0");
        EXPECT_EQ(s.ear->log[s.ear->log.size() - 3], "end 0");
    }
}

TEST(Gestures, ShortOrSlowStrokesDoNotSwipe) {
    Harness h;
    Scene s = MakeScene();
    // 49 units in 4 frames is quick, so length alone rules it out.
    Stroke(h, 1, {100, 100}, {0, 49}, 3);    // too short
    // 300 units is ample, since the table above swipes at 151, so time alone rules it out.
    Stroke(h, 1, {100, 100}, {0, 300}, 70);  // more than a second down
    EXPECT_TRUE(s.ear->swipes.empty());
    ASSERT_EQ(s.ear->ups.size(), 2u);
    // The down's own frame and the 70 moves: 71 frames at 60 a second, about 1.183 s.
    EXPECT_NEAR(s.ear->ups[1].timeHeld, 71.0f / 60, 1e-3);
}

TEST(Gestures, DragMovesComeOncePerFrameAndAddUpToTheStroke) {
    Harness h;
    Scene s = MakeScene();
    Input::InjectFingerDown(3, {10, 10});
    Input::InjectFingerMove(3, {12, 10});  // under the drag threshold: no drag yet
    h.RunFrames(1);
    EXPECT_EQ(s.ear->log, std::vector<std::string>{"down 0"});
    Input::InjectFingerMove(3, {20, 10});
    Input::InjectFingerMove(3, {30, 14});  // two moves in one frame: one event
    h.RunFrames(1);
    Input::InjectFingerMove(3, {40, 20});
    h.RunFrames(1);
    Input::InjectFingerUp(3, {40, 20});
    h.RunFrames(1);
    EXPECT_EQ(s.ear->log, (std::vector<std::string>{"down 0", "move 0", "move 0", "end 0", "up 0"}));
    ASSERT_EQ(s.ear->drags.size(), 2u);
    // Measured from the touch point, not from where the threshold was passed: (30, 14) - (10, 10),
    // so the first 2 units are not lost.
    ExpectNear(s.ear->drags[0].delta, {20, 4});
    ExpectNear(s.ear->drags[1].delta, {10, 6});
    ExpectNear(s.ear->drags[1].totalDelta, {30, 10});
    ExpectNear(s.ear->drags[1].position, {40, 20});
}

TEST(Gestures, FingersAreNumberedInTouchOrderAndNumbersAreReused) {
    Harness h;
    Scene s = MakeScene();
    Input::InjectFingerDown(100, {1, 1});
    Input::InjectFingerDown(200, {2, 2});
    h.RunFrames(1);
    Input::InjectFingerUp(100, {1, 1});
    Input::InjectFingerDown(300, {3, 3});  // takes the free number 0
    Input::InjectFingerUp(200, {2, 2});
    Input::InjectFingerUp(300, {3, 3});
    Input::InjectFingerUp(999, {3, 3});  // never went down: ignored
    // All five events fall into one frame and are handled in the order sent: 100 frees number 0
    // before 300 asks for it. Handling the downs first would have given 300 the number 2.
    h.RunFrames(1);
    EXPECT_EQ(s.ear->log, (std::vector<std::string>{"down 0", "down 1", "up 0", "down 0", "up 1", "up 0"}));
}

TEST(Gestures, ASwitchedOffControllerDeliversNothing) {
    Harness h;
    Scene s = MakeScene();
    Input::InjectFingerDown(1, {50, 50});
    h.RunFrames(1);
    s.ctrl->SetEnabled(false);
    Stroke(h, 2, {0, 0}, {0, 200}, 4);
    Input::InjectFingerMove(1, {50, 150});
    Input::InjectFingerUp(1, {50, 150});
    h.RunFrames(1);
    // Finger 1 was heard going down, but its move and lift while switched off leave no trace, and
    // finger 2 leaves none at all.
    EXPECT_EQ(s.ear->log, std::vector<std::string>{"down 0"});

    // Back on: a finger that was already down stays ignored until it lifts; new ones count.
    Input::InjectFingerDown(5, {10, 10});
    h.RunFrames(1);
    s.ctrl->SetEnabled(true);
    // 290 units up would make a swipe if finger 5 had been followed from its down.
    Input::InjectFingerUp(5, {10, 300});
    Stroke(h, 6, {0, 0}, {200, 0}, 4);
    // Finger 1 held number 0 at the switch-off; it is free again here.
    EXPECT_EQ(s.ear->log.back(), "swipe 0 Right");
    EXPECT_EQ(s.ear->swipes.size(), 1u);

    // No controller at all: nothing either.
    World::Get().Destroy(s.ctrl->GetGameObject());
    h.RunFrames(1);
    const size_t heard = s.ear->log.size();
    Stroke(h, 8, {0, 0}, {0, 200}, 4);
    EXPECT_EQ(s.ear->log.size(), heard);
}

// Registers once and never removes its listener: the kit itself must gate and drop it.
struct Quiet : Component {
    int heard = 0;
    // Registering here and not in OnEnable means that toggling the component cannot add a second
    // handler, which would make heard rise by two a stroke.
    void Awake() override {
        Gestures::OnFingerDown(this, [this](const FingerDownEvent&) { ++heard; });
    }
};

TEST(Gestures, ListenersHearOnlyWhileTheirOwnerIsLiveAndGoWithIt) {
    Harness h;
    Scene s = MakeScene();
    int ownerless = 0;
    const GestureListenerId id = Gestures::OnFingerDown(nullptr, [&](const FingerDownEvent&) { ++ownerless; });
    auto* q = World::Get().CreateObject("quiet")->AddComponent<Quiet>();
    q->SetEnabled(false);
    Stroke(h, 1, {0, 0}, {0, 0}, 1);
    EXPECT_EQ(q->heard, 0);
    q->SetEnabled(true);
    Stroke(h, 1, {0, 0}, {0, 0}, 1);
    EXPECT_EQ(q->heard, 1);
    q->GetGameObject()->SetActive(false);
    Stroke(h, 1, {0, 0}, {0, 0}, 1);
    EXPECT_EQ(q->heard, 1);
    EXPECT_EQ(ownerless, 3);
    // Three strokes of no length: each logs a down and an up, no drag and no swipe.
    EXPECT_EQ(s.ear->log.size(), 6u);

    const size_t before = Gestures::ListenerCount();
    World::Get().DestroyImmediate(q->GetGameObject());
    EXPECT_EQ(Gestures::ListenerCount(), before - 1);
    Gestures::Remove(id);
    Stroke(h, 1, {0, 0}, {0, 0}, 1);
    EXPECT_EQ(ownerless, 3);
}

TEST(Gestures, ListenersMayChangeTheListFromACallback) {
    Harness h;
    MakeScene();
    std::vector<int> heard;
    GestureListenerId second = 0;
    int n = 0;
    Gestures::OnFingerDown(nullptr, [&](const FingerDownEvent&) {
        heard.push_back(1);
        ++n;
        if (n == 1) second = Gestures::OnFingerDown(nullptr, [&](const FingerDownEvent&) { heard.push_back(2); });
        if (n == 3) Gestures::Remove(second);  // before its turn in this same event
    });
    for (int i = 0; i < 4; ++i) Stroke(h, 1, {0, 0}, {0, 0}, 1);
    // Stroke 1 adds the second handler too late for its own event: 1. Stroke 2 reaches both: 1, 2.
    // Stroke 3 removes it before its turn: 1. Stroke 4 finds only the first: 1.
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 2, 1, 1}));
}

TEST(Gestures, RawSdlTouchAndMouseEventsBecomeFingers) {
    Harness h;  // 1024 x 768
    Scene s = MakeScene();
    auto touch = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 42;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    touch(SDL_FINGERDOWN, 0.5f, 0.75f);
    h.RunFrames(1);
    touch(SDL_FINGERMOTION, 0.5f, 0.25f);
    h.RunFrames(1);
    touch(SDL_FINGERUP, 0.5f, 0.25f);
    h.RunFrames(1);
    ASSERT_EQ(s.ear->swipes.size(), 1u);
    EXPECT_EQ(s.ear->swipes[0].direction, SwipeDirection::Up);  // screen y grows upwards
    // SDL's touch y runs down from 0 to 1: (1 - 0.75) * 768 = 192 at the start and 576 at the end,
    // 384 apart. x is 0.5 * 1024 = 512.
    ExpectNear(s.ear->swipes[0].startPosition, {512, 192});
    EXPECT_NEAR(s.ear->swipes[0].length, 384, 1e-2);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 700;
    SDL_PushEvent(&down);
    // The copy keeps button and position, so press and release meet in one frame at one place: no
    // drag, no swipe.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    h.RunFrames(1);
    EXPECT_EQ(s.ear->log.back(), "up 0");
    // Mouse coordinates come in pixels, not fractions: 768 - 700 = 68.
    ExpectNear(s.ear->ups.back().position, {100, 68});
}

TEST(Gestures, DirectionTolerance) {
    EXPECT_EQ(SwipeDirectionOf({0, 0}, 30), SwipeDirection::None);
    EXPECT_EQ(SwipeDirectionOf({100, 57}, 30), SwipeDirection::Right);          // 29.7 degrees
    EXPECT_EQ(SwipeDirectionOf({100, 58.5f}, 30), SwipeDirection::UpperRight);  // 30.3 degrees
    // About 0.6 degrees off the axis is already a diagonal at tolerance 0; the same vector counts
    // as Left at 45.
    EXPECT_EQ(SwipeDirectionOf({-100, 1}, 0), SwipeDirection::UpperLeft);
    EXPECT_EQ(SwipeDirectionOf({-100, 1}, 45), SwipeDirection::Left);
}

}  // namespace
}  // namespace wr
