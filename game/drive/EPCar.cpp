/*
 * Turns finger gestures into wheel rotation, sound and smoke for the driven vehicle. Gesture
 * handlers set ControlState and call SetAction, which starts a tween on Speed or freezes the
 * wheels; FixedUpdate then writes Speed to the wheels while a finger has control. Start must run
 * before driving or a rocket boost, since both need the wheel radii it reads. Hops, speed boards
 * and rockets bypass Speed and push the body and wheels directly.
 */
#include "game/drive/EPCar.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UIEventListener.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/util/MgrTool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace wr {

WR_REGISTER_COMPONENT(EPCar) {
    t.Field("_Wheels", &EPCar::_Wheels)
        .Field("_GCenter", &EPCar::_GCenter)
        .Field("_Body", &EPCar::_Body)
        .Field("ForwardSpeed", &EPCar::ForwardSpeed)
        .Field("BackSpeed", &EPCar::BackSpeed)
        .Field("_Smoke", &EPCar::_Smoke)
        .Field("_BAnims", &EPCar::_BAnims)
        .Message("Hop", &EPCar::Hop)
        .Message("LockWheels", &EPCar::LockWheels);
}

namespace {
/// The centre-of-mass marker's local units per world unit.
constexpr float kCenterScale = 0.004166667f;
constexpr float kHopBody = 6000, kHopWheel = 2000;
constexpr Vec2 kHopDirection{0.1f, 1};
constexpr float kBoardForce = 80000;
constexpr float kRocketImpulse = 400000;
constexpr float kBrakeSoundSec = 0.7f;
constexpr float kArriveFastSpeed = 3;

// Without game data the index is -1, which falls to the default of both vehicle tables.
int CurrentCar() {
    const MgrData* data = App::Data();
    return data ? data->CurrentCar : -1;
}
}  // namespace

EPCar::EPCar() { wantsUpdate = false; }

// Forward targets are negative, so a positive change slows the vehicle: from -60000, index 1 ends
// at -40000 and index 3 at -80000.
float EPCar::ForwardSpeedChange(int vehicleIndex) {
    switch (vehicleIndex) {
        case 1:   // dumpers
        case 2:   // road_vehicles
        case 4:   // forklift
        case 15:  // bulldozer
        case 16:  // mixer_truck
            return 20000;
        case 3:  // sprts_car
        case 5:  // f1car
        case 8:  // Motorcycle
            return -20000;
        default:
            return 0;
    }
}

float EPCar::RocketFactor(int vehicleIndex) {
    switch (vehicleIndex) {
        case 1:
            return 1.2f;  // dumpers
        case 4:
            return 2.0f;  // forklift
        case 5:
            return 0.6f;  // f1car
        case 14:
            return 1.2f;  // fire_truck
        case 15:
            return 1.2f;  // bulldozer
        case 17:
            return 1.5f;  // policecar
        default:
            return 1.0f;
    }
}

void EPCar::Awake() {
    _Rigidbody = GetComponent<Rigidbody2D>();
    if (!_Rigidbody) Log::Error("{}: the driven vehicle has no rigid body", GetGameObject()->Path());
}

void EPCar::Start() {
    // Sized to match _Wheels, so the same index serves both lists. A wheel without a circle
    // collider keeps radius 0, which FixedUpdate takes as not drivable.
    WheelRadii.assign(_Wheels.size(), 0.0f);
    for (size_t i = 0; i < _Wheels.size(); ++i) {
        const Rigidbody2D* wheel = _Wheels[i].Get();
        const CircleCollider2D* circle = wheel ? wheel->GetComponent<CircleCollider2D>() : nullptr;
        if (circle)
            WheelRadii[i] = circle->radius;
        else
            Log::Error("{}: wheel {} has no circle collider", GetGameObject()->Path(), i);
    }
    if (_Wheels.empty()) Log::Error("{}: the driven vehicle has no wheels", GetGameObject()->Path());
    if (_Rigidbody) {
        if (_GCenter) {
            const Vec3 c = _GCenter->GetTransform().GetLocalPosition();
            _Rigidbody->SetCenterOfMass({c.x * kCenterScale, c.y * kCenterScale});
        }
        _Rigidbody->SetCollisionDetection(CollisionDetectionMode2D::Continuous);
    }
    // Added to the field itself, so the adjustment must be made just once per vehicle.
    ForwardSpeed += ForwardSpeedChange(CurrentCar());
    if (ParticleSystem* smoke = _Smoke.Get()) {
        // An own copy: the smoke draws after everything else of the level.
        auto m = smoke->material ? std::make_shared<Material>(*smoke->material.Get()) : std::make_shared<Material>();
        m->renderQueue = 3090;
        smoke->material.material = std::move(m);
    }
    auto hop = [this](SceneObject*) { Hop(); };
    if (_Body)
        UIEventListener::Get(_Body.Get()).onClick = hop;
    else
        Log::Error("{}: the driven vehicle has no _Body", GetGameObject()->Path());
    for (const Ref<Rigidbody2D>& w : _Wheels)
        if (w) UIEventListener::Get(w->GetGameObject()).onClick = hop;
}

