/*
 * Keeps a rectangle as its lowest and highest corner, with touching edges counted as inside, and
 * treats one whose min exceeds its max as empty.
 */
#pragma once
// An axis-aligned rectangle in world or screen units.

#include "engine/core/Math.h"

#include <algorithm>
#include <limits>

namespace wr {

// Starts inverted, so the first Encapsulate sets both corners to that point. Center and Size mean
// nothing until then.
struct Rect2 {
    Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};

    static Rect2 FromCorners(Vec2 a, Vec2 b) {
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    }
    bool IsEmpty() const { return min.x > max.x || min.y > max.y; }
    void Encapsulate(Vec2 p) {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
    bool Overlaps(const Rect2& o) const {
        return !IsEmpty() && !o.IsEmpty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Rectangles that lie apart give an inverted, empty result: x from 0 to 2 and from 3 to 5
    // gives min 3 and max 2.
    Rect2 Intersect(const Rect2& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    Vec2 Center() const { return (min + max) * 0.5f; }
    Vec2 Size() const { return max - min; }
};

}  // namespace wr
