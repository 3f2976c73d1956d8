// Layer pairs, ray casts and overlap queries, and the static Physics2D front.

#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wr {

using detail::B2;
using detail::ColliderOf;
using detail::V2;

namespace {

// Tests the bit of the collider's layer: mask 5 (binary 101) lets layers 0 and 2 through. The cast
// to unsigned keeps the shift free of sign trouble for kAllLayers, which is -1 as an int.
bool InLayerMask(const Collider2D* c, int mask) {
    // A collider without an object counts as layer 0, while a layer outside 0..31 has no bit and
    // passes every mask.
    const int layer = c->GetGameObject() ? c->GetGameObject()->GetLayer() : 0;
    return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layers and queries.

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    WR_FAIL_IF(a < 0 || a > 31 || b < 0 || b > 31, "IgnoreLayerCollision: layers must be 0..31, got {} and {}", a, b);
    // The table holds 32 rows of 32, and both mirrored cells are set so that the order of the
    // arguments never matters: layers 3 and 5 use cells 101 and 163.
    m_ignoreLayers[static_cast<size_t>(a * 32 + b)] = ignore;
    m_ignoreLayers[static_cast<size_t>(b * 32 + a)] = ignore;
    if (!m_world) return;
    // Box2D filters a pair when its contact is made, so a changed rule has to be announced to the
    // existing fixtures. Refilter marks their contacts for another check and lets new pairs form;
    // both take effect in the next step.
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range are never ignored, so LayersCollide answers true for them.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return m_ignoreLayers[static_cast<size_t>(a * 32 + b)];
}

bool PhysicsSystem::LayersCollide(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }

namespace {
struct RayCollector : b2RayCastCallback {
    int mask;
    bool triggers;
    std::vector<RaycastHit2D> hits;
    // The return value steers Box2D's cast: -1 skips this fixture as if it were not there, and 1
    // goes on with the full ray. Fixtures arrive in no useful order, so the first one reported
    // need not be the nearest.
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || (!triggers && f->IsSensor()) || !InLayerMask(c, mask)) return -1;
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = PhysicsSystem::AttachedBodyOf(*c);
        h.point = V2(point);
        h.normal = V2(normal);
        h.fraction = fraction;
        hits.push_back(h);
        return 1;  // keep going: the closest is picked afterwards
    }
};

// Gathers candidates only. Box2D compares against enlarged bounding boxes and may report a fixture
// once for each of its child shapes, so the callers test the exact shape and remove duplicates.
struct AabbCollector : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// One collider can own several fixtures and so appear several times. Sorting by id puts the
// repeats side by side for std::unique and gives a stable order, lowest id first.
void SortAndUnique(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(), [](Collider2D* x, Collider2D* y) { return x->GetId() < y->GetId(); });
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
}  // namespace

std::vector<RaycastHit2D> PhysicsSystem::Raycast(Vec2 origin, Vec2 dir, float distance, int layerMask, bool all) {
    // Lets changes that are still pending reach the world before it is queried; the overlap
    // queries begin the same way.
    FlushPending();
    std::vector<RaycastHit2D> out;
    const Vec2 d = dir.Normalized();
    if (d.SqrLength() == 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance)) return out;
    // An infinite distance, the default of the public calls, is cut to 100000 because the end
    // point must be finite. A negative distance becomes 0 and yields no hits, and Box2D is never
    // handed a ray without length.
    const float len = std::min(std::max(distance, 0.0f), 1e5f);
    if (len <= 0) return out;
    RayCollector rc;
    rc.mask = layerMask;
    rc.triggers = queriesHitTriggers;
    GetWorld().RayCast(&rc, B2(origin), B2(origin + d * len));
    // Stable, so hits at equal fractions keep the order in which Box2D reported them.
    std::stable_sort(rc.hits.begin(), rc.hits.end(),
                     [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.fraction < y.fraction; });
    for (RaycastHit2D& h : rc.hits) {
        // The fraction refers to the clamped length: 0.25 of a 40 unit ray is 10 units.
        h.distance = h.fraction * len;
        // One hit per collider: the nearest (an edge is two chains, a polygon several pieces).
        if (std::any_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; })) continue;
        out.push_back(h);
        // The hits are already sorted, so the first one kept is the nearest.
        if (!all) break;
    }
    return out;
}