// The listener ids are kept so that OnDisable can remove exactly these three; a disabled vehicle
// then ignores fingers.
void EPCar::OnEnable() {
    m_down = Gestures::OnFingerDown(this, [this](const FingerDownEvent& e) { OnFingerDown(e.position); });
    m_up = Gestures::OnFingerUp(this, [this](const FingerUpEvent&) { OnFingerUp(); });
    m_drag = Gestures::OnDragMove(this, [this](const DragEvent& e) { OnDragMove(e.position, e.delta); });
}

void EPCar::OnDisable() {
    Gestures::Remove(m_down);
    Gestures::Remove(m_up);
    Gestures::Remove(m_drag);
    m_down = m_up = m_drag = 0;
}

// A time of 0 or less sets the value at once, without a tween. Otherwise the tween belongs to the
// vehicle's object, which is how SetAction can stop it.
void EPCar::SpeedTween(float from, float to, float timeSec) {
    if (timeSec <= 0) {
        ChangeSpeed(to);
        return;
    }
    Tweens::Value(GetGameObject(), from, to, timeSec, [this](float v) { ChangeSpeed(v); });
}

void EPCar::SetWheelsFixed(bool fixed) {
    for (const Ref<Rigidbody2D>& w : _Wheels)
        if (w) w->SetFreezeRotation(fixed);
}

void EPCar::PlayBrake() {
    MgrAudio* audio = App::Audio();
    if (!audio) return;
    if (AudioSource* src = audio->PlayMult("truck_brake", 1, 1, false))
        World::Get().Destroy(src->GetGameObject(), kBrakeSoundSec);
    audio->ReleaseAfter("truck_brake", kBrakeSoundSec);
}

void EPCar::PlayIdleAnims() {
    for (const Ref<Animator>& a : _BAnims)
        if (a) a->Play("Idle");
}

void EPCar::SetAction(CarAction action) {
    // Repeating the current action does nothing, so a held or dragged finger does not restart the
    // ramp. Nothing leads out of Arrive.
    if (action == Action || Action == CarAction::Arrive) return;
    // The old ramp has to stop first, or two tweens would write Speed in turn.
    Tweens::Kill(GetGameObject());
    const Vec2 v = _Rigidbody ? _Rigidbody->GetVelocity() : Vec2{};
    switch (action) {
        case CarAction::Forward:
            SetWheelsFixed(false);
            SpeedTween(Speed, ForwardSpeed, kRampSec);
            break;
        case CarAction::Back:
            SetWheelsFixed(false);
            // Rolling forward at 2 units/s, a touch behind brakes; at 0.3 it reverses. The nested
            // call stores Brake itself, so this one must return before the last line overwrites it
            // with Back. Once the action is Brake this test fails, so a new touch behind the
            // vehicle reverses it at any speed.
            if ((Action == CarAction::Forward || Action == CarAction::Inertia) && v.x > kBrakeAboveSpeed) {
                SetAction(CarAction::Brake);
                return;
            }
            SpeedTween(Speed, BackSpeed, kRampSec);
            break;
        case CarAction::Brake:
            PlayBrake();
            PlayIdleAnims();
            // Speed keeps its value here, but FixedUpdate does not drive frozen wheels. They stay
            // frozen until Forward or Back frees them; Inertia does not.
            SetWheelsFixed(true);
            break;
        case CarAction::Jump:
            break;
        case CarAction::Inertia:
            // Only the drive value drops to 0. OnFingerUp has already given up control, so
            // FixedUpdate no longer writes it and unfrozen wheels keep rolling.
            SpeedTween(Speed, 0, 0);
            break;
        case CarAction::Arrive:
            if (MgrAudio* audio = App::Audio()) audio->Play("truck_off", false, 1, 1);
            // Above 3 units/s the wheels lock at once, with the brake sound. Below that, Speed
            // runs down over 1 s and the wheels lock afterwards.
            if (v.Length() > kArriveFastSpeed) {
                if (MgrAudio* audio = App::Audio())
                    if (AudioSource* src = audio->PlayMult("truck_brake", 1, 1, false))
                        World::Get().Destroy(src->GetGameObject(), kBrakeSoundSec);
                PlayIdleAnims();
                SetWheelsFixed(true);
            } else {
                SpeedTween(Speed, 0, 1);
                // The delayed call runs a second later, when the vehicle may be gone, so it holds
                // a Ref and tests it instead of using a bare this.
                Ref<EPCar> self(this);
                if (MgrTool* tool = App::Tool())
                    tool->DelayInvoke(1, [self] {
                        if (self) self->LockWheels();
                    });
            }
            break;
    }
    // Stored last, because the cases above still need the previous action.
    Action = action;
}

