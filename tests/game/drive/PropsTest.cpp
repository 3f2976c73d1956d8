// The props of a level, met by a fixture vehicle: a star's single sound and its five quiet
// sparkles, crates that break, fade or stay, rockets that a standing vehicle leaves, speed
// boards that push only forward driving, springboards that sound only when landed on fast.

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/audio/MgrAudio.h"
#include "game/drive/Box.h"
#include "game/drive/HEffectItem.h"
#include "game/drive/Huojian.h"
#include "game/drive/JiaSuBan.h"
#include "game/drive/Star.h"
#include "game/drive/StarItem.h"
#include "tests/game/drive/DriveScene.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using nlohmann::json;
using test::DriveRun;
using test::DriveSceneSpec;
using test::InputDriver;

// Counts starts rather than running sounds, so a sound that was played twice is told apart from
// one that is still ringing.
int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, "Audios/" + clip); }

// One scene node made from a template. The name decides the path under which a test finds it
// again: Star becomes Level/Star.
json Prop(const std::string& name, const std::string& tmpl, float x, float y) {
    return json{{"name", name}, {"template", tmpl}, {"position", test::V(x, y)}};
}

// Only the props differ from the default scene, so the vehicle starts where DriveSceneSpec puts it
// by default.
DriveSceneSpec WithProps(json props) {
    DriveSceneSpec spec;
    spec.props = std::move(props);
    return spec;
}

TEST(Star, OneSoundWhateverTouchesItAndFiveQuietSparklesThenItGoes) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, WithProps(json::array({Prop("Star", "Drive/Star", 700, 120)})), &fixture);
    SceneObject* starObj = World::Get().Find("Level/Star");
    ASSERT_NE(starObj, nullptr);
    Star* star = starObj->GetComponent<Star>();
    EXPECT_EQ(star->_ItemNum, 5) << "each sparkle counts itself";
    // Sparkles are destroyed after they arrive, while this list is read until the end of the
    // flight. A Ref turns false when its object goes, where a raw pointer would dangle.
    std::vector<Ref<StarItem>> sparkles;
    for (StarItem* s : starObj->GetComponentsInChildren<StarItem>(true)) sparkles.emplace_back(s);
    for (const auto& s : sparkles) EXPECT_FALSE(s->GetComponent<UISprite>()->IsEnabled()) << "hidden until the burst";

    InputDriver in(*run.h);
    // The finger stays down 300 pixels ahead, which drives the vehicle into the star at x 700.
    in.Down(run.BesideCar(300));
    ASSERT_TRUE(run.h->RunUntil([&] { return star->Collected; }, 5));
    EXPECT_FALSE(starObj->GetComponent<UISprite>()->IsEnabled());
    EXPECT_EQ(Starts("race_sun01"), 1);
    for (const auto& s : sparkles) {
        EXPECT_TRUE(s->GetComponent<UISprite>()->IsEnabled());
        EXPECT_EQ(s->m_Target.Get(), run.Car()->GetGameObject()) << "they fly to the vehicle";
    }
    // The wheels and the body all pass through it: no second sound.
    run.h->RunFor(0.4);
    EXPECT_EQ(Starts("race_sun01"), 1);
    // The last sparkle to arrive takes the star with it, 0.1 s later.
    int chimes = 0;
    // Holds the volume of the chime's source as read at the latest arrival.
    float volume = 0;
    const int sink = 0;
    (void)sink;
    double lastArrival = -1;
    ASSERT_TRUE(run.h->RunUntil(
        [&] {
            // A sparkle that is already gone counts as arrived, just like one whose flag is set,
            // so the total cannot fall back when one is destroyed between two checks.
            int arrived = 0;
            for (const auto& s : sparkles)
                if (!s || s->Arrived) ++arrived;
            // chimes keeps the highest total seen so far, so time and volume are read only when a
            // new sparkle has arrived. After the fifth, lastArrival is the time of the last one.
            if (arrived > chimes) {
                chimes = arrived;
                lastArrival = Time::GetTime();
                if (AudioSource* src = App::Audio()->Find("race_sun02")) volume = src->volume;
            }
            return arrived == 5;
        },
        5));
    EXPECT_EQ(volume, 0.1f) << "quietly";
    // At least one start, not five: sparkles that arrive close together ask for a chime that is
    // still ringing, and it is not started again.
    EXPECT_GE(Starts("race_sun02"), 1);
    EXPECT_EQ(star->_ItemNum, 0);
    // Watches the star itself: it must outlive the next three frames and be gone after a further
    // 0.12 s, which is past its 0.1 s delay.
    Ref<SceneObject> alive(starObj);
    run.h->RunFrames(3);
    EXPECT_TRUE(alive) << "still there within the 0.1 s";
    run.h->RunFor(0.12);
    EXPECT_FALSE(alive);
    EXPECT_GT(lastArrival, 0);
}

