#pragma once
// Joints between two bodies: the joint sits on the object of its first body and names the
// second (connectedBody); with none it holds the body to a fixed point of the world.
// Anchors are local units of their objects; angles are degrees, speeds degrees per second.

#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Component.h"

class b2Joint;

namespace wr {

class PhysicsSystem;

struct JointMotor2D {
    float motorSpeed = 0;  ///< degrees per second, positive counter-clockwise
    float maxMotorTorque = 10000;
    static bool FromJson(const nlohmann::json& j, JointMotor2D& v, LoadContext& ctx, std::string& err);
    bool operator==(const JointMotor2D&) const = default;
};

struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2.0f;  ///< hertz of the spring; 0 makes the suspension rigid
    float angle = 90.0f;     ///< direction of travel in the joint object's axes (90: its up)
    static bool FromJson(const nlohmann::json& j, JointSuspension2D& v, LoadContext& ctx, std::string& err);
    bool operator==(const JointSuspension2D&) const = default;
};

struct JointAngleLimits2D {
    float min = 0;  ///< degrees, relative to the angle between the bodies when the joint was made
    float max = 0;
    static bool FromJson(const nlohmann::json& j, JointAngleLimits2D& v, LoadContext& ctx, std::string& err);
    bool operator==(const JointAngleLimits2D&) const = default;
};

class Joint2D : public Component {
    WR_COMPONENT(Joint2D, Component)
public:
    Joint2D() = default;
    ~Joint2D() override;

    Ref<Rigidbody2D> connectedBody;
    bool enableCollision = false;  ///< the two bodies still collide with each other

    /// The body on this joint's own object.
    Rigidbody2D* GetAttachedRigidbody() const;
    /// Whether the joint exists in the physics world now.
    bool InWorld() const { return m_joint != nullptr; }
    b2Joint* GetJoint() const { return m_joint; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class PhysicsSystem;
    /// Makes the Box2D joint between two bodies (b is the world's ground body without connectedBody).
    /// m_rbA and m_rbB are set when it is called.
    virtual b2Joint* Create(b2Body* a, b2Body* b) = 0;
    // Poses as the objects' transforms have them: the bodies may not have caught up yet.
    Vec2 LocalPointA(Vec2 world) const;
    Vec2 LocalPointB(Vec2 world) const;
    Vec2 LocalVectorA(Vec2 world) const;
    float AngleA() const;  ///< radians
    float AngleB() const;
    /// Pushes changed settings to an existing joint, once before each step.
    virtual void Apply() {}
    b2Joint* m_joint = nullptr;
    Rigidbody2D* m_rbA = nullptr;  // the bodies the joint was made between (B null: the world)
    Rigidbody2D* m_rbB = nullptr;
    bool m_failed = false;  // could not be made; not tried again until re-enabled
};

/// A joint with an anchor on each body.
class AnchoredJoint2D : public Joint2D {
    WR_COMPONENT(AnchoredJoint2D, Joint2D)
public:
    Vec2 anchor{};           ///< local units of this object
    Vec2 connectedAnchor{};  ///< local units of the connected object, or a world point without one
    /// Put connectedAnchor where anchor is when the joint is made.
    bool autoConfigureConnectedAnchor = true;

protected:
    /// World positions of the two anchors.
    Vec2 WorldAnchorA() const;
    Vec2 WorldAnchorB() const;
};

/// A wheel on a sprung axle: the connected body turns freely about the anchor and slides
/// along the suspension direction against a spring.
class WheelJoint2D : public AnchoredJoint2D {
    WR_COMPONENT(WheelJoint2D, AnchoredJoint2D)
public:
    JointSuspension2D suspension;
    bool useMotor = false;
    JointMotor2D motor;

    /// Turning speed of the wheel (connected body) against this body, degrees per second.
    float GetJointSpeed() const;
    float GetJointTranslation() const;
    void SetMotorSpeed(float degPerSec);

protected:
    b2Joint* Create(b2Body* a, b2Body* b) override;
    void Apply() override;

private:
    JointSuspension2D m_appliedSuspension;
    bool m_appliedUseMotor = false;
    JointMotor2D m_appliedMotor;
    float m_appliedMassA = -1, m_appliedMassB = -1;
};

/// A pin: the bodies turn about a shared point, optionally within limits and driven by a motor.
/// Angles, limits and the motor are this body's turn against the connected body (or the world).
class HingeJoint2D : public AnchoredJoint2D {
    WR_COMPONENT(HingeJoint2D, AnchoredJoint2D)
public:
    bool useLimits = false;
    JointAngleLimits2D limits;
    bool useMotor = false;
    JointMotor2D motor;

    float GetJointAngle() const;  ///< degrees
    float GetJointSpeed() const;  ///< degrees per second
    void SetMotorSpeed(float degPerSec);

protected:
    b2Joint* Create(b2Body* a, b2Body* b) override;
    void Apply() override;

private:
    bool m_appliedUseLimits = false, m_appliedUseMotor = false;
    JointAngleLimits2D m_appliedLimits;
    JointMotor2D m_appliedMotor;
};

/// Holds the bodies in their relative pose; a frequency above 0 makes the hold springy.
class FixedJoint2D : public AnchoredJoint2D {
    WR_COMPONENT(FixedJoint2D, AnchoredJoint2D)
public:
    float frequency = 0;
    float dampingRatio = 0;

protected:
    b2Joint* Create(b2Body* a, b2Body* b) override;
};

/// Keeps the anchors at a distance (or at most that far apart with maxDistanceOnly).
class DistanceJoint2D : public AnchoredJoint2D {
    WR_COMPONENT(DistanceJoint2D, AnchoredJoint2D)
public:
    float distance = 1;
    bool autoConfigureDistance = true;  ///< take the distance of the anchors when the joint is made
    bool maxDistanceOnly = false;

protected:
    b2Joint* Create(b2Body* a, b2Body* b) override;
};

}  // namespace wr
