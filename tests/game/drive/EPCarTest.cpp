// The driven vehicle's controller with a fixture vehicle of known wheels and masses: the speed
// ramp and the per-vehicle targets, what the wheels are set to, braking before reversing, the
// sliding finger, letting go, the pushes and the hop, the end of driving at the finish, and no
// driving while the leave confirmation is open.

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/MgrAudio.h"
#include "game/drive/HEffectItem.h"
#include "tests/game/drive/DriveScene.h"
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::DriveRun;
using test::DriveSceneSpec;
using test::InputDriver;

// Counts the times a clip was started, so an expected 1 also rules out a second start.
int Starts(const std::string& clip) { return AudioSystem::Instance().CountEvents(SoundEventKind::Start, "Audios/" + clip); }

// Targets are wheel speeds, and negative ones drive forward, to the right.
struct RampCase {
    int vehicle;
    const char* name;
    float target;
};

class SpeedRamp : public ::testing::TestWithParam<RampCase> {};

// The target is a base of -60000 plus a change for the vehicle: -20000 for the sportscar gives
// -80000, +20000 for the bulldozer gives -40000. The second check reads the same value from the
// running vehicle.
TEST_P(SpeedRamp, HoldingAFingerAheadRampsToTheVehiclesTargetIn3s) {
    const RampCase& c = GetParam();
    EXPECT_EQ(-60000 + EPCar::ForwardSpeedChange(c.vehicle), c.target);
    const auto fixture = test::FixtureVehicle();
    DriveRun run(c.vehicle, {}, &fixture);
    EPCar* car = run.Car();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->ForwardSpeed, c.target);
    InputDriver in(*run.h);
    in.Down(run.BesideCar(300));
    EXPECT_EQ(car->Action, CarAction::Forward);
    EXPECT_EQ(car->ControlState, CarControlState::PlayerControl);
    run.h->RunFor(1.5);
    // The ramp is linear: the sportscar should be near -40000 here, give or take 3% of its target,
    // which is 2400.
    EXPECT_NEAR(car->Speed, c.target / 2, std::fabs(c.target) * 0.03f) << "half way after 1.5 s";
    run.h->RunFor(1.6);
    // At 3.1 s the ramp is over, and the exact comparison shows that the speed stops at the target
    // and doesn't run past it.
    EXPECT_EQ(car->Speed, c.target);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, SpeedRamp,
                         ::testing::Values(RampCase{3, "sportscar", -80000}, RampCase{15, "bulldozer", -40000},
                                           RampCase{0, "tractor", -60000}, RampCase{8, "motorcycle", -80000},
                                           RampCase{1, "dumper", -40000}),
                         [](const auto& i) { return std::string(i.param.name); });

// The radius that counts is the collider's local one, not its size in the world: 0.5 on an object
// scaled 80 still divides by 0.5, so -60000 becomes -120000. The control state is set by hand
// because FixedUpdate leaves the wheels alone once control is lost.
TEST(EPCar, EachWheelIsSetToSpeedOverItsRadiusUntilAFixedOne) {
    const auto fixture = test::FixtureVehicle(0.5f, 80);
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    ASSERT_EQ(car->WheelRadii, (std::vector<float>{0.5f, 0.5f}));
    car->ControlState = CarControlState::PlayerControl;
    car->ChangeSpeed(-60000);
    car->FixedUpdate();
    for (const auto& w : car->_Wheels) EXPECT_NEAR(w->GetAngularVelocity(), -120000, 1);
    // Stopping at the first fixed wheel: none past it is driven.
    car->_Wheels[0]->SetAngularVelocity(0);
    // Both wheels start from 0, so a second wheel that was still driven would show up at once as
    // -120000.
    car->_Wheels[1]->SetAngularVelocity(0);
    car->_Wheels[0]->SetFreezeRotation(true);
    car->FixedUpdate();
    EXPECT_EQ(car->_Wheels[1]->GetAngularVelocity(), 0);
}