TEST(Star, SparklesPlayTheirChimeOncePerArrival) {
    // Each arrival asks for the chime: five arrivals further apart than the chime lasts are five
    // sounds (a chime still ringing is not started again).
    const auto fixture = test::FixtureVehicle();
    // The star stands at x 3000, out of the waiting vehicle's reach, so the sparkles are set off
    // by hand and not by a pickup.
    DriveRun run(0, WithProps(json::array({Prop("Star", "Drive/Star", 3000, 120)})), &fixture);
    Star* star = World::Get().Find("Level/Star")->GetComponent<Star>();
    // Held by reference: a sparkle that arrives is destroyed.
    std::vector<Ref<StarItem>> items;
    for (StarItem* s : star->GetGameObject()->GetComponentsInChildren<StarItem>(true)) items.emplace_back(s);
    ASSERT_EQ(items.size(), 5u);
    for (const Ref<StarItem>& s : items) s->BeginAnim(run.Car()->GetGameObject());
    run.h->RunFor(0.6);
    // One at a time: the others wait far away until each is sent off.
    int expected = 0;
    // The sparkle is placed on the vehicle before its chase begins, so it arrives almost at once.
    // The 0.7 s lets its chime end before the next round; otherwise the next arrival would add no
    // start and the count would lag behind.
    for (const Ref<StarItem>& s : items) {
        ASSERT_TRUE(s) << "a sparkle went before it was sent off";
        s->GetTransform().SetPosition(run.Car()->GetTransform().GetPosition());
        s->BeginChase();
        run.h->RunFor(0.7);
        EXPECT_EQ(Starts("race_sun02"), ++expected);
        // Takes the others out of the chase again, so that none arrives during another sparkle's
        // round and adds a start that is not expected yet.
        for (const Ref<StarItem>& other : items)
            if (other && other.Get() != s.Get() && !other->Arrived) other->Chasing = false;
    }
}

// fadeFrom and goneAt are seconds counted from the hit. In both cases the fade lasts one second:
// from 0.5 to 1.5 after a hard hit, from 2 to 3 after a gentle one.
struct CrateCase {
    const char* what;
    float hitSpeed;  ///< of the vehicle; 0: another crate falls on it gently
    float fadeFrom, goneAt;
};

class Crate : public ::testing::TestWithParam<CrateCase> {};