// Searches the scene depth first. An inactive object is skipped with its whole subtree, so a
// hidden dialog does not count as open.
bool EPCar::ConfirmViewOpen() {
    // By name: the leave confirmation lives with the back key, which this vehicle does not need.
    static std::vector<SceneObject*> stack;  // kept: asked on every touch of the level
    for (SceneObject* root : World::Get().AllRoots()) {
        stack.assign(1, root);
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->IsActiveInHierarchy()) continue;
            if (o->GetComponentByName("ConfirmView")) return true;
            for (Transform* c : o->GetTransform().GetChildren()) stack.push_back(c->GetGameObject());
        }
    }
    return false;
}

void EPCar::OnFingerDown(Vec2 screenPos) {
    if (ConfirmViewOpen()) return;
    const Camera* cam = Camera::GetMain();
    if (!cam) return;
    const float x = cam->ScreenToWorldPoint({screenPos.x, screenPos.y, 0}).x;
    if (ControlState != CarControlState::PlayerControl) ControlState = CarControlState::PlayerControl;
    // Both positions are world x, so the choice of direction follows the vehicle as the camera
    // moves. A touch exactly on its x takes control but leaves the action alone.
    const float own = GetTransform().GetPosition().x;
    if (x < own)
        SetAction(CarAction::Back);
    else if (x > own)
        SetAction(CarAction::Forward);
}

void EPCar::OnDragMove(Vec2 screenPos, Vec2 deltaPixels) {
    // A longer drag is handled like a new touch, so sliding across the vehicle changes direction.
    // While braking, drags are ignored, and the brake holds until the finger lifts or touches
    // anew.
    if (deltaPixels.Length() < kMinDragPixels || Action == CarAction::Brake) return;
    OnFingerDown(screenPos);
}

void EPCar::OnFingerUp() {
    if (ControlState == CarControlState::LostControl) return;
    ControlState = CarControlState::LostControl;
    SetAction(CarAction::Inertia);
}

void EPCar::FixedUpdate() {
    if (ControlState == CarControlState::PlayerControl) {
        for (size_t i = 0; i < _Wheels.size(); ++i) {
            Rigidbody2D* wheel = _Wheels[i].Get();
            if (!wheel) continue;
            // SetWheelsFixed treats the wheels as a group, so one frozen wheel ends the loop for
            // the rest.
            if (wheel->freezeRotation) break;
            const float r = i < WheelRadii.size() ? WheelRadii[i] : 0;
            if (r <= 0) {
                // This runs every physics step, so the flag limits the message to one per vehicle.
                if (!m_warnedRadius) Log::Error("{}: wheel {} has no radius and is not driven", GetGameObject()->Path(), i);
                m_warnedRadius = true;
                continue;
            }
            // A smaller wheel turns faster for the same Speed: -60000 gives -1200 degrees per
            // second at radius 50 and -2400 at radius 25.
            wheel->SetAngularVelocity(Speed / r);
        }
    }
    MgrAudio* audio = App::Audio();
    if (!audio || !_Rigidbody) return;
    // The engine loop follows the body's real motion, not Speed, so it also sounds while the
    // vehicle coasts.
    if (_Rigidbody->GetVelocity().Length() > 0.5f)
        audio->Play("truck_loop", true, 1, 1);
    else
        audio->Pause("truck_loop");
}

void EPCar::LateUpdate() { UpdateSmoke(); }

