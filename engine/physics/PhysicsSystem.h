#pragma once
// The 2D physics world: one Box2D world, stepped once per fixed step of the frame loop.
// Before a step it reads the transforms that code moved and the settings that code changed;
// after it, it writes the bodies' poses back into their objects and delivers the contact
// and trigger events that the step produced. Box2D is never changed from inside its callbacks.

#include "engine/core/EngineSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <bitset>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace wr {

namespace detail {
/// What the physics keeps for one enabled collider.
struct ColliderPhysics {
    Rigidbody2D* rb = nullptr;  ///< the body it is part of; null when static
    b2Body* body = nullptr;     ///< where its fixtures live
    bool ownBody = false;       ///< a static body of its own
    std::vector<b2Fixture*> fixtures;
    uint64_t builtHash = 0;
    Affine2 builtRelative{};  ///< collider local to body frame, when built
    PoseSync pose;            ///< of its own static body
    bool pending = false;     ///< waiting to be (re)built at the next flush
    bool used = false;        ///< usedByPhysics when built; touch-only colliders are not watched
};
}  // namespace detail

class PhysicsSystem : public EngineSystem {
public:
    static PhysicsSystem& Instance();
    const char* Name() const override { return "Physics2D"; }
    void Reset() override;
    void FixedStep() override;

    /// One step of dt seconds: transforms in, Box2D, transforms out, events. Refused (with a
    /// warning) while the world is locked.
    void Step(float dt);
    /// True while the world steps: during Box2D's step and while its contact and trigger events
    /// are delivered. Bodies, colliders and joints that join or leave meanwhile (a callback that
    /// adds, enables, disables or destroys them) do so when the events are out, before the step
    /// returns; DestroyImmediate waits for the same moment.
    bool IsLocked() const { return m_inStep || (m_draining && !m_applyingDeferred); }
    /// Builds what joined since the last step (colliders waiting for a body, joints).
    void FlushPending();

    b2World& GetWorld();
    /// A static body at the origin, for joints that hold a body to the world.
    b2Body* GroundBody();

    // Used by the components.
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void RefreshCollider(Collider2D* c);
    void AddJoint(Joint2D* j);
    void RemoveJoint(Joint2D* j);
    /// Pushes the body's settings (type, damping, mass ...) into Box2D.
    void ApplySettings(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    /// Records the object's current pose as the one the body has.
    void StorePose(Rigidbody2D& rb);

    /// The nearest enabled body on the collider's object or above it.
    static Rigidbody2D* FindBodyFor(const Collider2D& c);
    static Rigidbody2D* AttachedBodyOf(const Collider2D& c);

    // Settings and queries behind Physics2D.
    Vec2 GetGravity() const { return m_gravity; }
    void SetGravity(Vec2 g);
    bool queriesHitTriggers = true;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const;
    int64_t GetStepCount() const { return m_stepCount; }
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 dir, float distance, int layerMask, bool all);
    std::vector<Collider2D*> OverlapPoint(Vec2 p, int layerMask, bool all);
    std::vector<Collider2D*> OverlapCircle(Vec2 c, float r, int layerMask, bool all);

    size_t BodyCount() const { return m_bodies.size(); }
    size_t ColliderCount() const { return m_colliders.size(); }

private:
    PhysicsSystem();
    class Listener;
    friend class Listener;

    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Pair {
        PairKey key;
        Ref<Collider2D> a, b;  // a has the lower id
        Ref<Rigidbody2D> rbA, rbB;
        Ref<SceneObject> objA, objB;  // the colliders' objects
        bool trigger = false;
        bool wasTouching = false;
        bool entered = false;  // began since the last delivery
        bool dead = false;     // told its end; erased once the events queued for it are out
        Vec2 enterRelVel{};    // velocity of b minus a when it began
        std::vector<b2Contact*> contacts;
    };
    enum class EventKind : uint8_t { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        Pair* pair;
        EventKind kind;
        bool sideA;
        bool requireActive;  // false for ends caused by a collider leaving: its object may be on its way out
    };

    void Build(Collider2D* c);
    void DestroyFixtures(detail::ColliderPhysics& cp);
    void Rebuild(Collider2D* c);
    void BuildJoints();
    void DestroyJoint(Joint2D* j);
    void SyncIn(float dt);
    void SyncOut();
    bool ReadPose(Transform& t, detail::PoseSync& ps, Vec2& worldPos, float& worldDeg);
    const Affine2& Matrix(const Transform* t);
    const Affine2& InverseMatrix(const Transform* t);
    Affine2 Relative(const Collider2D& c, const SceneObject& poseObject);
    void QueueEvents(Pair& p, bool fromRemoval);
    void FillCollision(const Pair& p, bool sideA, EventKind kind, Collision2D& out, bool withContacts);
    /// Delivers the queued events, including any queued while delivering; then drops dead pairs.
    void Drain();
    void DeliverQueue();
    void DeliverEvents();
    /// Runs what callbacks asked for while the world was locked, in the order asked.
    void ApplyDeferred();
    void OnBegin(b2Contact* c);
    void OnEnd(b2Contact* c);

    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<b2World> m_world;
    b2Body* m_ground = nullptr;
    Vec2 m_gravity{0, -9.81f};
    std::vector<Rigidbody2D*> m_bodies;  // by depth of their objects
    bool m_bodiesUnsorted = false;
    std::vector<Collider2D*> m_colliders;
    std::vector<Collider2D*> m_pendingColliders;
    // Joined since the last step: fields set right after AddComponent are picked up by queries too.
    std::vector<Collider2D*> m_freshColliders;
    std::vector<Rigidbody2D*> m_freshBodies;
    std::vector<Joint2D*> m_joints;
    bool m_jointsDirty = false;
    std::vector<Rigidbody2D*> m_moving;  // bodies given a move target this step
    std::map<PairKey, Pair> m_pairs;
    std::vector<PairKey> m_changedPairs;  // contacts began or ended since the last delivery
    std::vector<PairKey> m_deliverNow;    // the pairs one delivery looks at, in key order
    std::vector<PairKey> m_deadPairs;     // told their end; erased once their events are out
    std::vector<Event> m_queue;
    bool m_draining = false;
    enum class DeferredOp : uint8_t { AddBody, RemoveBody, AddCollider, RemoveCollider, AddJoint, RemoveJoint };
    struct Deferred {
        DeferredOp op;
        Ref<Component> target;
    };
    std::vector<Deferred> m_deferred;
    bool m_applyingDeferred = false;
    std::bitset<32 * 32> m_ignoreLayers;
    int64_t m_stepCount = 0;
    bool m_inStep = false;
    bool m_cacheOn = false;
    struct CachedMatrix {
        Affine2 m;
        Affine2 inv;
        bool hasInv = false;
    };
    // Matrices of transforms for the length of one step. An open-addressed table kept between
    // steps and emptied by a new generation, so a step allocates nothing once it has grown. A
    // reference into it holds until the next insert.
    class MatrixCache {
    public:
        CachedMatrix* Find(const Transform* t);
        CachedMatrix& Insert(const Transform* t, const Affine2& m);
        void Clear();

    private:
        struct Slot {
            const Transform* key = nullptr;
            uint32_t generation = 0;
            CachedMatrix value;
        };
        size_t SlotOf(const Transform* t) const;
        void Grow();
        std::vector<Slot> m_slots;
        uint32_t m_generation = 1;
        size_t m_count = 0;
    };
    MatrixCache m_matrices;
    Affine2 m_scratch;
};

}  // namespace wr