TEST_P(Crate, AHardHitBreaksAGentleTouchFadesLater) {
    const CrateCase& c = GetParam();
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, WithProps(json::array({Prop("Crate", "Drive/Crate", 500, 46)})), &fixture);
    SceneObject* crate = World::Get().Find("Level/Crate");
    ASSERT_NE(crate, nullptr);
    Box* box = crate->GetComponent<Box>();
    // A crate sleeps as a kinematic body while it is off screen. These frames let it notice that
    // it is in view and turn dynamic, without which the hit would not be a fair one.
    run.h->RunFrames(2);
    ASSERT_TRUE(crate->GetComponent<Rigidbody2D>()->bodyType == RigidbodyType2D::Dynamic) << "seen: it is a crate again";
    Ref<SceneObject> alive(crate);
    run.Launch(c.hitSpeed);
    // Pushed by the finger at that speed, so a slow vehicle keeps on touching it.
    ASSERT_TRUE(run.h->RunUntil([&] { return box->IsLeaving(); }, 3)) << c.what;
    // The 2 only separates the two cases of the table, 2.5 and 1.0.
    EXPECT_EQ(box->WasHardHit(), c.hitSpeed > 2) << c.what;
    const double hit = Time::GetTime();
    Ref<UISprite> sprite(crate->GetComponent<UISprite>());
    // Looks 0.05 s before the fade is due and again 0.3 s later, so 0.25 s into it. For the hard
    // hit that is at 0.45 s and 0.75 s, for the gentle one at 1.95 s and 2.25 s.
    run.h->RunFor(c.fadeFrom - 0.05);
    ASSERT_TRUE(sprite);
    EXPECT_NEAR(sprite->GetFinalAlpha(), 1, 0.02f) << "not fading yet";
    run.h->RunFor(0.3);
    // The sprite goes together with the crate, so the Ref is checked before each read of its
    // alpha.
    ASSERT_TRUE(sprite);
    EXPECT_LT(sprite->GetFinalAlpha(), 0.9f) << "fading";
    // The result is not needed: if the crate never goes, the wait runs its full 4 s and the time
    // check below fails.
    run.h->RunUntil([&] { return !alive; }, 4);
    EXPECT_NEAR(Time::GetTime() - hit, c.goneAt, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Hits, Crate,
                         ::testing::Values(CrateCase{"a hit at 2.5", 2.5f, 0.5f, 1.5f},
                                           CrateCase{"a gentle touch", 1.0f, 2.0f, 3.0f}),
                         [](const auto& i) { return i.param.hitSpeed > 2 ? std::string("Hard") : std::string("Gentle"); });

// Top starts above Bottom at the same x and falls onto it within the two seconds. Neither may
// begin to leave, since only the vehicle's touch should set a crate off. Far lies at x 9000,
// outside the view, and must still be in its sleeping state.
TEST(Crate, OneTouchedGentlyByAnotherCrateStaysAndOffScreenOnesSleepWithoutCollider) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0,
                 WithProps(json::array({Prop("Bottom", "Drive/Crate", 600, 46), Prop("Top", "Drive/Crate", 600, 150),
                                        Prop("Far", "Drive/Crate", 9000, 46)})),
                 &fixture);
    run.h->RunFor(2);
    for (const char* name : {"Level/Bottom", "Level/Top"}) {
        ASSERT_NE(World::Get().Find(name), nullptr) << name;
        EXPECT_FALSE(World::Get().Find(name)->GetComponent<Box>()->IsLeaving()) << name;
    }
    SceneObject* far = World::Get().Find("Level/Far");
    EXPECT_EQ(far->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(far->GetComponent<Rigidbody2D>()->IsSleeping());
    EXPECT_FALSE(far->GetComponent<BoxCollider2D>()->IsEnabled());
}

