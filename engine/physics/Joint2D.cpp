/*
 * Turns the settings of joint components into Box2D joints and keeps those joints in step with
 * later edits. Enabling a component hands it to PhysicsSystem, and Create then fills a Box2D
 * definition from world-space anchors brought into each body's own frame. Create relies on m_rbA
 * and m_rbB being set beforehand, because the frame helpers read them. The wheel and the hinge
 * also keep m_applied copies of what Box2D last received, and Apply compares against these to push
 * only the differences. Angles are degrees in the components and radians in Box2D, so each
 * crossing between the two converts.
 */
#include "engine/physics/Joint2D.h"

#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace wr {

using detail::B2;

namespace {

/// Reads the named numbers of an object into floats; unknown keys are errors.
bool ReadFloats(const nlohmann::json& j, std::initializer_list<std::pair<const char*, float*>> fields, std::string& err) {
    // Works in two passes: the first checks every key and value, the second writes. An error
    // therefore leaves all the targets untouched, even when the bad key comes after good ones.
    if (!j.is_object()) {
        err = "expected an object, got " + detail::JsonTypeName(j);
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        float* slot = nullptr;
        for (auto& [name, ptr] : fields)
            if (it.key() == name) slot = ptr;
        if (!slot) {
            err = "unknown key \"" + it.key() + "\"";
            return false;
        }
        if (!it->is_number()) {
            err = it.key() + ": expected a number, got " + detail::JsonTypeName(*it);
            return false;
        }
    }
    // A key that is absent leaves its float alone, so the caller's present value acts as the
    // default.
    for (auto& [name, ptr] : fields)
        if (j.contains(name)) *ptr = j[name].get<float>();
    return true;
}
}  // namespace

bool JointMotor2D::FromJson(const nlohmann::json& j, JointMotor2D& v, LoadContext&, std::string& err) {
    // Starts from the current value, so a partial object changes only what it names:
    // {"motorSpeed": 90} read into a fresh motor keeps the torque at 10000.
    JointMotor2D t = v;
    if (!ReadFloats(j, {{"motorSpeed", &t.motorSpeed}, {"maxMotorTorque", &t.maxMotorTorque}}, err)) return false;
    v = t;
    return true;
}

bool JointSuspension2D::FromJson(const nlohmann::json& j, JointSuspension2D& v, LoadContext&, std::string& err) {
    JointSuspension2D t = v;
    if (!ReadFloats(j, {{"dampingRatio", &t.dampingRatio}, {"frequency", &t.frequency}, {"angle", &t.angle}}, err)) return false;
    v = t;
    return true;
}

bool JointAngleLimits2D::FromJson(const nlohmann::json& j, JointAngleLimits2D& v, LoadContext&, std::string& err) {
    JointAngleLimits2D t = v;
    // The order of min and max is not checked here; the hinge sorts the two whenever it passes
    // them to Box2D.
    if (!ReadFloats(j, {{"min", &t.min}, {"max", &t.max}}, err)) return false;
    v = t;
    return true;
}

// ---------------------------------------------------------------------------------------------

Joint2D::~Joint2D() = default;

Rigidbody2D* Joint2D::GetAttachedRigidbody() const {
    return GetGameObject() ? GetGameObject()->GetComponent<Rigidbody2D>() : nullptr;
}

void Joint2D::OnEnable() {
    // A missing body only causes a warning. The joint is registered either way, so a Rigidbody2D
    // may be added after it.
    if (!GetGameObject()->GetComponent<Rigidbody2D>())
        Log::Warning("{} on {}: no Rigidbody2D on the object; the joint waits for one", TypeName(), GetGameObject()->Path());
    PhysicsSystem::Instance().AddJoint(this);
}

void Joint2D::OnDisable() { PhysicsSystem::Instance().RemoveJoint(this); }

namespace {
// Undoes the body's pose: takes away its position (points only), then turns by the opposite angle.
// For a body at (2,0) turned 90 degrees, the world point (2,3) gives d = (0,3) and the result
// (3,0). Scale is left out, since a Box2D body has only a position and an angle.
Vec2 ToFrame(const Rigidbody2D* rb, Vec2 world, bool isPoint) {
    if (!rb) return world;  // the world's ground body sits at the origin, unturned
    const Transform& t = rb->GetTransform();
    const float r = -t.GetRotationDeg() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    const Vec2 d = isPoint ? world - t.GetPosition().GetXY() : world;
    return {c * d.x - s * d.y, s * d.x + c * d.y};
}
}  // namespace

