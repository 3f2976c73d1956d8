/*
 * Answers point and bounds queries for box, circle, polygon and edge colliders in local
 * coordinates, and turns their shapes into pieces that the physics world can build. Queries read
 * the public fields directly, so they need no world. BuildPieces appends pieces with the offset
 * already applied, and ShapeHash condenses the fields behind them, so that a change shows as a
 * different number. OnEnable, OnDisable and Refresh pass the collider on to PhysicsSystem, which
 * looks after its place in the world.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace wr {

namespace {
// Atomic, so colliders constructed on different threads still get different ids.
std::atomic<uint64_t> s_nextColliderId{1};

// Folds the bytes into h four at a time and the rest singly: 10 bytes take two words and two
// single bytes. The order of the input matters, so fields must be hashed in a fixed order. memcpy
// allows the data to be unaligned.
uint64_t HashMix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t w;
        std::memcpy(&w, p + i, 4);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
template <class T>
uint64_t HashOf(uint64_t h, const T& v) {
    return HashMix(h, &v, sizeof v);
}

uint64_t HashPoints(uint64_t h, const std::vector<Vec2>& pts) {
    h = HashOf(h, pts.size());
    return pts.empty() ? h : HashMix(h, pts.data(), pts.size() * sizeof(Vec2));
}

// Positive when b points to the left of a, negative to the right, 0 when they are parallel.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Positive for a counter-clockwise outline, negative for a clockwise one. The unit square from
// (0,0) by way of (1,0) sums to 0 + 1 + 1 + 0 = 2, which gives an area of 1.
float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

// Counts the edges crossed by a ray from q towards positive x; an odd number means inside.
bool PointInPolygon(const std::vector<Vec2>& poly, Vec2 q) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // The first test lets a vertex at the ray's height count for only one end of the range,
        // and it skips level edges, so the division is never by zero.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

void Bounds(const std::vector<Vec2>& pts, Vec2 offset, Vec2& mn, Vec2& mx) {
    if (pts.empty()) {
        mn = mx = offset;
        return;
    }
    // Starts from a real point rather than zero, which would pull the origin into the bounds.
    mn = mx = pts[0] + offset;
    for (Vec2 p : pts) {
        p += offset;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
}

// Expects counter-clockwise order; in a clockwise outline the real corners would come out
// negative. Straight corners give 0 and pass.
bool IsConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < 0) return false;
    return true;
}

/// Splits a simple polygon (counter-clockwise) into triangles by ear clipping.
bool Triangulate(std::vector<Vec2> p, std::vector<std::vector<Vec2>>& out) {
    // Each round cuts off one ear, a convex corner whose triangle holds no other vertex. Five
    // points take two rounds, and the three left over make the third triangle.
    int guard = 0;
    while (p.size() > 3) {
        const size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Cross(b - a, c - b) <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                const Vec2 q = p[k];
                // A point on the border counts as inside, so an ear that touches another vertex is
                // not cut.
                if (Cross(b - a, q - a) >= 0 && Cross(c - b, q - b) >= 0 && Cross(a - c, q - c) >= 0) empty = false;
            }
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // Triangles cut before giving up stay in out, and the caller still builds them.
        if (!clipped || ++guard > 10000) return false;
    }
    if (p.size() == 3 && Cross(p[1] - p[0], p[2] - p[1]) > 0) out.push_back(p);
    return true;
}
}  // namespace

Collider2D::Collider2D() : m_id(s_nextColliderId++) {}
Collider2D::~Collider2D() = default;

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    if (m_phys) return PhysicsSystem::AttachedBodyOf(*this);
    return PhysicsSystem::FindBodyFor(*this);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    // Without an object there is no transform to convert the point with.
    if (!GetGameObject()) return false;
    return OverlapLocalPoint(GetTransform().InverseTransformPoint(worldPoint));
}

void Collider2D::Refresh() { PhysicsSystem::Instance().RefreshCollider(this); }

void Collider2D::OnEnable() { PhysicsSystem::Instance().AddCollider(this); }
void Collider2D::OnDisable() { PhysicsSystem::Instance().RemoveCollider(this); }

// Covers the fields that all shapes share; subclasses continue from this value with their own. A
// new field that affects the pieces or fixtures must be added to a hash, or its change goes
// unnoticed.
uint64_t Collider2D::ShapeHash() const {
    uint64_t h = 1469598103934665603ull;
    h = HashOf(h, offset);
    h = HashOf(h, isTrigger);
    h = HashOf(h, friction);
    h = HashOf(h, bounciness);
    h = HashOf(h, density);
    h = HashOf(h, usedByPhysics);
    return h;
}

// Box.

bool BoxCollider2D::OverlapLocalPoint(Vec2 p) const {
    const Vec2 d = p - offset;
    // A negative size acts like a positive one, and the border counts as inside: with size 2 and
    // no offset, x = 1 is a hit.
    return std::fabs(d.x) <= std::fabs(size.x) * 0.5f && std::fabs(d.y) <= std::fabs(size.y) * 0.5f;
}

void BoxCollider2D::GetLocalBounds(Vec2& mn, Vec2& mx) const {
    const Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    mn = offset - h;
    mx = offset + h;
}

void BoxCollider2D::BuildPieces(std::vector<Piece>& out) const {
    const Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    Piece p;
    p.kind = Piece::Polygon;
    // Counter-clockwise from the lower left, as polygon pieces require.
    p.points = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y}, offset + Vec2{-h.x, h.y}};
    out.push_back(std::move(p));
}

uint64_t BoxCollider2D::ShapeHash() const { return HashOf(Collider2D::ShapeHash(), size); }

// Circle.

bool CircleCollider2D::OverlapLocalPoint(Vec2 p) const { return (p - offset).SqrLength() <= radius * radius; }

void CircleCollider2D::GetLocalBounds(Vec2& mn, Vec2& mx) const {
    // A negative radius acts like a positive one, matching the hit test, which squares it.
    const float r = std::fabs(radius);
    mn = offset - Vec2{r, r};
    mx = offset + Vec2{r, r};
}

void CircleCollider2D::BuildPieces(std::vector<Piece>& out) const {
    Piece p;
    p.kind = Piece::Circle;
    p.center = offset;
    p.radius = std::fabs(radius);
    out.push_back(std::move(p));
}

uint64_t CircleCollider2D::ShapeHash() const { return HashOf(Collider2D::ShapeHash(), radius); }

// Polygon.

bool PolygonCollider2D::OverlapLocalPoint(Vec2 p) const {
    if (points.size() < 3) return false;
    // Moving the one point back by the offset saves shifting the whole outline.
    return PointInPolygon(points, p - offset);
}

void PolygonCollider2D::GetLocalBounds(Vec2& mn, Vec2& mx) const { Bounds(points, offset, mn, mx); }

void PolygonCollider2D::BuildPieces(std::vector<Piece>& out) const {
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    for (Vec2 p : points) {
        p += offset;
        // Points less than 1e-6 apart (1e-12 squared) are merged, since an edge of no length has
        // no direction for the corner tests. The loop below does the same where the outline
        // closes.
        if (!pts.empty() && (p - pts.back()).SqrLength() < 1e-12f) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() < 1e-12f) pts.pop_back();
    WR_FAIL_IF(pts.size() < 3, "PolygonCollider2D on {}: fewer than 3 distinct points; no shape",
               GetGameObject() ? GetGameObject()->Path() : "?");
    // Either winding is accepted from the user, but IsConvex, Triangulate and the pieces all need
    // counter-clockwise order.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
    constexpr size_t kMax = 8;  // Box2D's vertex limit per convex piece
    if (IsConvex(pts)) {
        // A fan of convex pieces sharing the first vertex.
        for (size_t start = 1; start + 1 < pts.size(); start += kMax - 2) {
            // The step of 6 makes the next piece begin with the last point of this one, so the two
            // share an edge and leave no gap. Ten points give the pieces 0 to 7 and 0, 7, 8, 9.
            Piece piece;
            piece.points.push_back(pts[0]);
            for (size_t i = start; i < pts.size() && piece.points.size() < kMax; ++i) piece.points.push_back(pts[i]);
            if (piece.points.size() >= 3) out.push_back(std::move(piece));
        }
        return;
    }
    std::vector<std::vector<Vec2>> tris;
    if (!Triangulate(pts, tris))
        Log::Warning("PolygonCollider2D on {}: the outline crosses itself; shape is partial",
                     GetGameObject() ? GetGameObject()->Path() : "?");
    for (auto& t : tris) {
        Piece piece;
        piece.points = std::move(t);
        out.push_back(std::move(piece));
    }
}

uint64_t PolygonCollider2D::ShapeHash() const { return HashPoints(Collider2D::ShapeHash(), points); }

// Edge chain.

bool EdgeCollider2D::OverlapLocalPoint(Vec2) const { return false; }

void EdgeCollider2D::GetLocalBounds(Vec2& mn, Vec2& mx) const { Bounds(points, offset, mn, mx); }

void EdgeCollider2D::BuildPieces(std::vector<Piece>& out) const {
    WR_FAIL_IF(points.size() < 2, "EdgeCollider2D on {}: fewer than 2 points; no shape",
               GetGameObject() ? GetGameObject()->Path() : "?");
    Piece p;
    p.kind = Piece::Chain;
    p.oneWay = oneWay;
    // The order of the points is kept, because with oneWay it decides which side is solid.
    for (Vec2 v : points) p.points.push_back(v + offset);
    out.push_back(std::move(p));
}

// oneWay is hashed too, since switching it changes the piece while the points stay the same.
uint64_t EdgeCollider2D::ShapeHash() const { return HashOf(HashPoints(Collider2D::ShapeHash(), points), oneWay); }

WR_REGISTER_COMPONENT(Collider2D) {
    t.Field("offset", &Collider2D::offset)
        .Field("isTrigger", &Collider2D::isTrigger)
        .Field("friction", &Collider2D::friction)
        .Field("bounciness", &Collider2D::bounciness)
        .Field("density", &Collider2D::density)
        .Field("usedByPhysics", &Collider2D::usedByPhysics);
}
// The shapes list only the fields they add; the shared ones are registered with Collider2D above.
WR_REGISTER_COMPONENT(BoxCollider2D) { t.Field("size", &BoxCollider2D::size); }
WR_REGISTER_COMPONENT(CircleCollider2D) { t.Field("radius", &CircleCollider2D::radius); }
WR_REGISTER_COMPONENT(PolygonCollider2D) { t.Field("points", &PolygonCollider2D::points); }
WR_REGISTER_COMPONENT(EdgeCollider2D) { t.Field("points", &EdgeCollider2D::points).Field("oneWay", &EdgeCollider2D::oneWay); }

}  // namespace wr