TEST(Rocket, AStandingVehicleLeavesItADrivingOneIsShotOnWithAFlameOnce) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, WithProps(json::array({Prop("Rocket", "Drive/Rocket", 0, 90)})), &fixture);
    SceneObject* rocket = World::Get().Find("Level/Rocket");
    ASSERT_NE(rocket, nullptr) << "the vehicle starts right under it";
    // The vehicle stands under the rocket for a whole second without being driven, and touching
    // alone must not use it up.
    run.h->RunFor(1);
    EXPECT_FALSE(rocket->GetComponent<Huojian>()->IsUsed());
    EXPECT_TRUE(rocket->GetComponent<UISprite>()->IsEnabled());

    // A second rocket ahead, taken while driving.
    auto fixture2 = test::FixtureVehicle();
    DriveRun drive(0, WithProps(json::array({Prop("Rocket", "Drive/Rocket", 700, 90)})), &fixture2);
    HEffectItem* flame = drive.Car()->GetGameObject()->GetComponentInChildren<HEffectItem>(true);
    ASSERT_NE(flame, nullptr);
    EXPECT_FALSE(flame->IsBurning());
    InputDriver in(*drive.h);
    in.Down(drive.BesideCar(300));
    Huojian* pickup = World::Get().Find("Level/Rocket")->GetComponent<Huojian>();
    float before = 0;
    ASSERT_TRUE(drive.h->RunUntil(
        [&] {
            // The speed is noted at every check until the rocket is used, so before ends as the
            // last value ahead of the boost. Reading it only after the pickup would already
            // include the push.
            if (!pickup->IsUsed()) before = drive.Car()->_Rigidbody->GetVelocity().x;
            return pickup->IsUsed();
        },
        5));
    EXPECT_GT(drive.Car()->_Rigidbody->GetVelocity().x, before + 1) << "shot forward";
    EXPECT_TRUE(flame->IsBurning());
    EXPECT_FALSE(pickup->GetComponent<UISprite>()->IsEnabled());
    // Looks at 1.7 s and at 1.9 s, on either side of the 1.8 s burn. The used rocket must have
    // left the scene by then as well.
    drive.h->RunFor(1.7);
    EXPECT_TRUE(flame->IsBurning());
    drive.h->RunFor(0.2);
    EXPECT_FALSE(flame->IsBurning()) << "1.8 s of flame";
    EXPECT_EQ(World::Get().Find("Level/Rocket"), nullptr);
}

TEST(Rocket, ASecondRocketWithinTheBurnExtendsTheFlame) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    HEffectItem* flame = run.Car()->GetGameObject()->GetComponentInChildren<HEffectItem>(true);
    // The message is sent to the vehicle's object and reaches the flame among its children.
    run.Car()->GetGameObject()->BroadcastMessage("Begin_HEffect");
    run.h->RunFor(1.5);
    // Sent 1.5 s into the first burn, it moves the end from 1.8 s to 1.5 + 1.8 = 3.3 s. The flame
    // must therefore still burn at 3.0 s and be out at 3.4 s.
    run.Car()->GetGameObject()->BroadcastMessage("Begin_HEffect");
    run.h->RunFor(1.5);
    EXPECT_TRUE(flame->IsBurning());
    run.h->RunFor(0.4);
    EXPECT_FALSE(flame->IsBurning());
}

// dx counts only when finger is true. launch is the starting x speed, negative for backward, and
// pushes says whether the board should act at all.
struct BoardCase {
    const char* what;
    bool finger;
    float dx;  ///< where the finger holds, pixels from the vehicle
    float launch;
    bool pushes;
};

class SpeedBoard : public ::testing::TestWithParam<BoardCase> {};

// The board lies under the start mark, so the vehicle is on it from the beginning. The rolling
// case moves forward at 0.8 with no finger down and still gets no push: moving forward is not
// enough, it has to be driven.
TEST_P(SpeedBoard, PushesOnlyAVehicleDrivingForward) {
    const BoardCase& c = GetParam();
    const auto fixture = test::FixtureVehicle();
    DriveSceneSpec spec = WithProps(json::array({Prop("Board", "Drive/SpeedBoard", 0, 1)}));
    DriveRun run(0, spec, &fixture);
    JiaSuBan* board = World::Get().Find("Level/Board")->GetComponent<JiaSuBan>();
    InputDriver in(*run.h);
    if (c.finger) in.Down(run.BesideCar(c.dx));
    run.Launch(c.launch);
    run.h->RunFor(1);
    EXPECT_EQ(board->pushes > 0, c.pushes) << c.what << ": " << board->pushes;
}