Vec2 Joint2D::LocalPointA(Vec2 w) const { return ToFrame(m_rbA, w, true); }
Vec2 Joint2D::LocalPointB(Vec2 w) const { return ToFrame(m_rbB, w, true); }
// A direction has no place, so only the rotation is undone; subtracting the position would bend
// the axis.
Vec2 Joint2D::LocalVectorA(Vec2 w) const { return ToFrame(m_rbA, w, false); }
float Joint2D::AngleA() const { return m_rbA ? m_rbA->GetTransform().GetRotationDeg() * kDeg2Rad : 0.0f; }
float Joint2D::AngleB() const { return m_rbB ? m_rbB->GetTransform().GetRotationDeg() * kDeg2Rad : 0.0f; }

Vec2 AnchoredJoint2D::WorldAnchorA() const { return GetTransform().TransformPoint(anchor); }

// Picks one of three sources: this object's own anchor when auto-configured, a local point of the
// connected body, or connectedAnchor taken directly as a world point. The automatic case ignores
// the stored connectedAnchor, so a joint that is made again follows the current anchor.
Vec2 AnchoredJoint2D::WorldAnchorB() const {
    if (autoConfigureConnectedAnchor) return WorldAnchorA();
    if (Rigidbody2D* b = connectedBody.Get()) return b->GetTransform().TransformPoint(connectedAnchor);
    return connectedAnchor;
}

// ---------------------------------------------------------------------------------------------
// Wheel.

namespace {
// Converts hertz and damping ratio into Box2D's stiffness and damping, which depend on the masses
// of both bodies. With two bodies of mass 1 the effective mass is 0.5, so 2 Hz at ratio 0.7 gives
// a stiffness of about 79 and a damping of about 8.8. A frequency of 0 or less leaves both at
// zero.
void SuspensionSpring(const JointSuspension2D& s, b2Body* a, b2Body* b, float& stiffness, float& damping) {
    stiffness = damping = 0;
    if (s.frequency > 0) b2LinearStiffness(stiffness, damping, s.frequency, std::max(0.0f, s.dampingRatio), a, b);
}
}  // namespace

// Body A carries the axle and the suspension axis; body B is the wheel. The world anchors are read
// once, before connectedAnchor is written further down.
b2Joint* WheelJoint2D::Create(b2Body* a, b2Body* b) {
    const Vec2 wa = WorldAnchorA();
    const Vec2 wb = WorldAnchorB();
    // The suspension direction is given in this object's axes.
    const Vec2 axis =
        GetTransform().TransformDirection({std::cos(suspension.angle * kDeg2Rad), std::sin(suspension.angle * kDeg2Rad)});
    b2WheelJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = B2(LocalPointA(wa));
    d.localAnchorB = B2(LocalPointB(wb));
    // Box2D uses the axis as it is given, so it is brought to unit length first. The default angle
    // of 90 gives (0,1), this object's up.
    d.localAxisA = B2(LocalVectorA(axis).Normalized());
    d.collideConnected = enableCollision;
    d.enableMotor = useMotor;
    d.motorSpeed = motor.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = std::max(0.0f, motor.maxMotorTorque);
    SuspensionSpring(suspension, a, b, d.stiffness, d.damping);
    // Without a spring the axle does not slide at all.
    d.enableLimit = !(suspension.frequency > 0);
    // Equal limits of zero pin the slide completely when the limit is on; with a spring the limit
    // is off and these values have no effect.
    d.lowerTranslation = d.upperTranslation = 0;
    // Stores the computed point in the component so that the field shows the anchor in use.
    // Without a connected body the field keeps its value.
    if (autoConfigureConnectedAnchor && connectedBody) connectedAnchor = connectedBody->GetTransform().InverseTransformPoint(wb);
    // From here on these copies stand for what Box2D holds, so the first Apply finds nothing to
    // push. The masses belong to them because the spring was computed from them.
    m_appliedSuspension = suspension;
    m_appliedUseMotor = useMotor;
    m_appliedMotor = motor;
    m_appliedMassA = a->GetMass();
    m_appliedMassB = b->GetMass();
    return PhysicsSystem::Instance().GetWorld().CreateJoint(&d);
}

