#pragma once
// The driven vehicle of a level: a rigid body whose wheels are rigid bodies of their own on
// suspension joints. One finger drives it: held right of the vehicle it drives forward, held left
// it brakes (while it still rolls forward) and then reverses, lifted it lets the wheels roll free;
// a tap on the body or a wheel makes it hop. Driving sets each wheel's angular velocity from a
// speed value that ramps towards a target over 3 s; the physics turns that into motion.
//
// Units: Speed is degrees per second times the wheel radius, radii are the circle colliders'
// own (local) radii, forces and impulses are Box2D's (see docs/physics.md for the masses).

#include "engine/anim/Animator.h"
#include "engine/gesture/Gestures.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tweens.h"
#include "game/drive/DriveTypes.h"

#include <vector>

namespace wr {

class EPCar : public Component {
    WR_COMPONENT(EPCar, Component)
public:
    EPCar();

    /// The wheels, in drive order.
    std::vector<Ref<Rigidbody2D>> _Wheels;
    /// Marks the centre of mass by its local position.
    Ref<SceneObject> _GCenter;
    /// The body: tapping it makes the vehicle hop.
    Ref<SceneObject> _Body;
    /// Per wheel, the radius of its circle collider (local units), read at Start.
    std::vector<float> WheelRadii;
    /// The body's own rigid body, found when the vehicle is created.
    Ref<Rigidbody2D> _Rigidbody;
    /// Drive target forward (negative: the wheels turn clockwise, to the right); tuned per vehicle at Start.
    float ForwardSpeed = -60000;
    float BackSpeed = 30000;
    /// The current drive value; only ChangeSpeed sets it.
    float Speed = 0;
    CarControlState ControlState = CarControlState::LostControl;
    CarAction Action = CarAction::Inertia;
    Ref<ParticleSystem> _Smoke;
    /// Body animations; they go to their "Idle" state when the vehicle brakes.
    std::vector<Ref<Animator>> _BAnims;

    /// Seconds of the speed ramps towards the forward and backward targets.
    static constexpr float kRampSec = 3;
    /// Above this forward speed (units/s) a touch behind the vehicle brakes instead of reversing.
    static constexpr float kBrakeAboveSpeed = 0.5f;
    /// Drag moves shorter than this (pixels) never change direction.
    static constexpr float kMinDragPixels = 5;

    /// How a vehicle index changes the default forward target (+20000 heavy, -20000 fast, else 0).
    static float ForwardSpeedChange(int vehicleIndex);
    /// The rocket factor of a vehicle index (1 unless the table says otherwise).
    static float RocketFactor(int vehicleIndex);

    void ChangeSpeed(float value) { Speed = value; }
    void SetAction(CarAction action);
    CarAction GetAction() const { return Action; }
    /// One physics step's push of a speed board: forces along the body's x and along world x.
    void SpeedBoardPush();
    /// The impulse of a rocket pickup: 400000 / (sum of the wheel radii) times the vehicle's factor.
    void RocketBoost();
    /// Upright, then up and a little forward.
    void Hop();
    /// Fixes the rotation of every wheel.
    void LockWheels();

    // Finger handlers (screen pixels, origin at the bottom left).
    void OnFingerDown(Vec2 screenPos);
    void OnFingerUp();
    void OnDragMove(Vec2 screenPos, Vec2 deltaPixels);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    /// The world rotation of the smoke's quarter turn about the vertical axis, as a quaternion
    /// (x, y, z, w): its emission axis then points backwards, to world -x.
    static constexpr float kSmokeRotation[4] = {0, -0.7071068f, 0, 0.7071068f};

private:
    void SpeedTween(float from, float to, float timeSec);
    void SetWheelsFixed(bool fixed);
    void PlayBrake();
    void PlayIdleAnims();
    void UpdateSmoke();
    static bool ConfirmViewOpen();
    static bool FingerOnScreen();

    GestureListenerId m_down = 0, m_up = 0, m_drag = 0;
    bool m_warnedRadius = false;
};

}  // namespace wr