INSTANTIATE_TEST_SUITE_P(Ways, SpeedBoard,
                         ::testing::Values(BoardCase{"forward", true, 300, 0.5f, true},
                                           BoardCase{"backward", true, -300, -0.5f, false},
                                           BoardCase{"rolling free", false, 0, 0.8f, false}),
                         [](const auto& i) {
                             // The forward case is the only one that pushes; the other two are
                             // told apart by the finger.
                             return i.param.pushes   ? std::string("Forward")
                                    : i.param.finger ? std::string("Backward")
                                                     : std::string("Rolling");
                         });

TEST(SpeedBoard, PushesOnceAStepWhateverNumberOfWheelsTouchIt) {
    const auto fixture = test::FixtureVehicle();
    // A board long enough for both wheels to stand on it.
    const json board = {
        {"name", "Board"},
        {"position", test::V(0, 1)},
        {"components",
         json::array({json{{"type", "BoxCollider2D"}, {"size", json::array({400, 30})}, {"offset", json::array({0, -15})}},
                      json{{"type", "JiaSuBan"}}})}};
    DriveRun run(0, WithProps(json::array({board})), &fixture);
    JiaSuBan* pad = World::Get().Find("Level/Board")->GetComponent<JiaSuBan>();
    EPCar* car = run.Car();
    run.h->RunFor(0.3);  // landed on it
    ASSERT_EQ(pad->pushes, 0) << "not while it does not drive forward";
    // The board asks for the forward action, which is set here directly, without a finger.
    car->SetAction(CarAction::Forward);
    car->ControlState = CarControlState::LostControl;  // no drive: it stands on the board
    // Steps are counted by the physics engine itself, so the limits below hold even if 0.1 s comes
    // out a step longer or shorter.
    const int64_t from = Physics2D::GetStepCount();
    run.h->RunFor(0.1);  // five steps: it has not left the board yet
    const int64_t steps = Physics2D::GetStepCount() - from;
    // For five steps the count must be 4 or 5, with one step of slack at the edge of the interval.
    // A push for each wheel would give about 10.
    EXPECT_GE(pad->pushes, steps - 1) << "both wheels stand on it";
    EXPECT_LE(pad->pushes, steps);
}

struct SpringCase {
    float vx;
    bool sound;
};

class SpringBoard : public ::testing::TestWithParam<SpringCase> {};

TEST_P(SpringBoard, LandingFastSoundsLandingSlowDoesNot) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, WithProps(json::array({Prop("Spring", "Drive/SpringBoard", 400, 0)})), &fixture);
    // Dropped onto the pad from above at that x speed.
    EPCar* car = run.Car();
    // SetPosition takes physics units, so the level x of 560, which is 160 past the spring's own
    // position, is scaled, while the height of 1.6 is already in those units.
    car->_Rigidbody->SetPosition({(400 + 160) * test::kLevelScale, 1.6f});
    run.h->RunFrames(1);
    run.Launch(GetParam().vx);
    // The pad switches its collider off when it is landed on. Waiting for that in both cases
    // proves that the slow vehicle landed too, so its silence is not simply a miss.
    ASSERT_TRUE(run.h->RunUntil([] { return !World::Get().Find("Level/Spring")->GetComponent<Collider2D>()->IsEnabled(); }, 3));
    EXPECT_EQ(Starts("truck_jump"), GetParam().sound ? 1 : 0) << GetParam().vx;
    // The wait is slightly longer than the 1 s rest, after which the collider must be on again for
    // the next landing.
    run.h->RunFor(1.05);
    EXPECT_TRUE(World::Get().Find("Level/Spring")->GetComponent<Collider2D>()->IsEnabled()) << "it rests 1 s";
}

// A landing at 2 is silent and one at 4 sounds, so the limit lies somewhere between the two
// speeds.
INSTANTIATE_TEST_SUITE_P(Speeds, SpringBoard, ::testing::Values(SpringCase{2, false}, SpringCase{4, true}),
                         [](const auto& i) { return i.param.sound ? std::string("At4") : std::string("At2"); });

}  // namespace
}  // namespace wr