// Launch gives a known roll to the right, so the touch on the left is against the motion and has
// to brake first. Each later change of direction needs the finger lifted and put down again.
TEST(EPCar, TouchingBehindWhileRollingOnBrakesWithASoundAndTouchingAgainReverses) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    InputDriver in(*run.h);
    in.Down(run.BesideCar(300));
    run.h->RunFor(0.2);
    run.Launch(2);
    in.Up(run.BesideCar(300));
    in.Down(run.BesideCar(-300));
    EXPECT_EQ(car->Action, CarAction::Brake);
    EXPECT_EQ(Starts("truck_brake"), 1);
    for (const auto& w : car->_Wheels) EXPECT_TRUE(w->freezeRotation) << "the wheels lock and skid";
    // Sliding the finger while braking changes nothing.
    in.Move(run.BesideCar(200));
    // This slide ends well ahead of the vehicle, where a fresh touch would mean driving forward.
    in.Move(run.BesideCar(300));
    EXPECT_EQ(car->Action, CarAction::Brake);
    // Lifted and touched again while it still slides: it brakes again; once it stands, it reverses.
    in.Up(run.BesideCar(300));
    in.Down(run.BesideCar(-300));
    EXPECT_EQ(car->Action, CarAction::Brake);
    // The next touch reverses only if the vehicle is nearly at rest, so the test waits for that
    // and doesn't count on a fixed braking time.
    ASSERT_TRUE(run.h->RunUntil([&] { return car->_Rigidbody->GetVelocity().x < 0.5f; }, 3)) << "the locked wheels stop it";
    in.Up(run.BesideCar(-300));
    in.Down(run.BesideCar(-300));
    EXPECT_EQ(car->Action, CarAction::Back);
    for (const auto& w : car->_Wheels) EXPECT_FALSE(w->freezeRotation);
    // Reversing ramps up as well, and 3.1 s is enough to reach BackSpeed exactly. The wheels turn
    // before the body follows, hence the 2 s more before its velocity is checked.
    run.h->RunFor(3.1);
    EXPECT_EQ(car->Speed, car->BackSpeed);
    run.h->RunFor(2);
    EXPECT_LT(car->_Rigidbody->GetVelocity().x, -0.5f) << "it drives backwards";
}

// The counterpart of the braking test: with no roll to stop there is no brake phase, and so no
// brake sound.
TEST(EPCar, AStandingVehicleTouchedBehindReversesAtOnce) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    InputDriver in(*run.h);
    in.Down(run.BesideCar(-300));
    EXPECT_EQ(run.Car()->Action, CarAction::Back);
    EXPECT_EQ(Starts("truck_brake"), 0);
}

TEST(EPCar, SlidesShorterThan5PixelsNeverChangeDirection) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    // Straight on the handler: a drag of 4 px across the vehicle's middle, then one of 6 px.
    car->OnFingerDown(run.BesideCar(2));
    ASSERT_EQ(car->Action, CarAction::Forward);
    // The finger is now left of the middle, which would mean reversing, but 4 px is too short a
    // move to count.
    car->OnDragMove(run.BesideCar(-2), {-4, 0});
    EXPECT_EQ(car->Action, CarAction::Forward);
    // Length is measured over both axes: the square root of 9 + 15.21 is about 4.92, still under
    // 5.
    car->OnDragMove(run.BesideCar(-2), {-3, -3.9f});
    EXPECT_EQ(car->Action, CarAction::Forward) << "4.9 px";
    car->OnDragMove(run.BesideCar(-4), {-6, 0});
    EXPECT_EQ(car->Action, CarAction::Back) << "standing: it reverses";
}