bool EPCar::FingerOnScreen() {
    // A finger lifted this frame is still listed, as ended.
    for (const Touch& t : Input::GetTouches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    return false;
}

void EPCar::UpdateSmoke() {
    ParticleSystem* smoke = _Smoke.Get();
    if (!smoke || !_Rigidbody) return;
    // The quarter turn about the vertical axis points the emission backwards; in the picture
    // plane that is a turn of the up axis onto world -x.
    smoke->GetTransform().SetRotationDeg(90);
    const Vec2 v = _Rigidbody->GetVelocity();
    // Nearly standing still gives no smoke, pulling away slowly forward with a finger down gives
    // 20 particles per second, and other motion, reversing included, gives 5.
    if (std::fabs(v.x) < 0.1f) {
        smoke->emissionRate = 0;
        smoke->startSize = 0;
    } else if (v.x > 0.1f && v.x < 2.5f && FingerOnScreen()) {
        smoke->emissionRate = 20;
        smoke->startSize = 0.5f;
    } else {
        smoke->emissionRate = 5;
        smoke->startSize = 0.5f;
    }
    // (own x, -(vy age), vx 0.3 age + 0.3) in the smoke's axes: after the turn its x axis points
    // into the screen and its z axis to world -x, so the picture shows (-(vx 0.3 age + 0.3), -(vy age)).
    for (Particle& p : smoke->GetLiveParticles()) {
        // Velocities are recomputed each frame from the particle's age and the vehicle's present
        // velocity. At velocity (2, 1), a particle aged 0.5 s gets (-0.6, -0.5).
        const float age = p.startLifetime - p.remainingLifetime;
        p.velocity = {-(v.x * 0.3f * age + 0.3f), -(v.y * age)};
    }
}

void EPCar::Hop() {
    if (!_Rigidbody) return;
    // The wheels are children of the body: turned upright, it takes them along. Turned about its
    // middle on a slope, the vehicle would swing its uphill wheel down into the ground and
    // through it, where the ground then holds it from below: it is lifted so no wheel goes lower.
    std::vector<float> wheelY;
    // Heights must be taken before the body is turned. An empty slot stores 0 to keep the indices
    // in step with _Wheels.
    for (const Ref<Rigidbody2D>& w : _Wheels) wheelY.push_back(w ? w->GetTransform().GetPosition().y : 0);
    _Rigidbody->SetRotation(0);
    float sank = 0;
    // Finds the largest drop of any wheel: one going from 2.0 to 1.7 lifts the whole vehicle by
    // 0.3, while wheels that rose count as 0.
    for (size_t i = 0; i < _Wheels.size(); ++i)
        if (_Wheels[i]) sank = std::max(sank, wheelY[i] - _Wheels[i]->GetTransform().GetPosition().y);
    if (sank > 0) _Rigidbody->SetPosition(_Rigidbody->GetPosition() + Vec2{0, sank});
    // With the rotation just set to 0, the body's own axes match the world's, so body and wheels
    // are pushed the same way.
    _Rigidbody->AddRelativeForce(kHopDirection * kHopBody, ForceMode2D::Impulse);
    for (const Ref<Rigidbody2D>& w : _Wheels)
        if (w) w->AddForce(kHopDirection * kHopWheel, ForceMode2D::Impulse);
}

void EPCar::SpeedBoardPush() {
    // A force acts for one physics step, unlike the impulses of Hop and RocketBoost, so a lasting
    // push needs a call in each step.
    if (_Rigidbody) _Rigidbody->AddRelativeForce({kBoardForce, 0}, ForceMode2D::Force);
    for (const Ref<Rigidbody2D>& w : _Wheels)
        if (w) w->AddForce({kBoardForce, 0}, ForceMode2D::Force);
}

void EPCar::RocketBoost() {
    float sum = 0;
    for (float r : WheelRadii) sum += r;
    // The sum is the divisor below, so a vehicle without any radius gets no boost.
    if (_Wheels.empty() || sum <= 0) {
        Log::Error("{}: no rocket boost without wheel radii (sum {})", GetGameObject()->Path(), sum);
        return;
    }
    // Two wheels of radius 50 give 400000 / 100 = 4000, and the forklift's factor makes it 8000.
    // The body and each wheel receive the full amount; it is not shared out.
    const float a = kRocketImpulse / sum * RocketFactor(CurrentCar());
    if (_Rigidbody) _Rigidbody->AddRelativeForce({a, 0}, ForceMode2D::Impulse);
    for (const Ref<Rigidbody2D>& w : _Wheels)
        if (w) w->AddForce({a, 0}, ForceMode2D::Impulse);
}

// Forward or Back releases the wheels again, but after Arrive SetAction refuses both, so this lock
// is then final.
void EPCar::LockWheels() { SetWheelsFixed(true); }

}  // namespace wr