std::vector<Collider2D*> PhysicsSystem::OverlapPoint(Vec2 p, int layerMask, bool all) {
    FlushPending();
    AabbCollector q;
    b2AABB box;
    // The small box only finds candidates near the point; TestPoint below decides. Edge and chain
    // shapes have no inside, so Box2D's TestPoint is false for them.
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    GetWorld().QueryAABB(&q, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if (!c || (!queriesHitTriggers && f->IsSensor()) || !InLayerMask(c, layerMask)) continue;
        if (f->TestPoint(B2(p))) out.push_back(c);
    }
    SortAndUnique(out);
    // The single result is the collider with the lowest id, not the one nearest to the point.
    if (!all && out.size() > 1) out.resize(1);
    return out;
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircle(Vec2 center, float r, int layerMask, bool all) {
    FlushPending();
    std::vector<Collider2D*> out;
    // Written as a negation so that NaN is rejected along with negative radii. A radius of 0 is
    // accepted.
    if (!(r >= 0) || !std::isfinite(r)) return out;
    AabbCollector q;
    b2AABB box;
    box.lowerBound = {center.x - r, center.y - r};
    box.upperBound = {center.x + r, center.y + r};
    GetWorld().QueryAABB(&q, box);
    b2CircleShape circle;
    // The circle keeps its centre at its own origin and is placed by the transform, the form
    // b2TestOverlap expects.
    circle.m_radius = r;
    b2Transform at;
    at.Set(B2(center), 0);
    for (b2Fixture* f : q.found) {
        Collider2D* c = ColliderOf(f);
        if (!c || (!queriesHitTriggers && f->IsSensor()) || !InLayerMask(c, layerMask)) continue;
        const b2Shape* s = f->GetShape();
        // A chain has one child per segment, and each child must be tested by itself. One
        // overlapping child is enough, hence the break.
        for (int32 i = 0; i < s->GetChildCount(); ++i)
            if (b2TestOverlap(&circle, 0, s, i, at, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
    }
    SortAndUnique(out);
    if (!all && out.size() > 1) out.resize(1);
    return out;
}

// ---------------------------------------------------------------------------------------------
// The static front.

Transform* Collision2D::GetTransform() const { return gameObject ? &gameObject->GetTransform() : nullptr; }

Vec2 Physics2D::GetGravity() { return PhysicsSystem::Instance().GetGravity(); }
void Physics2D::SetGravity(Vec2 g) { PhysicsSystem::Instance().SetGravity(g); }
bool Physics2D::GetQueriesHitTriggers() { return PhysicsSystem::Instance().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { PhysicsSystem::Instance().queriesHitTriggers = on; }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto v = PhysicsSystem::Instance().Raycast(origin, direction, distance, layerMask, false);
    // An empty result turns into a default hit, whose null collider makes it false in a condition.
    return v.empty() ? RaycastHit2D{} : v[0];
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return PhysicsSystem::Instance().Raycast(origin, direction, distance, layerMask, true);
}
Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    auto v = PhysicsSystem::Instance().OverlapPoint(point, layerMask, false);
    return v.empty() ? nullptr : v[0];
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    return PhysicsSystem::Instance().OverlapPoint(point, layerMask, true);
}
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
    auto v = PhysicsSystem::Instance().OverlapCircle(center, radius, layerMask, false);
    return v.empty() ? nullptr : v[0];
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    // The list is ordered by collider id, not by distance from the centre.
    return PhysicsSystem::Instance().OverlapCircle(center, radius, layerMask, true);
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsSystem::Instance().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsSystem::Instance().GetIgnoreLayerCollision(a, b); }
bool Physics2D::IsLocked() { return PhysicsSystem::Instance().IsLocked(); }
int64_t Physics2D::GetStepCount() { return PhysicsSystem::Instance().GetStepCount(); }

}  // namespace wr