TEST(EPCar, LettingGoDropsTheSpeedAtOnceAndTheVehicleRollsOn) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    InputDriver in(*run.h);
    in.Down(run.BesideCar(300));
    run.h->RunFor(2);
    const float v = car->_Rigidbody->GetVelocity().x;
    ASSERT_GT(v, 1);
    in.Up(run.BesideCar(300));
    EXPECT_EQ(car->Speed, 0);
    EXPECT_EQ(car->ControlState, CarControlState::LostControl);
    EXPECT_EQ(car->Action, CarAction::Inertia);
    // A made-up spin that no drive speed would give: Speed is 0 by now, so a FixedUpdate that
    // still drove the wheels would overwrite it with 0.
    car->_Wheels[0]->SetAngularVelocity(-123);
    car->FixedUpdate();
    EXPECT_NEAR(car->_Wheels[0]->GetAngularVelocity(), -123, 0.01f) << "no longer driven";
    run.h->RunFor(0.5);
    EXPECT_GT(car->_Rigidbody->GetVelocity().x, v * 0.8f) << "it rolls on";
}

// The fixture has two wheels of local radius 1, and its body and each wheel weigh 1000, so an
// impulse of 400000 reads as a speed of 400 on all three.
TEST(EPCar, ARocketForTheForkliftOnTwoWheelsOfRadius1Is400000AlongTheBody) {
    // With gravity off and the vehicle at rest, the impulse shows as the speed it gives.
    const auto fixture = test::FixtureVehicle(1, 40, 1000);
    DriveRun run(4, {}, &fixture);
    EPCar* car = run.Car();
    EXPECT_EQ(EPCar::RocketFactor(4), 2);
    Physics2D::SetGravity({0, 0});
    car->_Rigidbody->SetVelocity({0, 0});
    for (const auto& w : car->_Wheels) w->SetVelocity({0, 0});
    // The tilt tells the two directions apart: the body's push follows its own axis, so y / x is
    // tan 30, about 0.577, while the wheels are pushed along world x. The velocities are read
    // before any frame runs, so the joints can't have mixed them yet.
    car->_Rigidbody->SetRotation(30);
    car->RocketBoost();
    // 400000 / 2 x 2 on the body, along its own x axis; the same along world x on each wheel.
    const Vec2 v = car->_Rigidbody->GetVelocity();
    EXPECT_NEAR(v.Length(), 400000.0f / 1000, 0.5f);
    EXPECT_NEAR(v.y / v.x, std::tan(30 * kDeg2Rad), 1e-3f);
    for (const auto& w : car->_Wheels) EXPECT_NEAR(w->GetVelocity().x, 400000.0f / 1000, 0.5f);
}

TEST(EPCar, NoRocketWithoutWheelRadii) {
    test::HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}};
    const auto fixture = test::FixtureVehicle(1, 40, 1000);
    DriveRun run(0, {}, &fixture, cfg);
    EPCar* car = run.Car();
    // The radii are zeroed after the vehicle has started, which takes away what the boost is
    // worked out from. It must then leave the velocity as it was and say so in the log.
    car->WheelRadii.assign(2, 0.0f);
    const Vec2 before = car->_Rigidbody->GetVelocity();
    car->RocketBoost();
    EXPECT_EQ(car->_Rigidbody->GetVelocity().x, before.x);
    EXPECT_TRUE(run.h->LogContains("no rocket boost"));
}