// Needs an existing joint, as m_joint is used unchecked; SetMotorSpeed tests it before calling.
void WheelJoint2D::Apply() {
    auto* j = static_cast<b2WheelJoint*>(m_joint);
    const bool suspensionChanged = !(m_appliedSuspension == suspension);
    // Box2D's setters for stiffness and damping do not wake the bodies, unlike its motor setters,
    // so a sleeping vehicle would otherwise keep its old ride height.
    if (suspensionChanged) {
        // A new spring must be felt by bodies at rest too.
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
    // The spring is also recomputed when a mass changes, so that the frequency in hertz stays what
    // was asked for. If both masses go from 1 to 2, the stiffness has to double as well, from
    // about 79 to about 158.
    if (suspensionChanged || m_appliedMassA != j->GetBodyA()->GetMass() || m_appliedMassB != j->GetBodyB()->GetMass()) {
        float k, c;
        SuspensionSpring(suspension, j->GetBodyA(), j->GetBodyB(), k, c);
        j->SetStiffness(k);
        j->SetDamping(c);
        j->EnableLimit(!(suspension.frequency > 0));
        m_appliedSuspension = suspension;
        m_appliedMassA = j->GetBodyA()->GetMass();
        m_appliedMassB = j->GetBodyB()->GetMass();
    }
    if (m_appliedUseMotor != useMotor) {
        j->EnableMotor(useMotor);
        m_appliedUseMotor = useMotor;
    }
    if (!(m_appliedMotor == motor)) {
        j->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
        j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
        m_appliedMotor = motor;
    }
}

float WheelJoint2D::GetJointSpeed() const {
    return m_joint ? static_cast<b2WheelJoint*>(m_joint)->GetJointAngularSpeed() * kRad2Deg : 0.0f;
}

float WheelJoint2D::GetJointTranslation() const {
    return m_joint ? static_cast<b2WheelJoint*>(m_joint)->GetJointTranslation() : 0.0f;
}

// Goes through Apply so the new speed reaches Box2D at once, along with any other edits still
// waiting. Without a joint the value is just stored, and Create picks it up.
void WheelJoint2D::SetMotorSpeed(float degPerSec) {
    motor.motorSpeed = degPerSec;
    if (m_joint) Apply();
}

// ---------------------------------------------------------------------------------------------
// Hinge.

b2Joint* HingeJoint2D::Create(b2Body* a, b2Body* b) {
    // Box2D turns its body B against body A: this object's body goes second, so that angles,
    // limits and the motor are this body's turn against the connected one.
    b2RevoluteJointDef d;
    d.bodyA = b;
    d.bodyB = a;
    // The helpers' A and B mean this object and the connected one, whereas the definition's A and
    // B are swapped here. Each anchor must therefore cross over to the frame of the body it is
    // paired with.
    d.localAnchorA = B2(LocalPointB(WorldAnchorB()));
    d.localAnchorB = B2(LocalPointA(WorldAnchorA()));
    // Makes the present pose the zero angle. With this body at 30 degrees and the other at 10, the
    // reference is 20 degrees, so the joint starts at 0 and the limits count from there.
    d.referenceAngle = AngleA() - AngleB();
    d.collideConnected = enableCollision;
    d.enableLimit = useLimits;
    // Box2D requires lower <= upper, so reversed limits such as min 30 and max -30 are read as -30
    // to 30.
    d.lowerAngle = std::min(limits.min, limits.max) * kDeg2Rad;
    d.upperAngle = std::max(limits.min, limits.max) * kDeg2Rad;
    d.enableMotor = useMotor;
    d.motorSpeed = motor.motorSpeed * kDeg2Rad;
    d.maxMotorTorque = std::max(0.0f, motor.maxMotorTorque);
    if (autoConfigureConnectedAnchor && connectedBody)
        connectedAnchor = connectedBody->GetTransform().InverseTransformPoint(WorldAnchorA());
    m_appliedUseLimits = useLimits;
    m_appliedLimits = limits;
    m_appliedUseMotor = useMotor;
    m_appliedMotor = motor;
    return PhysicsSystem::Instance().GetWorld().CreateJoint(&d);
}

void HingeJoint2D::Apply() {
    auto* j = static_cast<b2RevoluteJoint*>(m_joint);
    // The switch and the range are pushed together, so a range edited while limits are off is
    // already in place when they are turned on.
    if (m_appliedUseLimits != useLimits || !(m_appliedLimits == limits)) {
        j->EnableLimit(useLimits);
        j->SetLimits(std::min(limits.min, limits.max) * kDeg2Rad, std::max(limits.min, limits.max) * kDeg2Rad);
        m_appliedUseLimits = useLimits;
        m_appliedLimits = limits;
    }
    if (m_appliedUseMotor != useMotor) {
        j->EnableMotor(useMotor);
        m_appliedUseMotor = useMotor;
    }
    if (!(m_appliedMotor == motor)) {
        j->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
        j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
        m_appliedMotor = motor;
    }
}

// Zero at the pose in which the joint was made, and also zero while there is no joint; InWorld
// tells the two apart.
float HingeJoint2D::GetJointAngle() const {
    return m_joint ? static_cast<b2RevoluteJoint*>(m_joint)->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::GetJointSpeed() const {
    return m_joint ? static_cast<b2RevoluteJoint*>(m_joint)->GetJointSpeed() * kRad2Deg : 0.0f;
}

void HingeJoint2D::SetMotorSpeed(float degPerSec) {
    motor.motorSpeed = degPerSec;
    if (m_joint) Apply();
}

// ---------------------------------------------------------------------------------------------
// Fixed and distance.

b2Joint* FixedJoint2D::Create(b2Body* a, b2Body* b) {
    b2WeldJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = B2(LocalPointA(WorldAnchorA()));
    // Both local anchors come from the same world point, so the weld starts without any offset to
    // pull shut.
    d.localAnchorB = B2(LocalPointB(WorldAnchorA()));
    // Box2D holds B's angle minus A's at this value: with A at 10 degrees and B at 55, B stays
    // turned by 45.
    d.referenceAngle = AngleB() - AngleA();
    d.collideConnected = enableCollision;
    // At a frequency of 0 the definition keeps its zero stiffness, which Box2D treats as a rigid
    // weld. This class has no Apply of its own, so later edits count only when the joint is made
    // again.
    if (frequency > 0) b2AngularStiffness(d.stiffness, d.damping, frequency, std::max(0.0f, dampingRatio), a, b);
    return PhysicsSystem::Instance().GetWorld().CreateJoint(&d);
}

b2Joint* DistanceJoint2D::Create(b2Body* a, b2Body* b) {
    const Vec2 wa = WorldAnchorA();
    // Auto-configured, the far end is the connected body's origin (or the anchor itself, on the world).
    Vec2 wb = WorldAnchorB();
    if (autoConfigureConnectedAnchor) wb = connectedBody ? connectedBody->GetTransform().GetPosition().GetXY() : wa;
    b2DistanceJointDef d;
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = B2(LocalPointA(wa));
    d.localAnchorB = B2(LocalPointB(wb));
    d.collideConnected = enableCollision;
    // Writes the measured length back to the component: anchors at (0,0) and (3,4) set distance to
    // 5.
    if (autoConfigureDistance) distance = (wb - wa).Length();
    // Keeps the length above zero, as two coinciding anchors give the joint no direction to act
    // along.
    const float len = std::max(distance, b2_linearSlop);
    d.length = len;
    // With a minimum of 0 the joint acts like a rope, slack until it reaches len; with the minimum
    // equal to the maximum it acts like a rod.
    d.minLength = maxDistanceOnly ? 0.0f : len;
    d.maxLength = len;
    return PhysicsSystem::Instance().GetWorld().CreateJoint(&d);
}

// ---------------------------------------------------------------------------------------------

WR_REGISTER_COMPONENT(Joint2D) {
    t.Field("connectedBody", &Joint2D::connectedBody).Field("enableCollision", &Joint2D::enableCollision);
}
WR_REGISTER_COMPONENT(AnchoredJoint2D) {
    t.Field("anchor", &AnchoredJoint2D::anchor)
        .Field("connectedAnchor", &AnchoredJoint2D::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &AnchoredJoint2D::autoConfigureConnectedAnchor);
}
WR_REGISTER_COMPONENT(WheelJoint2D) {
    t.Field("suspension", &WheelJoint2D::suspension)
        .Field("useMotor", &WheelJoint2D::useMotor)
        .Field("motor", &WheelJoint2D::motor);
}
WR_REGISTER_COMPONENT(HingeJoint2D) {
    t.Field("useLimits", &HingeJoint2D::useLimits)
        .Field("limits", &HingeJoint2D::limits)
        .Field("useMotor", &HingeJoint2D::useMotor)
        .Field("motor", &HingeJoint2D::motor);
}
WR_REGISTER_COMPONENT(FixedJoint2D) {
    t.Field("frequency", &FixedJoint2D::frequency).Field("dampingRatio", &FixedJoint2D::dampingRatio);
}
WR_REGISTER_COMPONENT(DistanceJoint2D) {
    // A value given here lasts only while autoConfigureDistance is off; otherwise Create replaces
    // it.
    t.Field("distance", &DistanceJoint2D::distance)
        .Field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance)
        .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
}

}  // namespace wr
