#pragma once
// A 2D rigid body. Its colliders are the Collider2D components on its object and on
// descendants that have no nearer body. Positions are world units, angles degrees,
// angular velocity degrees per second.
//
// The public fields are what scene files set; writing one from code takes effect before the
// next physics step, the setters take effect at once.

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

class b2Body;

namespace wr {

WR_ENUM(RigidbodyType2D, Dynamic, Kinematic, Static)
WR_ENUM(CollisionDetectionMode2D, Discrete, Continuous)
WR_ENUM(ForceMode2D, Force, Impulse)
WR_ENUM(RigidbodySleepMode2D, NeverSleep, StartAwake, StartAsleep)

class PhysicsSystem;
class Transform;

namespace detail {
/// The pose of an object as the physics last read or wrote it, to notice moves made by code.
struct PoseSync {
    Vec3 localPos{};
    float localRot = 0;
    Vec3 localScale{};
    const Transform* parent = nullptr;
    Affine2 parentMatrix{};
    bool movedByCode = false;  ///< found moved before the current step
};
}  // namespace detail

class Rigidbody2D : public Component {
    WR_COMPONENT(Rigidbody2D, Component)
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;         ///< used unless useAutoMass
    bool useAutoMass = false;  ///< mass from the colliders' density and area
    float gravityScale = 1.0f;
    float drag = 0.0f;  ///< linear damping
    float angularDrag = 0.05f;
    bool freezeRotation = false;  ///< the body never turns ("fixedAngle" in older files)
    CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;

    // Settings applied at once.
    void SetBodyType(RigidbodyType2D t);
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool on) { SetBodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    void SetMass(float m);
    void SetGravityScale(float s);
    void SetDrag(float d);
    void SetAngularDrag(float d);
    void SetFreezeRotation(bool on);
    void SetCollisionDetection(CollisionDetectionMode2D m);

    /// Centre of mass in the body's own axes, relative to its position (world units).
    Vec2 GetCenterOfMass() const;
    /// Overrides the centre of mass computed from the colliders.
    void SetCenterOfMass(Vec2 localCenter);
    /// Goes back to the centre of mass of the colliders.
    void ResetCenterOfMass();
    Vec2 GetWorldCenterOfMass() const;
    /// Rotational inertia about the centre of mass.
    float GetInertia() const;

    // State.
    Vec2 GetPosition() const;
    float GetRotation() const;  ///< degrees
    Vec2 GetVelocity() const;
    void SetVelocity(Vec2 v);
    float GetAngularVelocity() const;  ///< degrees per second
    void SetAngularVelocity(float degPerSec);
    /// Teleports the body (and its object) to a world position / rotation.
    void SetPosition(Vec2 p);
    void SetRotation(float deg);

    // Forces: Force mode acts over the next step, Impulse changes the velocity at once.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// A force given in the body's own axes.
    void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Torque in Box2D units (newton metres); positive turns counter-clockwise.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    /// Kinematic motion: reach this pose during the next step, pushing what is in the way.
    void MovePosition(Vec2 worldPosition);
    void MoveRotation(float worldDeg);

    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void WakeUp();
    void Sleep();

    Vec2 GetPointVelocity(Vec2 worldPoint) const;
    Vec2 GetRelativeVector(Vec2 localVector) const;  ///< body axes to world
    Vec2 GetVector(Vec2 worldVector) const;          ///< world to body axes
    Vec2 GetRelativePoint(Vec2 localPoint) const;
    Vec2 GetPoint(Vec2 worldPoint) const;

    /// Whether the body is in the physics world now (enabled on an active object).
    bool InWorld() const { return m_body != nullptr; }
    /// The Box2D body, for code that needs what this class does not offer. Null when not in the world.
    b2Body* GetBody() const { return m_body; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    b2Body* m_body = nullptr;
    // What has been applied to the body, to notice direct field writes.
    struct Applied {
        RigidbodyType2D bodyType;
        float mass, gravityScale, drag, angularDrag;
        bool useAutoMass, freezeRotation;
        CollisionDetectionMode2D collisionDetection;
    } m_applied{};
    bool m_customCenter = false;
    Vec2 m_customCenterValue{};
    detail::PoseSync m_pose;
    int m_depth = 0;  // of its object in the tree; parents write back before children
    bool m_hasMoveTarget = false, m_hasMoveRotation = false;
    Vec2 m_moveTarget{};
    float m_moveRotation = 0;
    Vec2 m_velocityBeforeMove{};
    float m_angularVelocityBeforeMove = 0;
    // Asked for while the body waits to join the world (made inside a contact callback, while the
    // world is locked): applied as it joins, so a body made and pushed in one go is pushed.
    struct Waiting {
        Vec2 force{}, impulse{};
        float torque = 0, angularImpulse = 0;
        bool hasVelocity = false, hasAngularVelocity = false;
        Vec2 velocity{};
        float angularVelocity = 0;  // radians per second
    } m_waiting;
    bool Waits() const;
    void ApplyWaiting();
};

}  // namespace wr
