/*
 * Gives game code a handle on one Box2D body and converts between degrees outside and radians
 * inside. Enabling and disabling hand the component to PhysicsSystem, and nothing here sets
 * m_body, so nearly every method has a path for when it is null. Settings go into the public field
 * first and are then pushed by PhysicsSystem, while velocities and forces go straight to the body.
 * When the world is locked and the body has yet to join, those are collected in m_waiting and
 * replayed by ApplyWaiting.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace wr {

using detail::B2;
using detail::V2;

namespace {
// A single NaN or infinity would spread from a body to whatever it touches, so setters and force
// calls drop such input silently and leave the old state.
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Counter-clockwise for positive angles: (1, 0) turned by 90 gives (0, 1).
Vec2 Rotate(Vec2 v, float deg) {
    const float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
}  // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
    // Cleared before joining, so that pushes left from an earlier enable that never got a body do
    // not reach the new one.
    m_waiting = {};
    PhysicsSystem::Instance().AddBody(this);
}
void Rigidbody2D::OnDisable() { PhysicsSystem::Instance().RemoveBody(this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    // The field must be written first, because ApplySettings gets only the component and takes the
    // value from there. The setters below follow the same order.
    bodyType = t;
    PhysicsSystem::Instance().ApplySettings(*this);
}
void Rigidbody2D::SetMass(float m) {
    mass = m;
    PhysicsSystem::Instance().ApplySettings(*this);
}
void Rigidbody2D::SetGravityScale(float s) {
    gravityScale = s;
    PhysicsSystem::Instance().ApplySettings(*this);
}
void Rigidbody2D::SetDrag(float d) {
    drag = d;
    PhysicsSystem::Instance().ApplySettings(*this);
}
void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag = d;
    PhysicsSystem::Instance().ApplySettings(*this);
}
void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation = on;
    PhysicsSystem::Instance().ApplySettings(*this);
}
void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D m) {
    collisionDetection = m;
    PhysicsSystem::Instance().ApplySettings(*this);
}

Vec2 Rigidbody2D::GetCenterOfMass() const {
    // Colliders still waiting to be built would change the mass data, so they are built before the
    // centre is read.
    PhysicsSystem::Instance().FlushPending();
    if (m_body) return V2(m_body->GetLocalCenter());
    return m_customCenter ? m_customCenterValue : Vec2{};
}

void Rigidbody2D::SetCenterOfMass(Vec2 c) {
    if (!Finite(c)) return;
    m_customCenter = true;
    m_customCenterValue = c;
    PhysicsSystem::Instance().ApplyMass(*this);
}

void Rigidbody2D::ResetCenterOfMass() {
    // The old value stays behind but is ignored while the flag is false.
    m_customCenter = false;
    PhysicsSystem::Instance().ApplyMass(*this);
}

Vec2 Rigidbody2D::GetWorldCenterOfMass() const {
    PhysicsSystem::Instance().FlushPending();
    return m_body ? V2(m_body->GetWorldCenter()) : GetPosition();
}

float Rigidbody2D::GetInertia() const {
    PhysicsSystem::Instance().FlushPending();
    if (!m_body) return 0;
    const b2Vec2 c = m_body->GetLocalCenter();
    // Box2D reports inertia about the body's origin; the parallel axis term takes it back to the
    // centre of mass. With mass 2, centre (3, 0) and a reported 20, the result is 20 - 2 * 9 = 2.
    return m_body->GetInertia() - m_body->GetMass() * b2Dot(c, c);
}

Vec2 Rigidbody2D::GetPosition() const {
    if (m_body) return V2(m_body->GetPosition());
    return GetGameObject() ? GetTransform().GetPosition().GetXY() : Vec2{};
}

float Rigidbody2D::GetRotation() const {
    // Box2D does not wrap its angle, so a body that has turned twice reads about 720.
    if (m_body) return m_body->GetAngle() * kRad2Deg;
    return GetGameObject() ? GetTransform().GetRotationDeg() : 0.0f;
}

Vec2 Rigidbody2D::GetVelocity() const { return m_body ? V2(m_body->GetLinearVelocity()) : Vec2{}; }

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(v)) return;
    if (m_body)
        m_body->SetLinearVelocity(B2(v));
    else if (Waits()) {
        m_waiting.hasVelocity = true;
        m_waiting.velocity = v;
    }
}

float Rigidbody2D::GetAngularVelocity() const { return m_body ? m_body->GetAngularVelocity() * kRad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degPerSec) {
    // Box2D would keep integrating a spin it cannot change: a frozen body takes none.
    if (freezeRotation || !std::isfinite(degPerSec)) return;
    if (m_body)
        m_body->SetAngularVelocity(degPerSec * kDeg2Rad);
    else if (Waits()) {
        m_waiting.hasAngularVelocity = true;
        m_waiting.angularVelocity = degPerSec * kDeg2Rad;
    }
}

// True only for an enabled body held back by a locked world. For a disabled one it is false, and
// what is asked of it is dropped rather than saved.
bool Rigidbody2D::Waits() const { return !m_body && IsActiveAndEnabled() && PhysicsSystem::Instance().IsLocked(); }

void Rigidbody2D::ApplyWaiting() {
    if (!m_body) return;
    // Copied and cleared first, so each request is applied once.
    const Waiting w = m_waiting;
    m_waiting = {};
    // Velocity goes before impulse, since setting it afterwards would wipe out the push. With mass
    // 2, velocity (1, 0) and impulse (4, 0), the body starts at (3, 0).
    if (w.hasVelocity) m_body->SetLinearVelocity(B2(w.velocity));
    // freezeRotation is tested again because it may have been switched on after the spin was
    // stored.
    if (w.hasAngularVelocity && !freezeRotation) m_body->SetAngularVelocity(w.angularVelocity);
    // Zero amounts are skipped here and below, as the call would wake a sleeping body even with
    // nothing to add.
    if (w.impulse.x != 0 || w.impulse.y != 0) m_body->ApplyLinearImpulseToCenter(B2(w.impulse), true);
    if (w.force.x != 0 || w.force.y != 0) m_body->ApplyForceToCenter(B2(w.force), true);
    if (w.angularImpulse != 0) m_body->ApplyAngularImpulse(w.angularImpulse, true);
    if (w.torque != 0) m_body->ApplyTorque(w.torque, true);
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!Finite(p) || !GetGameObject()) return;
    const Vec3 old = GetTransform().GetPosition();
    // Keeps z, which the 2D physics does not use.
    GetTransform().SetPosition({p.x, p.y, old.z});
    if (m_body) {
        m_body->SetTransform(B2(p), m_body->GetAngle());
        // Without this the next step would take the transform just written for a move made by
        // other code. It has to follow both writes.
        PhysicsSystem::Instance().StorePose(*this);
    }
}

void Rigidbody2D::SetRotation(float deg) {
    if (!std::isfinite(deg) || !GetGameObject()) return;
    GetTransform().SetRotationDeg(deg);
    if (m_body) {
        m_body->SetTransform(m_body->GetPosition(), deg * kDeg2Rad);
        PhysicsSystem::Instance().StorePose(*this);
    }
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
    if (!Finite(f)) return;
    if (!m_body) {
        // Waiting pushes add up, one sum per mode, whereas a waiting velocity is replaced by the
        // latest.
        if (Waits()) (mode == ForceMode2D::Impulse ? m_waiting.impulse : m_waiting.force) += f;
        return;
    }
    if (mode == ForceMode2D::Impulse)
        m_body->ApplyLinearImpulseToCenter(B2(f), true);
    else
        m_body->ApplyForceToCenter(B2(f), true);
}

void Rigidbody2D::AddRelativeForce(Vec2 f, ForceMode2D mode) {
    if (!Finite(f)) return;
    if (!m_body) {
        // Not joined yet: the object's own turn stands for the body's.
        const float a = GetTransform().GetRotationDeg() * kDeg2Rad;
        AddForce({f.x * std::cos(a) - f.y * std::sin(a), f.x * std::sin(a) + f.y * std::cos(a)}, mode);
        return;
    }
    // GetWorldVector only rotates, so the body's position has no effect on the force.
    AddForce(V2(m_body->GetWorldVector(B2(f))), mode);
}

// Off-centre pushes also turn the body: (0, 10) applied 2 units to the right of the centre of mass
// adds a torque of 20. Does nothing without a body.
void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode) {
    if (!m_body || !Finite(f) || !Finite(p)) return;
    if (mode == ForceMode2D::Impulse)
        m_body->ApplyLinearImpulse(B2(f), B2(p), true);
    else
        m_body->ApplyForce(B2(f), B2(p), true);
}

void Rigidbody2D::AddTorque(float t, ForceMode2D mode) {
    if (!std::isfinite(t)) return;
    if (!m_body) {
        if (Waits()) (mode == ForceMode2D::Impulse ? m_waiting.angularImpulse : m_waiting.torque) += t;
        return;
    }
    if (mode == ForceMode2D::Impulse)
        m_body->ApplyAngularImpulse(t, true);
    else
        m_body->ApplyTorque(t, true);
}

// Only records the target, so the position is unchanged until a step uses it, and a later call
// before then replaces it. MoveRotation has its own flag, so either can be used alone.
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!Finite(p)) return;
    m_hasMoveTarget = true;
    m_moveTarget = p;
}

void Rigidbody2D::MoveRotation(float deg) {
    if (!std::isfinite(deg)) return;
    m_hasMoveRotation = true;
    m_moveRotation = deg;
}

// A body outside the world counts as asleep.
bool Rigidbody2D::IsSleeping() const { return m_body ? !m_body->IsAwake() : true; }
void Rigidbody2D::WakeUp() {
    if (m_body && m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep, so WakeUp does
    // not resume the old motion.
    if (m_body) m_body->SetAwake(false);
}

// Linear velocity plus the part due to spin: at 2 radians per second, a point 3 units right of the
// centre of mass gains (0, 6).
Vec2 Rigidbody2D::GetPointVelocity(Vec2 p) const { return m_body ? V2(m_body->GetLinearVelocityFromWorldPoint(B2(p))) : Vec2{}; }
Vec2 Rigidbody2D::GetRelativeVector(Vec2 v) const {
    return m_body ? V2(m_body->GetWorldVector(B2(v))) : Rotate(v, GetRotation());
}
Vec2 Rigidbody2D::GetVector(Vec2 v) const { return m_body ? V2(m_body->GetLocalVector(B2(v))) : Rotate(v, -GetRotation()); }
Vec2 Rigidbody2D::GetRelativePoint(Vec2 p) const {
    return m_body ? V2(m_body->GetWorldPoint(B2(p))) : GetPosition() + Rotate(p, GetRotation());
}
// Undoes GetRelativePoint, so the position is subtracted before turning back. For a body at (5, 0)
// turned by 90, local (1, 0) is world (5, 1), and this returns (1, 0) for it. Scale plays no part
// in either.
Vec2 Rigidbody2D::GetPoint(Vec2 p) const {
    return m_body ? V2(m_body->GetLocalPoint(B2(p))) : Rotate(p - GetPosition(), -GetRotation());
}

WR_REGISTER_COMPONENT(Rigidbody2D) {
    // freezeRotation and fixedAngle bind to the same member, so files using either name load.
    t.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("mass", &Rigidbody2D::mass)
        .Field("useAutoMass", &Rigidbody2D::useAutoMass)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("drag", &Rigidbody2D::drag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation)
        .Field("fixedAngle", &Rigidbody2D::freezeRotation)
        .Field("collisionDetection", &Rigidbody2D::collisionDetection)
        .Field("sleepMode", &Rigidbody2D::sleepMode);
}

}  // namespace wr
