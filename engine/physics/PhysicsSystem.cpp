/*
 * Keeps a Box2D world and the scene's transforms in agreement, and advances that world by fixed
 * steps. A step builds what is waiting, copies changed settings and transforms in, lets Box2D run,
 * writes the resulting poses back and then delivers contact events. The last pose exchanged with a
 * transform is remembered, which is how a move made by code is told from one made by the physics.
 * Bodies are sorted by hierarchy depth because a child's local pose depends on its parent's new
 * one. Additions and removals asked for while the world is locked are queued in m_deferred instead
 * of touching it.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/Box2DBridge.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace wr {

using detail::B2;
using detail::ColliderOf;
using detail::V2;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Exact on purpose: ReadPose compares a parent's matrix with a stored copy, and the slightest real
// movement has to count.
bool SameAffine(const Affine2& x, const Affine2& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

bool NearAffine(const Affine2& x, const Affine2& y) {
    // The floor keeps the tolerance above zero for a matrix scaled down to nothing. At scale 1 the
    // axes may differ by 0.00001 and, with a slop of 0.005, the offsets by 0.00025.
    const float scale = std::max({std::fabs(x.a), std::fabs(x.b), std::fabs(x.c), std::fabs(x.d), 1e-6f});
    const float tol = scale * 1e-5f;
    // Offsets are lengths: the rounding of world matrices far from the origin moves them by
    // more than a tolerance taken from the scale, so they get one of their own, well under the
    // physics' own slop (otherwise a vehicle's body fixtures were made again every step).
    const float tolOffset = std::max(tol, b2_linearSlop * 0.05f);
    return std::fabs(x.a - y.a) <= tol && std::fabs(x.b - y.b) <= tol && std::fabs(x.c - y.c) <= tol &&
           std::fabs(x.d - y.d) <= tol && std::fabs(x.tx - y.tx) <= tolOffset && std::fabs(x.ty - y.ty) <= tolOffset;
}

/// World to body frame, for a body at p turned by deg.
Affine2 BodyFrameInverse(Vec2 p, float deg) {
    // Turns by -deg, then shifts so that p lands on the origin. For p = (2,0) and 90 degrees, p
    // turns into (0,-2), so the shift is (0,2).
    const float r = -deg * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    Affine2 m{c, s, -s, c, 0, 0};
    const Vec2 t = m.ApplyVector(p);
    m.tx = -t.x;
    m.ty = -t.y;
    return m;
}

// Number of ancestors: 0 for a root, 1 for its child.
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.GetParent(); p; p = p->GetParent()) ++d;
    return d;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Box2D callbacks: contact bookkeeping only, never a change of the world.

class PhysicsSystem::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsSystem& s) : m_sys(s) {}
    void BeginContact(b2Contact* c) override { m_sys.OnBegin(c); }
    void EndContact(b2Contact* c) override { m_sys.OnEnd(c); }
    // Box2D's own category, mask and group rules come first and can only refuse; the layer table
    // is asked after them. If an object is missing there is no layer to look up, and the pair is
    // let through.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        if (!ca || !cb || !ca->GetGameObject() || !cb->GetGameObject()) return true;
        return m_sys.LayersCollide(ca->GetGameObject()->GetLayer(), cb->GetGameObject()->GetLayer());
    }

private:
    PhysicsSystem& m_sys;
};

PhysicsSystem& PhysicsSystem::Instance() {
    static PhysicsSystem s;
    return s;
}

PhysicsSystem::PhysicsSystem() : m_listener(std::make_unique<Listener>(*this)) {
    // A component destroyed without its OnDisable (never enabled, or torn down) still leaves the world.
    World::Get().componentRemovedHooks.push_back([this](Component* c) {
        // After a normal removal m_phys and m_body are already null, so nothing is removed twice.
        // RemoveJoint needs no such test, as it copes with a joint that is not in the list.
        if (auto* col = dynamic_cast<Collider2D*>(c)) {
            if (col->m_phys) RemoveCollider(col);
        } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
            if (rb->m_body) RemoveBody(rb);
        } else if (auto* j = dynamic_cast<Joint2D*>(c)) {
            RemoveJoint(j);
        }
    });
}

// Creates the world on first use, so after Reset the next caller gets a new one with the current
// gravity. A ground body would belong to the old world, hence the cleared pointer.
b2World& PhysicsSystem::GetWorld() {
    if (!m_world) {
        m_world = std::make_unique<b2World>(B2(m_gravity));
        m_world->SetContactListener(m_listener.get());
        m_world->SetContactFilter(m_listener.get());
        m_ground = nullptr;
    }
    return *m_world;
}

// A static body without fixtures, made on demand, that stands in for the world when a joint has no
// connected body.
b2Body* PhysicsSystem::GroundBody() {
    if (!m_ground) {
        b2BodyDef bd;
        bd.type = b2_staticBody;
        m_ground = GetWorld().CreateBody(&bd);
    }
    return m_ground;
}

// Clears pointers rather than destroying bodies, fixtures and joints one by one, since they are
// freed together with the b2World. Settings go back to their defaults as well.
void PhysicsSystem::Reset() {
    // The scene is gone by now; forget whatever still points into the old world.
    for (Rigidbody2D* rb : m_bodies) rb->m_body = nullptr;
    for (Collider2D* c : m_colliders) c->m_phys.reset();
    for (Joint2D* j : m_joints) {
        j->m_joint = nullptr;
        j->m_rbA = j->m_rbB = nullptr;
    }
    m_bodies.clear();
    m_colliders.clear();
    m_pendingColliders.clear();
    m_freshColliders.clear();
    m_freshBodies.clear();
    m_joints.clear();
    m_moving.clear();
    m_pairs.clear();
    m_changedPairs.clear();
    m_deliverNow.clear();
    m_deadPairs.clear();
    m_deferred.clear();
    m_applyingDeferred = false;
    if (m_world) {
        m_world->SetContactListener(nullptr);  // no end-contact calls into cleared bookkeeping
        m_world.reset();
    }
    m_ground = nullptr;
    m_gravity = {0, -9.81f};
    m_ignoreLayers.reset();
    queriesHitTriggers = true;
    m_stepCount = 0;
    m_jointsDirty = false;
    m_bodiesUnsorted = false;
}

void PhysicsSystem::SetGravity(Vec2 g) {
    m_gravity = g;
    if (m_world) m_world->SetGravity(B2(g));
}

// ---------------------------------------------------------------------------------------------
// Matrices of transforms, cached for the length of one step.

size_t PhysicsSystem::MatrixCache::SlotOf(const Transform* t) const {
    // The low address bits hardly vary because of alignment, so they are shifted out, and the
    // better mixed upper half of the product is used. The mask works because the table size is a
    // power of two: 64, then doubled.
    const auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (m_slots.size() - 1);
}

// Linear probing, where a slot of another generation counts as empty and ends the search. That
// holds because entries are never erased singly, and the loop ends because the table is kept at
// most half full.
PhysicsSystem::CachedMatrix* PhysicsSystem::MatrixCache::Find(const Transform* t) {
    if (m_slots.empty()) return nullptr;
    for (size_t i = SlotOf(t);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& s = m_slots[i];
        if (s.generation != m_generation) return nullptr;
        if (s.key == t) return &s.value;
    }
}

PhysicsSystem::CachedMatrix& PhysicsSystem::MatrixCache::Insert(const Transform* t, const Affine2& m) {
    // Grows before more than half the slots are taken: with 64 slots the 33rd entry gives 66 > 64.
    // An empty table grows here too. Growing moves the values, so references handed out earlier
    // become invalid.
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    size_t i = SlotOf(t);
    while (m_slots[i].generation == m_generation) i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = {t, m_generation, {m, {}, false}};
    ++m_count;
    return m_slots[i].value;
}

// Reinserts the live entries into a table of twice the size, at least 64, so the inserts cannot
// trigger another growth. Inverses are not carried over; InverseMatrix computes them again when
// asked.
void PhysicsSystem::MatrixCache::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    const uint32_t live = m_generation;
    m_generation = 1;
    m_count = 0;
    for (const Slot& s : old)
        if (s.generation == live) Insert(s.key, s.value.m).hasInv = false;
}

void PhysicsSystem::MatrixCache::Clear() {
    // Raising the generation empties the table without touching its slots.
    if (++m_generation == 0) {  // wrapped: old slots could look current
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
        m_generation = 1;
    }
    m_count = 0;
}

// World matrix of a transform, built from the parent's, so a chain of ancestors is computed once
// per cache fill. The reference is short-lived: with the cache off the next call overwrites
// m_scratch, with it on a later insert may move the table. Copy the result before asking for
// another matrix.
const Affine2& PhysicsSystem::Matrix(const Transform* t) {
    if (!m_cacheOn) {
        m_scratch = t->LocalToWorld();
        return m_scratch;
    }
    if (CachedMatrix* c = m_matrices.Find(t)) return c->m;
    const Vec3 lp = t->GetLocalPosition();
    const Vec3 ls = t->GetLocalScale();
    Affine2 m = Affine2::Trs(lp.GetXY(), t->GetLocalRotationDeg(), {ls.x, ls.y});
    if (t->GetParent()) m = Matrix(t->GetParent()) * m;
    return m_matrices.Insert(t, m).m;
}

const Affine2& PhysicsSystem::InverseMatrix(const Transform* t) {
    if (!m_cacheOn) {
        m_scratch = t->LocalToWorld().Inverse();
        return m_scratch;
    }
    // Puts the entry in the cache, so the Find below cannot return null.
    Matrix(t);
    CachedMatrix& cm = *m_matrices.Find(t);
    if (!cm.hasInv) {
        cm.inv = cm.m.Inverse();
        cm.hasInv = true;
    }
    return cm.inv;
}

Affine2 PhysicsSystem::Relative(const Collider2D& c, const SceneObject& poseObject) {
    const Transform& pt = poseObject.GetTransform();
    // A copy, not a reference, because the next Matrix call may overwrite or move what this one
    // returned.
    const Affine2 pm = Matrix(&pt);
    const Affine2& cm = Matrix(&c.GetGameObject()->GetTransform());
    return BodyFrameInverse({pm.tx, pm.ty}, pt.GetRotationDeg()) * cm;
}

// Tells whether the transform differs from the remembered pose, by its own local values or by its
// parent's matrix. If so, it returns the world pose and remembers the new state, so a second call
// without a change gives false. On false, worldPos and worldDeg are left unset and must not be
// read.
bool PhysicsSystem::ReadPose(Transform& t, detail::PoseSync& ps, Vec2& worldPos, float& worldDeg) {
    const Transform* parent = t.GetParent();
    const Vec3 lp = t.GetLocalPosition();
    const float lr = t.GetLocalRotationDeg();
    const Vec3 ls = t.GetLocalScale();
    bool moved = lp != ps.localPos || lr != ps.localRot || ls != ps.localScale || parent != ps.parent;
    const Affine2* pm = nullptr;
    if (parent) {
        pm = &Matrix(parent);
        if (!moved && !SameAffine(*pm, ps.parentMatrix)) moved = true;
    }
    if (!moved) return false;
    worldPos = pm ? pm->Apply(lp.GetXY()) : lp.GetXY();
    // Angles are added in degrees instead of being taken from the matrix: a parent at 90 and a
    // local 30 give 120.
    worldDeg = (parent ? parent->GetRotationDeg() : 0.0f) + lr;
    ps.localPos = lp;
    ps.localRot = lr;
    ps.localScale = ls;
    ps.parent = parent;
    ps.parentMatrix = pm ? *pm : Affine2{};
    return true;
}

// Remembers the current pose as already known to Box2D, so the next ReadPose does not report a
// move.
void PhysicsSystem::StorePose(Rigidbody2D& rb) {
    Transform& t = rb.GetTransform();
    detail::PoseSync& ps = rb.m_pose;
    ps.localPos = t.GetLocalPosition();
    ps.localRot = t.GetLocalRotationDeg();
    ps.localScale = t.GetLocalScale();
    ps.parent = t.GetParent();
    ps.parentMatrix = t.GetParent() ? Matrix(t.GetParent()) : Affine2{};
}

// ---------------------------------------------------------------------------------------------
// Bodies.

Rigidbody2D* PhysicsSystem::FindBodyFor(const Collider2D& c) {
    // Walks from the collider's own object up to the root; the nearest active body wins, so a body
    // on a child object takes its colliders away from one further up.
    if (!c.GetGameObject()) return nullptr;
    for (const Transform* t = &c.GetGameObject()->GetTransform(); t; t = t->GetParent())
        for (auto& comp : t->GetGameObject()->GetAllComponents())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Rigidbody2D* PhysicsSystem::AttachedBodyOf(const Collider2D& c) { return c.m_phys ? c.m_phys->rb : nullptr; }

void PhysicsSystem::AddBody(Rigidbody2D* rb) {
    if (rb && IsLocked()) {
        m_deferred.push_back({DeferredOp::AddBody, rb});
        return;
    }
    // A second add is ignored, as m_body already exists.
    if (!rb || rb->m_body || !rb->GetGameObject()) return;
    Transform& t = rb->GetTransform();
    const Affine2 m = t.LocalToWorld();
    b2BodyDef bd;
    bd.type = ToB2(rb->bodyType);
    bd.position = {m.tx, m.ty};
    bd.angle = t.GetRotationDeg() * kDeg2Rad;
    bd.linearDamping = std::max(0.0f, rb->drag);
    bd.angularDamping = std::max(0.0f, rb->angularDrag);
    bd.gravityScale = rb->gravityScale;
    bd.fixedRotation = rb->freezeRotation;
    bd.bullet = rb->collisionDetection == CollisionDetectionMode2D::Continuous;
    bd.allowSleep = rb->sleepMode != RigidbodySleepMode2D::NeverSleep;
    bd.awake = rb->sleepMode != RigidbodySleepMode2D::StartAsleep;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    WR_ASSERT(!m_inStep, "a body created while Box2D steps");
    rb->m_body = GetWorld().CreateBody(&bd);
    // The values Box2D now has; ApplySettings passes on just the ones that differ from these.
    rb->m_applied = {rb->bodyType,    rb->mass,        rb->gravityScale,   rb->drag,
                     rb->angularDrag, rb->useAutoMass, rb->freezeRotation, rb->collisionDetection};
    StorePose(*rb);
    rb->m_depth = DepthOf(t);
    // Parents before children, in the order they joined.
    auto pos = std::upper_bound(m_bodies.begin(), m_bodies.end(), rb->m_depth,
                                [](int d, const Rigidbody2D* o) { return d < o->m_depth; });
    // upper_bound places it after bodies of equal depth: among depths 0, 1, 1, 2 a new 1 goes in
    // front of the 2.
    m_bodies.insert(pos, rb);
    m_freshBodies.push_back(rb);

    // Colliders below that now belong to this body move over to it.
    for (Collider2D* c : rb->GetGameObject()->GetComponentsInChildren<Collider2D>(false))
        if (c->m_phys && FindBodyFor(*c) == rb && (c->m_phys->rb != rb || c->m_phys->pending)) Rebuild(c);
    // Needed even though Build sets the mass, because a body without colliders never gets there.
    ApplyMass(*rb);
    rb->ApplyWaiting();
    // Joints that were waiting for this body can be built now.
    m_jointsDirty = true;
}

// Undoes things in the order Box2D needs: joints, then fixtures, then the body. DestroyBody would
// free attached joints and fixtures by itself and leave m_joint and cp.fixtures pointing at freed
// memory.
void PhysicsSystem::RemoveBody(Rigidbody2D* rb) {
    if (rb && IsLocked()) {
        m_deferred.push_back({DeferredOp::RemoveBody, rb});
        return;
    }
    if (!rb || !rb->m_body) return;
    for (Joint2D* j : m_joints)
        if (j->m_joint && (j->m_rbA == rb || j->m_rbB == rb)) {
            DestroyJoint(j);
            // The joint stays in m_joints and is built again once both its bodies are there.
            m_jointsDirty = true;
        }
    for (Collider2D* c : m_colliders) {
        detail::ColliderPhysics& cp = *c->m_phys;
        if (cp.rb != rb) continue;
        DestroyFixtures(cp);
        cp.rb = nullptr;
        if (!cp.pending) {
            // Pending colliders are picked up by FlushPending, which gives them to a body further
            // up or to a static body of their own.
            cp.pending = true;
            m_pendingColliders.push_back(c);
        }
    }
    WR_ASSERT(!m_inStep, "a body destroyed while Box2D steps");
    GetWorld().DestroyBody(rb->m_body);
    rb->m_body = nullptr;
    std::erase(m_bodies, rb);
    std::erase(m_freshBodies, rb);
    std::erase(m_moving, rb);
}

// Passes changed settings to Box2D by comparing the component's fields with the values applied
// last, so plain field writes are noticed without setters.
void PhysicsSystem::ApplySettings(Rigidbody2D& rb) {
    b2Body* b = rb.m_body;
    if (!b) return;
    auto& ap = rb.m_applied;
    bool massDirty = false;
    if (ap.bodyType != rb.bodyType) {
        b->SetType(ToB2(rb.bodyType));
        ap.bodyType = rb.bodyType;
        // SetType and SetFixedRotation make Box2D recompute the mass from the fixtures, which
        // drops a mass set by hand; ApplyMass puts it back.
        massDirty = true;
    }
    if (ap.freezeRotation != rb.freezeRotation) {
        b->SetFixedRotation(rb.freezeRotation);
        ap.freezeRotation = rb.freezeRotation;
        massDirty = true;
    }
    if (ap.gravityScale != rb.gravityScale) {
        b->SetGravityScale(rb.gravityScale);
        ap.gravityScale = rb.gravityScale;
    }
    if (ap.drag != rb.drag) {
        b->SetLinearDamping(std::max(0.0f, rb.drag));
        ap.drag = rb.drag;
    }
    if (ap.angularDrag != rb.angularDrag) {
        b->SetAngularDamping(std::max(0.0f, rb.angularDrag));
        ap.angularDrag = rb.angularDrag;
    }
    if (ap.collisionDetection != rb.collisionDetection) {
        b->SetBullet(rb.collisionDetection == CollisionDetectionMode2D::Continuous);
        ap.collisionDetection = rb.collisionDetection;
    }
    if (ap.mass != rb.mass || ap.useAutoMass != rb.useAutoMass) {
        ap.mass = rb.mass;
        ap.useAutoMass = rb.useAutoMass;
        massDirty = true;
    }
    if (massDirty) ApplyMass(rb);
}

void PhysicsSystem::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.m_body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures' densities; otherwise the mass set by an earlier call would
    // be taken for the computed one.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float computed = md.mass;
    // Box2D gives the inertia about the body origin. Subtracting m * d * d moves it to the centre
    // of mass, where it can be scaled along with the mass.
    const float iCenter = md.I - md.mass * b2Dot(md.center, md.center);
    float target = rb.useAutoMass ? computed : rb.mass;
    // Also catches NaN, for which the comparison is false.
    if (!(target > 1e-6f) || !std::isfinite(target)) {
        if (!rb.useAutoMass)
            Log::Warning("Rigidbody2D on {}: mass {} is not positive; using 1", rb.GetGameObject()->Path(), rb.mass);
        target = 1.0f;
    }
    // The shape is unchanged, so inertia grows in proportion to mass: computed mass 2 with inertia
    // 0.5 and a target of 6 gives 1.5.
    float inertia = computed > 0 ? iCenter * (target / computed) : 0.0f;
    if (!(inertia > 0)) inertia = target * 0.05f;  // no area to take it from: a small disc
    md.mass = target;
    if (rb.m_customCenter) md.center = B2(rb.m_customCenterValue);
    // Back to the body origin, as SetMassData expects. Inertia 1.5, mass 6 and a centre at (0.5,
    // 0) give 1.5 + 6 * 0.25 = 3.
    md.I = inertia + target * b2Dot(md.center, md.center);
    b->SetMassData(&md);
}

// ---------------------------------------------------------------------------------------------
// Joints.

void PhysicsSystem::AddJoint(Joint2D* j) {
    if (!j) return;
    if (IsLocked()) {
        m_deferred.push_back({DeferredOp::AddJoint, j});
        return;
    }
    // Adding a joint that is already listed does not duplicate it, but clears m_failed and so
    // gives it another try.
    if (std::find(m_joints.begin(), m_joints.end(), j) == m_joints.end()) m_joints.push_back(j);
    j->m_failed = false;
    m_jointsDirty = true;
}

void PhysicsSystem::RemoveJoint(Joint2D* j) {
    if (!j) return;
    if (IsLocked()) {
        m_deferred.push_back({DeferredOp::RemoveJoint, j});
        return;
    }
    DestroyJoint(j);
    std::erase(m_joints, j);
}

// Clears the pointers even without a world, so calling it on a joint that was never built does no
// harm.
void PhysicsSystem::DestroyJoint(Joint2D* j) {
    if (j->m_joint && m_world) m_world->DestroyJoint(j->m_joint);
    j->m_joint = nullptr;
    j->m_rbA = j->m_rbB = nullptr;
}

// Builds the joints whose bodies are in the world. One with a missing body is passed over and
// keeps m_jointsDirty set for the next call; one that failed is left alone until AddJoint clears
// the mark.
void PhysicsSystem::BuildJoints() {
    if (!m_jointsDirty) return;
    bool waiting = false;
    for (Joint2D* j : m_joints) {
        if (j->m_joint || j->m_failed) continue;
        Rigidbody2D* a = j->GetAttachedRigidbody();
        if (!a || !a->m_body) {
            waiting = true;
            continue;
        }
        Rigidbody2D* b = j->connectedBody.Get();
        // No connected body at all means the ground; a connected body that is not in the world yet
        // means wait.
        if (b && !b->m_body) {
            waiting = true;
            continue;
        }
        if (b == a) {
            Log::Error("{} on {}: connected to its own body; no joint", j->TypeName(), j->GetGameObject()->Path());
            j->m_failed = true;
            continue;
        }
        j->m_rbA = a;
        j->m_rbB = b;
        j->m_joint = j->Create(a->m_body, b ? b->m_body : GroundBody());
        if (!j->m_joint) {
            j->m_rbA = j->m_rbB = nullptr;
            j->m_failed = true;
            continue;
        }
        j->m_joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(j);
    }
    m_jointsDirty = waiting;
}

// Brings the world up to date with what was added since the last step. Colliders come first, then
// settings changed after the add, and joints last.
void PhysicsSystem::FlushPending() {
    if (m_inStep) return;
    GetWorld();
    while (!m_pendingColliders.empty()) {
        Collider2D* c = m_pendingColliders.back();
        // Popped before Build, which erases the collider from this same list.
        m_pendingColliders.pop_back();
        if (c->m_phys && c->m_phys->pending) Build(c);
    }
    // Just the bodies added since the last step; the others have their settings compared in
    // SyncIn.
    for (Rigidbody2D* rb : m_freshBodies) ApplySettings(*rb);
    for (Collider2D* c : m_freshColliders)
        if (!c->m_phys->pending && c->ShapeHash() != c->m_phys->builtHash) Rebuild(c);
    BuildJoints();
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsSystem::FixedStep() { Step(Time::fixedDeltaTime); }

// Scene to Box2D. Bodies go before colliders, because the second loop uses the movedByCode flags
// set in the first.
void PhysicsSystem::SyncIn(float dt) {
    for (Rigidbody2D* rb : m_bodies) {
        ApplySettings(*rb);
        b2Body* b = rb->m_body;
        Transform& t = rb->GetTransform();
        Vec2 wp;
        float wd;
        // Read before ReadPose, which overwrites it with the new parent.
        const Transform* oldParent = rb->m_pose.parent;
        rb->m_pose.movedByCode = ReadPose(t, rb->m_pose, wp, wd);
        if (rb->m_pose.movedByCode) {
            b->SetTransform(B2(wp), wd * kDeg2Rad);
            // SetTransform does not wake a body, and a sleeping one would hang in the air at its
            // new place.
            if (b->GetType() != b2_staticBody) b->SetAwake(true);
            if (t.GetParent() != oldParent) {
                rb->m_depth = DepthOf(t);
                // Sorting here would disturb the loop over m_bodies, so it is left to SyncOut.
                m_bodiesUnsorted = true;
            }
        }
        if (rb->m_hasMoveTarget || rb->m_hasMoveRotation) {
            // A move is done by lending the body a velocity for one step; Step gives these back
            // afterwards, so a body falling at -3 still falls at -3.
            rb->m_velocityBeforeMove = V2(b->GetLinearVelocity());
            rb->m_angularVelocityBeforeMove = b->GetAngularVelocity();
            if (rb->m_hasMoveTarget) {
                const b2Vec2 d = B2(rb->m_moveTarget) - b->GetPosition();
                // Box2D caps the travel per step, and a longer move would stop short. With a cap
                // of 2 units the jump starts at about 1.99.
                if (d.LengthSquared() > 0.99f * b2_maxTranslationSquared) {
                    // Beyond what one step may travel: jump there.
                    b->SetTransform(B2(rb->m_moveTarget), b->GetAngle());
                    b->SetLinearVelocity({0, 0});
                } else {
                    // The speed that covers the distance in exactly one step: 0.5 units with dt
                    // 0.02 gives 25. Unlike a jump, this meets obstacles on the way.
                    b->SetLinearVelocity((1.0f / dt) * d);
                }
            }
            if (rb->m_hasMoveRotation && !rb->freezeRotation) {
                const float da = rb->m_moveRotation * kDeg2Rad - b->GetAngle();
                // The same for turning, where the cap is a quarter turn.
                if (da * da > 0.99f * b2_maxRotationSquared) {
                    b->SetTransform(b->GetPosition(), rb->m_moveRotation * kDeg2Rad);
                    b->SetAngularVelocity(0);
                } else {
                    b->SetAngularVelocity(da / dt);
                }
            }
            b->SetAwake(true);
            m_moving.push_back(rb);
        }
    }

    for (Collider2D* c : m_colliders) {
        detail::ColliderPhysics& cp = *c->m_phys;
        if (cp.pending) continue;
        if (!cp.used) {
            // A touch area: nothing to follow until it is handed to the physics.
            if (c->usedByPhysics) Rebuild(c);
            continue;
        }
        // The hash is compared for each built collider in use, so a changed field takes effect at
        // the next step without a call to RefreshCollider.
        if (c->ShapeHash() != cp.builtHash) {
            Rebuild(c);
            continue;
        }
        if (!cp.body) continue;
        const SceneObject* poseObj;
        bool check;
        if (cp.ownBody) {
            Vec2 wp;
            float wd;
            check = ReadPose(c->GetTransform(), cp.pose, wp, wd);
            if (check) cp.body->SetTransform(B2(wp), wd * kDeg2Rad);
            poseObj = c->GetGameObject();
        } else {
            poseObj = cp.rb->GetGameObject();
            // A child collider can be moved on its own at any time, so it is checked each step.
            // One on the body's own object can differ just in scale, which shows up as a move by
            // code.
            check = poseObj != c->GetGameObject() || cp.rb->m_pose.movedByCode;
        }
        // A change of scale, or a child collider moved against its body, reshapes the fixtures.
        if (check && !NearAffine(Relative(*c, *poseObj), cp.builtRelative)) Rebuild(c);
    }
}

// Box2D to scene. Sorting comes first, so that a parent's transform is written before its children
// turn their world pose into a local one.
void PhysicsSystem::SyncOut() {
    if (m_bodiesUnsorted) {
        std::stable_sort(m_bodies.begin(), m_bodies.end(),
                         [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->m_depth < y->m_depth; });
        m_bodiesUnsorted = false;
    }
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        // Sleeping bodies have not moved, so their transforms are left alone, unless code moved
        // them this step.
        if (b->GetType() == b2_staticBody || (!b->IsAwake() && !rb->m_pose.movedByCode)) continue;
        Transform& t = rb->GetTransform();
        const Transform* parent = t.GetParent();
        const b2Vec2 p = b->GetPosition();
        const float deg = b->GetAngle() * kRad2Deg;
        const Vec3 old = t.GetLocalPosition();
        if (parent) {
            // The parent's inverse is taken after the parent was written, so the child's local
            // position fits its new pose. The z value is kept, as the physics knows nothing of it.
            const Vec2 lp = InverseMatrix(parent).Apply({p.x, p.y});
            t.SetLocalPosition({lp.x, lp.y, old.z});
            t.SetLocalRotationDeg(deg - parent->GetRotationDeg());
        } else {
            t.SetLocalPosition({p.x, p.y, old.z});
            t.SetLocalRotationDeg(deg);
        }
        detail::PoseSync& ps = rb->m_pose;
        // Read back from the transform instead of reusing the values written: ReadPose compares
        // exactly, and any rounding in between would look like a move by code.
        ps.localPos = t.GetLocalPosition();
        ps.localRot = t.GetLocalRotationDeg();
        ps.localScale = t.GetLocalScale();
        ps.parent = parent;
        ps.parentMatrix = parent ? Matrix(parent) : Affine2{};
        ps.movedByCode = false;
    }
}

void PhysicsSystem::Step(float dt) {
    // Not from inside itself: a contact callback that asks for a step gets none.
    WR_FAIL_IF(m_inStep || m_draining,
               "Physics2D: a step asked for while the world is locked (inside a physics callback) is "
               "refused; step from Update or FixedUpdate instead");
    // Refuses zero, negative and NaN; SyncIn divides by dt.
    if (!(dt > 0)) return;
    b2World& w = GetWorld();
    FlushPending();
    m_cacheOn = true;
    // Transforms may have changed since the cache was last filled. From here until SyncOut writes
    // them, they are expected to hold still.
    m_matrices.Clear();
    SyncIn(dt);
    // SyncIn has just compared settings and hashes for the full lists, so the fresh ones have done
    // their work.
    m_freshColliders.clear();
    m_freshBodies.clear();
    BuildJoints();
    for (Joint2D* j : m_joints)
        if (j->m_joint) j->Apply();

    // While this is set, the asserts on creating and destroying bodies and fixtures apply, and
    // FlushPending does nothing.
    m_inStep = true;
    w.Step(dt, kVelocityIterations, kPositionIterations);
    m_inStep = false;
    ++m_stepCount;

    for (Rigidbody2D* rb : m_moving) {
        if (!rb->m_body) continue;
        // Gives back the velocity from before the move and clears the targets, so a move lasts for
        // one step.
        if (rb->m_hasMoveTarget) rb->m_body->SetLinearVelocity(B2(rb->m_velocityBeforeMove));
        if (rb->m_hasMoveRotation) rb->m_body->SetAngularVelocity(rb->m_angularVelocityBeforeMove);
        rb->m_hasMoveTarget = rb->m_hasMoveRotation = false;
    }
    m_moving.clear();

    m_matrices.Clear();  // bodies move now; parents are written before their children
    SyncOut();
    // Between steps code may change transforms at any time, and cached matrices would go stale;
    // Matrix then reads them directly.
    m_cacheOn = false;
    m_matrices.Clear();
    // Last, with the step flag off and the transforms written, so callbacks see the poses this
    // step produced.
    DeliverEvents();
}

WR_ENGINE_SYSTEM(PhysicsSystem)

}  // namespace wr