TEST(EPCar, TheHopStandsTheVehicleUprightWheelsAndAllAndLiftsIt) {
    const auto fixture = test::FixtureVehicle(1, 40, 1000);
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    run.h->RunFor(0.5);
    // Onto its roof a little above the road: the wheels, its children, turn along.
    car->_Rigidbody->SetPosition(car->_Rigidbody->GetPosition() + Vec2{0, 0.8f});
    // Turned over, the roof lies 140 level units (about 0.58 world units) below the vehicle's
    // origin, so the lift of 0.8 keeps it clear of the road. The frame after this carries the
    // wheels round before their height is compared.
    car->_Rigidbody->SetRotation(180);
    run.h->RunFrames(1);
    for (const auto& w : car->_Wheels) ASSERT_GT(w->GetPosition().y, car->_Body->GetTransform().GetPosition().y) << "upside down";
    car->Hop();
    run.h->RunFrames(1);
    EXPECT_EQ(car->_Rigidbody->GetRotation(), 0);
    EXPECT_GT(car->_Rigidbody->GetVelocity().y, 2.9f) << "6000 on a body of 1000";
    for (const auto& w : car->_Wheels)
        EXPECT_LT(w->GetPosition().y, car->_Body->GetTransform().GetPosition().y) << "wheels below again";
    // Time to come down again; the 5 degrees leave room for the suspension still moving.
    run.h->RunFor(2);
    EXPECT_NEAR(car->GetTransform().GetRotationDeg(), 0, 5) << "it lands on its wheels";
}

TEST(EPCar, ATapOnTheBodyHops) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    run.h->RunFor(0.5);
    InputDriver in(*run.h);
    const Vec3 body = car->_Body->GetTransform().GetPosition();
    // 0.05 world units are 12 level units, well inside a body that reaches 140 to each side of its
    // centre.
    in.Tap(InputDriver::ScreenOf({body.x + 0.05f, body.y}));
    EXPECT_GT(car->_Rigidbody->GetVelocity().y, 1);
}

TEST(EPCar, AfterArriveNoTouchChangesTheActionAndTheEngineFollowsTheSpeed) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    InputDriver in(*run.h);
    in.Down(run.BesideCar(300));
    run.h->RunFor(2);
    EXPECT_TRUE(App::Audio()->Find("truck_loop")->IsPlaying());
    // Set directly, without a finish in the level, while the finger from above is still down. The
    // touches that follow try both sides, and lifting that first finger must not undo the arrival
    // either.
    car->SetAction(CarAction::Arrive);
    EXPECT_EQ(Starts("truck_off"), 1);
    in.Up(run.BesideCar(300));
    in.Down(run.BesideCar(-300));
    in.Up(run.BesideCar(-300));
    in.Down(run.BesideCar(300));
    EXPECT_EQ(car->Action, CarAction::Arrive);
    // The engine loop isn't cut off by the arrival itself: it goes on while the vehicle rolls and
    // is paused when it has come to rest.
    run.h->RunFor(3);
    EXPECT_LT(car->_Rigidbody->GetVelocity().Length(), 0.5f);
    EXPECT_FALSE(App::Audio()->Find("truck_loop")->IsPlaying()) << "paused once it stands";
}

// The speeds, in world units per second, lie on either side of the limit above which arriving
// brakes hard.
struct ArriveCase {
    float speed;
    bool locksAtOnce;
};

class Arrive : public ::testing::TestWithParam<ArriveCase> {};

TEST_P(Arrive, FastLocksTheWheelsAtOnceSlowRollsToAStopOver1s) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    run.Launch(GetParam().speed);
    car->SetAction(CarAction::Arrive);
    EXPECT_EQ(Starts("truck_brake"), GetParam().locksAtOnce ? 1 : 0);
    EXPECT_EQ(car->_Wheels[0]->freezeRotation, GetParam().locksAtOnce);
    // The two checks bracket the 1 s: a slow vehicle's wheels are still free at 0.9 s and locked
    // at 1.1 s. A fast one's are locked throughout.
    run.h->RunFor(0.9);
    EXPECT_EQ(car->_Wheels[0]->freezeRotation, GetParam().locksAtOnce);
    run.h->RunFor(0.2);
    EXPECT_TRUE(car->_Wheels[0]->freezeRotation && car->_Wheels[1]->freezeRotation);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Arrive, ::testing::Values(ArriveCase{4, true}, ArriveCase{2, false}),
                         [](const auto& i) { return i.param.locksAtOnce ? std::string("Fast") : std::string("Slow"); });

