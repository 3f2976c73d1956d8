// Colliders in the world: which body they join, and their shapes as Box2D fixtures.

#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Check.h"

#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wr {

using detail::B2;

namespace {

/// Drops points closer than Box2D can tell apart; returns false when no usable shape is left.
bool CleanChain(std::vector<b2Vec2>& v) {
    // Each point is measured against the last one kept, not against its neighbour in the input, so
    // a long run of tiny steps still advances. With a slop of 0.005 the limit is 0.01: of x = 0,
    // 0.006, 0.012 the middle point goes and 0.012 stays.
    std::vector<b2Vec2> out;
    out.reserve(v.size());
    const float minSq = 4.0f * b2_linearSlop * b2_linearSlop;
    for (const b2Vec2& p : v)
        if (std::isfinite(p.x) && std::isfinite(p.y) && (out.empty() || b2DistanceSquared(out.back(), p) > minSq))
            out.push_back(p);
    v.swap(out);
    // The chain code in Build reads v[1] and v[n - 2], so a single point cannot pass.
    return v.size() >= 2;
}

/// A convex polygon Box2D accepts: 3..8 points far enough apart, with an area.
bool UsablePolygon(const std::vector<b2Vec2>& v) {
    if (v.size() < 3 || v.size() > b2_maxPolygonVertices) return false;
    std::vector<b2Vec2> w;
    // The same weld distance b2PolygonShape::Set uses. Counting the points left after welding here
    // tells beforehand whether Set would end up with fewer than three.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (const b2Vec2& p : v) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        bool unique = true;
        for (const b2Vec2& q : w)
            if (b2DistanceSquared(p, q) < weld) unique = false;
        if (unique) w.push_back(p);
    }
    if (w.size() < 3) return false;
    float area = 0;
    // Cross products of a triangle fan around w[0] add up to twice the signed area. A unit square
    // gives 0 + 1 + 1 + 0 = 2, halved to 1 below; fabs accepts either winding.
    for (size_t i = 0; i < w.size(); ++i) area += b2Cross(w[i] - w[0], w[(i + 1) % w.size()] - w[0]);
    return std::fabs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Colliders.

void PhysicsSystem::AddCollider(Collider2D* c) {
    if (c && IsLocked()) {
        m_deferred.push_back({DeferredOp::AddCollider, c});
        return;
    }
    if (!c || c->m_phys || !c->GetGameObject()) return;
    // An existing m_phys marks the collider as registered, which is what turns a second add into a
    // no-op above.
    c->m_phys = std::make_unique<detail::ColliderPhysics>();
    m_colliders.push_back(c);
    // Fresh colliders get their shape hash checked again in FlushPending, so values changed right
    // after the add still reach the fixtures.
    m_freshColliders.push_back(c);
    Rigidbody2D* rb = FindBodyFor(*c);
    if (rb && !rb->m_body) {
        // Its body joins in a moment (a later component of the same activation).
        c->m_phys->pending = true;
        m_pendingColliders.push_back(c);
        return;
    }
    Build(c);
}

// Takes the collider out for good. The body pointer is read first because m_phys, which holds it,
// is gone by the end; the fixtures go before the mass is worked out again, or the body would keep
// their weight.
void PhysicsSystem::RemoveCollider(Collider2D* c) {
    if (c && IsLocked()) {
        m_deferred.push_back({DeferredOp::RemoveCollider, c});
        return;
    }
    if (!c || !c->m_phys) return;
    Rigidbody2D* rb = c->m_phys->rb;
    DestroyFixtures(*c->m_phys);
    if (rb && rb->m_body) ApplyMass(*rb);
    std::erase(m_colliders, c);
    std::erase(m_pendingColliders, c);
    std::erase(m_freshColliders, c);
    // Contacts that ended with it end now, while both sides can still be told.
    for (auto& [key, p] : m_pairs)
        if (!p.dead && (p.a.Get() == c || p.b.Get() == c) && p.contacts.empty()) QueueEvents(p, true);
    c->m_phys.reset();
    // Comes last, when the collider is out of the lists and has no m_phys left, so whatever runs
    // from here finds it already removed.
    Drain();
}

void PhysicsSystem::RefreshCollider(Collider2D* c) {
    // A pending collider has no fixtures yet, and FlushPending will build it from its current
    // values anyway.
    if (c && c->m_phys && !c->m_phys->pending) Rebuild(c);
}

// Makes the fixtures again from scratch, looking up the body anew. Build sets the mass of the new
// body; a different old body has just lost fixtures, so its mass is redone here.
void PhysicsSystem::Rebuild(Collider2D* c) {
    detail::ColliderPhysics& cp = *c->m_phys;
    Rigidbody2D* old = cp.rb;
    DestroyFixtures(cp);
    cp.rb = nullptr;
    Build(c);
    if (old && old != cp.rb && old->m_body) ApplyMass(*old);
}

void PhysicsSystem::DestroyFixtures(detail::ColliderPhysics& cp) {
    WR_ASSERT(!m_inStep, "fixtures destroyed while Box2D steps");
    if (cp.body && m_world) {
        // A collider's own static body takes its fixtures with it. A Rigidbody2D's body may carry
        // fixtures of other colliders, so there just the ones listed here are removed.
        if (cp.ownBody) {
            m_world->DestroyBody(cp.body);
        } else {
            for (b2Fixture* f : cp.fixtures) cp.body->DestroyFixture(f);
        }
    }
    cp.fixtures.clear();
    cp.body = nullptr;
    cp.ownBody = false;
}

// Expects the old fixtures to be gone already, since it overwrites cp.body and appends to
// cp.fixtures. What it records here (hash, relative matrix, pose) is what SyncIn later compares
// with to decide on a rebuild.
void PhysicsSystem::Build(Collider2D* c) {
    detail::ColliderPhysics& cp = *c->m_phys;
    std::erase(m_pendingColliders, c);
    cp.pending = false;
    Rigidbody2D* rb = FindBodyFor(*c);
    if (rb && !rb->m_body) rb = nullptr;  // its body is not in the world: stand still for now
    cp.rb = rb;
    cp.builtHash = c->ShapeHash();
    cp.used = c->usedByPhysics;
    // Still registered, but without fixtures; cp.used stays false until SyncIn sees the flag
    // turned on and rebuilds.
    if (!c->usedByPhysics) return;

    const SceneObject* poseObj = rb ? rb->GetGameObject() : c->GetGameObject();
    // Body position and rotation are taken off, scale is not: Box2D bodies have no scale, so it
    // has to be baked into the shape points.
    cp.builtRelative = Relative(*c, *poseObj);
    if (rb) {
        cp.body = rb->m_body;
    } else {
        Transform& t = c->GetTransform();
        const Affine2& m = Matrix(&t);
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position = {m.tx, m.ty};
        bd.angle = t.GetRotationDeg() * kDeg2Rad;
        cp.body = GetWorld().CreateBody(&bd);
        cp.ownBody = true;
        // The pose as built is the baseline for ReadPose; without it the next step would take this
        // collider for moved.
        cp.pose.localPos = t.GetLocalPosition();
        cp.pose.localRot = t.GetLocalRotationDeg();
        cp.pose.localScale = t.GetLocalScale();
        cp.pose.parent = t.GetParent();
        cp.pose.parentMatrix = t.GetParent() ? Matrix(t.GetParent()) : Affine2{};
    }

    std::vector<Collider2D::Piece> pieces;
    c->BuildPieces(pieces);
    const Affine2& R = cp.builtRelative;
    // Lengths of the matrix columns, which are the scale factors along each axis. Box2D has no
    // ellipses, so a circle takes the larger one: radius 0.5 under scale (2, 3) becomes 1.5.
    const float sx = std::sqrt(R.a * R.a + R.b * R.b), sy = std::sqrt(R.c * R.c + R.d * R.d);

    b2FixtureDef fd;
    fd.friction = std::max(0.0f, c->friction);
    fd.restitution = std::max(0.0f, c->bounciness);
    // Zero density keeps a trigger from adding mass to its body.
    fd.density = c->isTrigger ? 0.0f : std::max(0.0f, c->density);
    fd.isSensor = c->isTrigger;
    // The way back from a fixture to its collider, for contacts and filters.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    bool warned = false;
    auto warn = [&](const char* what) {
        if (warned) return;
        warned = true;
        Log::Warning("{} on {}: {}; that part of the shape is left out", c->TypeName(), c->GetGameObject()->Path(), what);
    };
    for (const auto& piece : pieces) {
        switch (piece.kind) {
            case Collider2D::Piece::Circle: {
                b2CircleShape s;
                s.m_p = B2(R.Apply(piece.center));
                s.m_radius = piece.radius * std::max(sx, sy);
                // Written as a negated comparison so that a NaN radius is refused too.
                if (!(s.m_radius > b2_linearSlop * 0.5f) || !std::isfinite(s.m_radius)) {
                    warn("the circle is too small for the physics");
                    break;
                }
                // CreateFixture clones the shape, so pointing at a local that dies with this block
                // is fine.
                fd.shape = &s;
                cp.fixtures.push_back(cp.body->CreateFixture(&fd));
                break;
            }
            case Collider2D::Piece::Polygon: {
                std::vector<b2Vec2> v;
                for (Vec2 p : piece.points) v.push_back(B2(R.Apply(p)));
                if (!UsablePolygon(v)) {
                    warn("a polygon piece is too small or flat for the physics");
                    break;
                }
                b2PolygonShape s;
                s.Set(v.data(), static_cast<int32>(v.size()));
                fd.shape = &s;
                cp.fixtures.push_back(cp.body->CreateFixture(&fd));
                break;
            }
            case Collider2D::Piece::Chain: {
                std::vector<b2Vec2> v;
                for (Vec2 p : piece.points) v.push_back(B2(R.Apply(p)));
                if (!CleanChain(v)) {
                    warn("the edge is too short for the physics");
                    break;
                }
                // Box2D chains collide from the right of their direction only; two chains facing
                // away from each other make an edge that is solid from both sides and smooth at
                // its joints. A one-way edge is one chain, turned so its left side is solid.
                if (piece.oneWay) std::reverse(v.begin(), v.end());
                for (int dir = 0; dir < (piece.oneWay ? 1 : 2); ++dir) {
                    if (dir == 1) std::reverse(v.begin(), v.end());
                    const size_t n = v.size();
                    // Ghost points continue the end segments straight on, so the open ends act
                    // like flat ground. From (0,0) to (1,0) they are (-1,0) and (2,0).
                    const b2Vec2 prev = v[0] + (v[0] - v[1]);
                    const b2Vec2 next = v[n - 1] + (v[n - 1] - v[n - 2]);
                    b2ChainShape s;
                    s.CreateChain(v.data(), static_cast<int32>(n), prev, next);
                    fd.shape = &s;
                    cp.fixtures.push_back(cp.body->CreateFixture(&fd));
                }
                break;
            }
        }
    }
    // After the last fixture, since the mass is computed from all the body's fixtures.
    if (rb) ApplyMass(*rb);
}

}  // namespace wr
