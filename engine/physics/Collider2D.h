#pragma once
// 2D colliders. Shapes are described in the local coordinates of their object (offset and
// sizes are local units, scaled by the object's transform), so they can be read and hit-tested
// without a physics world. With a Rigidbody2D on the object or on an ancestor, the collider
// becomes part of that body; without one it is static.

#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wr {

class Rigidbody2D;
class PhysicsSystem;
namespace detail {
struct ColliderPhysics;
}

class Collider2D : public Component {
    WR_COMPONENT(Collider2D, Component)
public:
    Collider2D();
    ~Collider2D() override;

    Vec2 offset{};           ///< shape centre relative to the object, local units
    bool isTrigger = false;  ///< reports overlaps, pushes nothing
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;  ///< used when the body takes its mass from its colliders
    /// False for colliders that only catch touches: they stay out of the physics world.
    bool usedByPhysics = true;

    /// The body this collider moves with (nearest Rigidbody2D up the tree), or null when static.
    Rigidbody2D* GetAttachedRigidbody() const;

    /// Whether a point in the object's local coordinates lies inside the shape.
    /// Edges have no inside: they never contain a point.
    virtual bool OverlapLocalPoint(Vec2 localPoint) const = 0;
    /// The same for a point in world coordinates, through the object's transform.
    bool OverlapPoint(Vec2 worldPoint) const;
    /// Axis-aligned bounds of the shape in local coordinates.
    virtual void GetLocalBounds(Vec2& min, Vec2& max) const = 0;

    /// Rebuilds the shape in the physics world after fields were changed from code.
    /// (Changes of the fields above are also picked up before the next physics step.)
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    /// Creation order, used to deliver contact events in a stable order.
    uint64_t GetId() const { return m_id; }

protected:
    friend class PhysicsSystem;
    /// The shape as convex pieces in local coordinates (offset applied), for the world to build.
    struct Piece {
        enum Kind { Circle, Polygon, Chain } kind = Polygon;
        Vec2 center{};             // circle
        float radius = 0;          // circle
        std::vector<Vec2> points;  // polygon (convex, counter-clockwise) or chain (open line)
        bool oneWay = false;       // chain: solid only from the left of its walking direction
    };
    virtual void BuildPieces(std::vector<Piece>& out) const = 0;
    /// A cheap fingerprint of the fields that change the shape.
    virtual uint64_t ShapeHash() const;

private:
    uint64_t m_id;
    std::unique_ptr<detail::ColliderPhysics> m_phys;  // fixtures in the world, owned by the physics system
};

class BoxCollider2D : public Collider2D {
    WR_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vec2 size{1, 1};

    bool OverlapLocalPoint(Vec2 localPoint) const override;
    void GetLocalBounds(Vec2& min, Vec2& max) const override;

protected:
    void BuildPieces(std::vector<Piece>& out) const override;
    uint64_t ShapeHash() const override;
};

class CircleCollider2D : public Collider2D {
    WR_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;

    bool OverlapLocalPoint(Vec2 localPoint) const override;
    void GetLocalBounds(Vec2& min, Vec2& max) const override;

protected:
    void BuildPieces(std::vector<Piece>& out) const override;
    uint64_t ShapeHash() const override;
};

/// A closed outline; concave outlines are split into convex pieces.
class PolygonCollider2D : public Collider2D {
    WR_COMPONENT(PolygonCollider2D, Collider2D)
public:
    std::vector<Vec2> points;

    bool OverlapLocalPoint(Vec2 localPoint) const override;
    void GetLocalBounds(Vec2& min, Vec2& max) const override;

protected:
    void BuildPieces(std::vector<Piece>& out) const override;
    uint64_t ShapeHash() const override;
};

/// An open line of connected edges (level terrain), smooth at the joints. Solid from both sides,
/// or with oneWay only from the left as one walks from the first point to the last: above a line
/// drawn left to right. Bodies coming from the other side pass through (and a one-way edge is
/// cheaper: Box2D makes half the contacts with it).
class EdgeCollider2D : public Collider2D {
    WR_COMPONENT(EdgeCollider2D, Collider2D)
public:
    std::vector<Vec2> points;
    bool oneWay = false;

    bool OverlapLocalPoint(Vec2 localPoint) const override;
    void GetLocalBounds(Vec2& min, Vec2& max) const override;

protected:
    void BuildPieces(std::vector<Piece>& out) const override;
    uint64_t ShapeHash() const override;
};

}  // namespace wr