/// Stands in for the leave confirmation: the vehicle asks only whether one is open, by type name.
class StandInConfirm : public Component {
public:
    const char* TypeName() const override { return "ConfirmView"; }
};

TEST(EPCar, WhileTheConfirmationIsOpenTouchesDoNotDrive) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    SceneObject* view = World::Get().CreateObject("ConfirmView");
    view->AddComponentRaw(std::make_unique<StandInConfirm>());
    InputDriver in(*run.h);
    in.Down(run.BesideCar(300));
    EXPECT_EQ(car->Action, CarAction::Inertia);
    EXPECT_EQ(car->ControlState, CarControlState::LostControl);
    // The finger goes up before the view is destroyed, so the touch below is a new one and not a
    // hold that began under the confirmation.
    in.Up(run.BesideCar(300));
    World::Get().DestroyImmediate(view);
    in.Down(run.BesideCar(300));
    EXPECT_EQ(car->Action, CarAction::Forward);
}

TEST(EPCar, SmokeFollowsTheSpeedAndTheFinger) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    ParticleSystem* smoke = car->_Smoke.Get();
    EXPECT_EQ(smoke->GetRenderQueue(), 3090);
    // Thick smoke, rate 20, needs both a finger down and a moderate forward speed. At 1.5 without
    // a finger, at 3, or rolling backwards it drops to 5, and at 0.05 there is none even with the
    // finger down.
    struct Case {
        float vx;
        bool finger;
        float rate, size;
    } cases[] = {{0.05f, true, 0, 0}, {1.5f, true, 20, 0.5f}, {1.5f, false, 5, 0.5f}, {3, true, 5, 0.5f}, {-1, true, 5, 0.5f}};
    InputDriver in(*run.h);
    for (const Case& c : cases) {
        if (c.finger) in.Down({1000, 700}, 1);
        // The velocity is set after the touch, and LateUpdate is called directly, so no physics
        // step can change it before the smoke reads it.
        car->_Rigidbody->SetVelocity({c.vx, 0.4f});
        car->LateUpdate();
        EXPECT_EQ(smoke->emissionRate, c.rate) << c.vx << " " << c.finger;
        EXPECT_EQ(smoke->startSize, c.size);
        if (c.finger) in.Up({1000, 700}, 1);
    }
    // Each puff drifts back and against the vehicle's climb as it ages.
    smoke->Emit(1);
    Particle& p = smoke->GetLiveParticles().back();
    // Makes the puff 0.5 s old. At velocity (2, 1) its drift is then -(2 x 0.3 x 0.5 + 0.3) = -0.6
    // across and -0.5 down.
    p.remainingLifetime = p.startLifetime - 0.5f;
    car->_Rigidbody->SetVelocity({2, 1});
    car->LateUpdate();
    EXPECT_NEAR(p.velocity.x, -(2 * 0.3f * 0.5f + 0.3f), 1e-4f);
    EXPECT_NEAR(p.velocity.y, -(1 * 0.5f), 1e-4f);
}

TEST(EPCar, BrakingPutsTheBodyAnimationsAtRest) {
    const auto fixture = test::FixtureVehicle();
    DriveRun run(0, {}, &fixture);
    EPCar* car = run.Car();
    Animator* drum = car->_BAnims[0].Get();
    EXPECT_EQ(drum->CurrentState(), "Run");
    InputDriver in(*run.h);
    in.Down(run.BesideCar(300));
    run.h->RunFor(0.2);
    run.Launch(2);
    in.Up(run.BesideCar(300));
    in.Down(run.BesideCar(-300));
    EXPECT_EQ(drum->CurrentState(), "Idle");
    // The finger is still down behind the vehicle, so the animations start again by themselves
    // after about a second, without a new touch.
    run.h->RunFor(1.1);
    EXPECT_EQ(drum->CurrentState(), "Run") << "the motion comes back";
}

}  // namespace
}  // namespace wr
