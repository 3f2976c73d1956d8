#pragma once
// What physics tells scripts (contacts, collisions) and what scripts may ask it (ray casts,
// overlaps, gravity, layer pairs that do not collide).

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace wr {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
    Vec2 point{};
    /// Points away from the other collider, towards the one receiving the event.
    Vec2 normal{};
    float separation = 0;  ///< negative when overlapping
};

/// Handed to OnCollisionEnter2D/Stay2D/Exit2D; valid during the call.
struct Collision2D {
    Collider2D* collider = nullptr;         ///< the other collider (null once it is destroyed)
    Collider2D* otherCollider = nullptr;    ///< the receiving side's own collider
    Rigidbody2D* rigidbody = nullptr;       ///< the other collider's body, null when static
    Rigidbody2D* otherRigidbody = nullptr;  ///< the receiving side's body
    /// The other object: the other body's object, or the other collider's when it has no body.
    SceneObject* gameObject = nullptr;
    /// Velocity of the other side minus the receiver's; at the moment of impact for an enter.
    Vec2 relativeVelocity{};
    static constexpr int kMaxContacts = 4;
    int contactCount = 0;
    std::array<ContactPoint2D, kMaxContacts> contacts{};

    Transform* GetTransform() const;
    /// Normal of the first contact, or zero when there is none (an exit).
    Vec2 GetNormal() const { return contactCount > 0 ? contacts[0].normal : Vec2{}; }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point{};
    Vec2 normal{};
    float distance = 0;
    float fraction = 0;  ///< of the cast length
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int kAllLayers = ~0;

    static Vec2 GetGravity();
    static void SetGravity(Vec2 g);

    /// Whether ray casts and overlap queries report triggers (default true).
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// The closest collider along the ray; a ray starting inside a collider does not hit it.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kAllLayers);
    /// Every collider along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                int layerMask = kAllLayers);
    /// A collider that contains the point (the one created first when several do).
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);

    /// Layers 0..31. Pairs set to ignore never touch; existing contacts end at the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Physics steps run since the last reset.
    /// True while the world steps and delivers its contact and trigger events. What a callback
    /// adds or removes meanwhile (bodies, colliders, joints, DestroyImmediate) happens once the
    /// events are out, before the step returns.
    static bool IsLocked();
    static int64_t GetStepCount();
};

}  // namespace wr
