/*
 * Turns the edge chain on its own object into textured triangles and draws them column by column.
 * Rebuild, run from Awake, cuts the ground under the chain at tile borders and appends each
 * column's fill and then its strip to shared vertex and index arrays, with the ranges noted in a
 * Column. Draw transforms just the columns in view and submits the two ranges separately.
 * OpaqueRect works from the same points and fill bottom, so it agrees with the mesh. Changed
 * points, sprites, surfaceRow or depth show after another Rebuild, while the tint and the
 * transform are read at each draw.
 */
#include "game/drive/GroundMesh.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {

WR_REGISTER_COMPONENT(GroundMesh) {
    t.Field("atlas", &GroundMesh::atlas)
        .Field("fillSprite", &GroundMesh::fillSprite)
        .Field("topSprite", &GroundMesh::topSprite)
        .Field("color", &GroundMesh::color)
        .Field("surfaceRow", &GroundMesh::surfaceRow)
        .Field("depth", &GroundMesh::depth);
}

namespace {
/// Columns of this width (local units) are culled together.
constexpr float kColumnWidth = 512;
/// Pieces steeper than this (rise over run) are walls: fill only.
constexpr float kWallSlope = 3;

/// The part of a convex polygon with lo <= coordinate <= hi along one axis.
std::vector<Vec2> ClipBand(const std::vector<Vec2>& in, bool alongY, float lo, float hi) {
    // Keeps the half of the polygon on one side of the bound: corners inside are copied, and an
    // edge that crosses the bound adds its crossing point. The corner order is kept, so a convex
    // polygon stays convex.
    auto clip = [&](const std::vector<Vec2>& poly, float bound, bool keepAbove) {
        std::vector<Vec2> out;
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % n];
            const float ca = alongY ? a.y : a.x, cb = alongY ? b.y : b.x;
            const bool ina = keepAbove ? ca >= bound : ca <= bound;
            const bool inb = keepAbove ? cb >= bound : cb <= bound;
            if (ina) out.push_back(a);
            if (ina != inb) {
                // One end is inside and the other is not, so ca and cb differ and the divisor is
                // not zero. An edge from 500 to 520 cut at 512 gives t = 12 / 20 = 0.6.
                const float t = (bound - ca) / (cb - ca);
                out.push_back(a + (b - a) * t);
            }
        }
        return out;
    };
    std::vector<Vec2> p = clip(in, lo, true);
    if (p.size() < 3) return {};
    p = clip(p, hi, false);
    return p.size() < 3 ? std::vector<Vec2>{} : p;
}
}  // namespace

void GroundMesh::Awake() { Rebuild(); }

// Appends a polygon as a fan around its first corner, which covers it exactly only if it is
// convex. Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4. The indices count from the start
// of the whole array until Rebuild shifts them.
void GroundMesh::AddPolygon(const std::vector<Vec2>& poly, const AtlasSprite& s, float cellX, float cellY, float tile) {
    const int base = static_cast<int>(m_pos.size());
    for (const Vec2& p : poly) {
        m_pos.push_back(p);
        // Texture rows count down from the top of the tile.
        const float u = (p.x - cellX) / tile, v = 1 - (p.y - cellY) / tile;
        // The coordinates are texels inside the sprite's part of the atlas; Draw divides them by
        // the texture size. With a tile of 256, a corner 64 units right of the cell's edge lies a
        // quarter of the way into the sprite.
        m_uv.push_back(
            {static_cast<float>(s.x) + u * static_cast<float>(s.w), static_cast<float>(s.y) + v * static_cast<float>(s.h)});
    }
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        m_indices.push_back(base);
        m_indices.push_back(base + static_cast<int>(i));
        m_indices.push_back(base + static_cast<int>(i) + 1);
    }
}

// Needs a.x < b.x, which Rebuild ensures by its segment tests. Both long sides are offset from the
// curve in y only, so pieces of different slope still share their vertical edge.
void GroundMesh::AddStrip(Vec2 a, Vec2 b, const AtlasSprite& s) {
    // The strip repeats every picture width; cut the piece where a repeat begins.
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    // One picture row is one local unit: with surfaceRow 16 and a picture 64 high, the strip
    // reaches 16 units above the curve and 48 below it.
    const float above = surfaceRow, below = h - surfaceRow;
    float x = a.x;
    // The tolerance ends the loop when rounding leaves a sliver thinner than a thousandth of a
    // unit.
    while (x < b.x - 1e-3f) {
        // Repeats start at multiples of the picture width from the local origin, not at the piece,
        // so the pattern runs on across segments and columns. With a width of 128, a piece from
        // 100 to 300 becomes 100 to 128, 128 to 256 and 256 to 300.
        const float cell = std::floor(x / w) * w;
        const float xe = std::min(b.x, cell + w);
        const float ya = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        const float yb = a.y + (b.y - a.y) * (xe - a.x) / (b.x - a.x);
        const float u0 = static_cast<float>(s.x) + (x - cell), u1 = static_cast<float>(s.x) + (xe - cell);
        const float v0 = static_cast<float>(s.y), v1 = static_cast<float>(s.y) + h;
        const int base = static_cast<int>(m_pos.size());
        m_pos.insert(m_pos.end(), {{x, ya - below}, {x, ya + above}, {xe, yb + above}, {xe, yb - below}});
        m_uv.insert(m_uv.end(), {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}});
        for (int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
        x = xe;
    }
}

void GroundMesh::Rebuild() {
    m_pos.clear();
    m_uv.clear();
    m_indices.clear();
    m_columns.clear();
    m_bounds = Rect2{};
    const auto* edge = GetComponent<EdgeCollider2D>();
    m_points = edge ? edge->points : std::vector<Vec2>{};
    const AtlasSprite* fill = atlas ? atlas->Find(fillSprite) : nullptr;
    const AtlasSprite* top = atlas ? atlas->Find(topSprite) : nullptr;
    // The arrays are already cleared here, so a failed build leaves m_columns empty, the state in
    // which WorldBounds, OpaqueRect and Draw do nothing.
    if (m_points.size() < 2 || !fill || !top) {
        Log::Error("{}: the ground needs an edge chain and the sprites \"{}\" and \"{}\"", GetGameObject()->Path(), fillSprite,
                   topSprite);
        return;
    }
    float lowest = m_points.front().y;
    for (const Vec2& p : m_points) lowest = std::min(lowest, p.y);
    const float bottom = lowest - depth;
    m_fillBottom = bottom;
    const float tile = static_cast<float>(fill->w);
    // The chain is taken to run from left to right, its end points giving the extent. Columns
    // start at multiples of 512: a chain from -300 to 700 gets columns at -512, 0 and 512.
    const float minX = m_points.front().x, maxX = m_points.back().x;
    // Pieces go into culling columns in order of x: fill first, then the strip over it.
    for (float cx = std::floor(minX / kColumnWidth) * kColumnWidth; cx < maxX; cx += kColumnWidth) {
        Column col{cx, cx + kColumnWidth, static_cast<int>(m_indices.size()), 0, 0, static_cast<int>(m_pos.size()), 0};
        for (size_t i = 0; i + 1 < m_points.size(); ++i) {
            Vec2 a = m_points[i], b = m_points[i + 1];
            // Vertical segments and those running back to the left are left out, which also keeps
            // b.x - a.x above zero for the divisions below. Segments that merely touch the
            // column's border belong to its neighbour.
            if (b.x <= a.x || b.x <= col.x0 || a.x >= col.x1) continue;
            // The segment's part inside this column.
            const float xa = std::max(a.x, col.x0), xb = std::min(b.x, col.x1);
            const Vec2 pa{xa, a.y + (b.y - a.y) * (xa - a.x) / (b.x - a.x)};
            const Vec2 pb{xb, a.y + (b.y - a.y) * (xb - a.x) / (b.x - a.x)};
            const std::vector<Vec2> piece{{pa.x, bottom}, pa, pb, {pb.x, bottom}};
            for (float tx = std::floor(pa.x / tile) * tile; tx < pb.x; tx += tile) {
                // The piece is cut to a tile's width first and then to its height, so every
                // polygon lies in one tile and its texture coordinates never leave the sprite.
                const std::vector<Vec2> slice = ClipBand(piece, false, tx, tx + tile);
                if (slice.empty()) continue;
                // This is the top of the whole piece, so on a slope the upper cells of a slice can
                // come out empty and are skipped.
                const float high = std::max(pa.y, pb.y);
                for (float ty = std::floor(bottom / tile) * tile; ty < high; ty += tile) {
                    const std::vector<Vec2> cell = ClipBand(slice, true, ty, ty + tile);
                    if (!cell.empty()) AddPolygon(cell, *fill, tx, ty, tile);
                }
            }
        }
        col.fillCount = static_cast<int>(m_indices.size()) - col.first;
        // The strip needs its own pass over the chain: fillCount can split the column into two
        // unbroken ranges only if all of its fill comes first.
        for (size_t i = 0; i + 1 < m_points.size(); ++i) {
            const Vec2 a = m_points[i], b = m_points[i + 1];
            if (b.x <= a.x || b.x <= col.x0 || a.x >= col.x1) continue;
            // A rise of 40 over a run of 10 is a wall and gets no strip; a rise of 30 is exactly
            // at the limit and still gets one.
            if (std::fabs(b.y - a.y) > kWallSlope * (b.x - a.x)) continue;
            const float xa = std::max(a.x, col.x0), xb = std::min(b.x, col.x1);
            AddStrip({xa, a.y + (b.y - a.y) * (xa - a.x) / (b.x - a.x)}, {xb, a.y + (b.y - a.y) * (xb - a.x) / (b.x - a.x)},
                     *top);
        }
        col.count = static_cast<int>(m_indices.size()) - col.first;
        col.vertexCount = static_cast<int>(m_pos.size()) - col.firstVertex;
        // Draw passes the batch just this column's vertices, so the indices must count from its
        // first one: with firstVertex 900, index 905 becomes 5. This has to follow both passes,
        // which write indices into the whole array.
        for (size_t i = static_cast<size_t>(col.first); i < m_indices.size(); ++i) m_indices[i] -= col.firstVertex;
        if (col.count > 0) m_columns.push_back(col);
    }
    for (const Vec2& p : m_pos) m_bounds.Encapsulate(p);
}

bool GroundMesh::WorldBounds(Rect2& out) const {
    if (m_columns.empty()) return false;
    const Affine2 m = GetTransform().LocalToWorld();
    out = Rect2{};
    // All four corners are transformed, since under a rotation any of them can become the
    // outermost.
    for (Vec2 c : {m_bounds.min, m_bounds.max, Vec2{m_bounds.min.x, m_bounds.max.y}, Vec2{m_bounds.max.x, m_bounds.min.y}})
        out.Encapsulate(m.Apply(c));
    return true;
}

bool GroundMesh::OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const {
    if (m_columns.empty() || !ctx.camera || m_points.size() < 2) return false;
    const Affine2 toWorld = GetTransform().LocalToWorld();
    const Affine2 toLocal = toWorld.Inverse();
    const Rect2 view = ctx.camera->ViewRect();
    Rect2 local;
    for (Vec2 c : {view.min, view.max, Vec2{view.min.x, view.max.y}, Vec2{view.max.x, view.min.y}})
        local.Encapsulate(toLocal.Apply(c));
    // A little wider than the view (the pass cuts it to the view), so the hair of shear in Draw
    // never leaves the edge columns uncovered; never past the ends of the terrain.
    const float margin = 0.01f * (local.max.x - local.min.x);
    const float x0 = std::max(local.min.x - margin, m_points.front().x);
    const float x1 = std::min(local.max.x + margin, m_points.back().x);
    if (x1 <= x0) return false;
    // The lowest point of the curve between x0 and x1: the fill is solid below it.
    float low = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const Vec2 a = m_points[i], b = m_points[i + 1];
        if (std::max(a.x, b.x) < x0 || std::min(a.x, b.x) > x1) continue;
        // The height along a segment is linear, so its lowest point within the view is at one of
        // the two clipped ends. From (0, 100) to (200, 50) with the view starting at 100, the ends
        // give 75 and 50. A vertical segment counts with its lower end.
        auto at = [&](float x) { return b.x == a.x ? std::min(a.y, b.y) : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x); };
        const float lo = std::max(std::min(a.x, b.x), x0), hi = std::min(std::max(a.x, b.x), x1);
        low = std::min({low, at(lo), at(hi)});
    }
    if (low <= m_fillBottom) return false;
    const Vec2 c[4] = {{x0, m_fillBottom}, {x0, low}, {x1, low}, {x1, m_fillBottom}};
    return InnerPixelRect(ctx.worldToPixels * toWorld, c, out);
}

void GroundMesh::Draw(DrawContext& ctx) {
    if (m_columns.empty() || !atlas || !atlas->texture) return;
    const Affine2 toWorld = GetTransform().LocalToWorld();
    // A shear too small to see (a tenth of a pixel over the screen's height) keeps the pieces
    // from being screen-aligned rectangles, which the software renderer copies one by one with
    // rounded edges and so with hairline gaps between neighbours; as triangles they meet exactly.
    const Affine2 shear{1, 0, 1e-4f, 1, 0, 0};
    // The rightmost factor acts first, so the shear is applied last and its size is in pixels,
    // whatever the object's scale.
    const Affine2 toPixels = shear * ctx.worldToPixels * toWorld;
    // The camera's view in local units, for culling whole columns.
    const Rect2 view = ctx.camera->ViewRect();
    const Affine2 toLocal = toWorld.Inverse();
    Rect2 local;
    for (Vec2 c : {view.min, view.max, Vec2{view.min.x, view.max.y}, Vec2{view.max.x, view.min.y}})
        local.Encapsulate(toLocal.Apply(c));
    const float tw = static_cast<float>(atlas->texture->GetWidth()), th = static_cast<float>(atlas->texture->GetHeight());
    const Color tint = color * GetMaterialColor();
    const SDL_Color c = ToSdlColor(tint);
    ctx.SetClip(nullptr);
    for (const Column& col : m_columns) {
        if (col.x1 < local.min.x || col.x0 > local.max.x) continue;
        m_scratch.clear();
        for (int v = col.firstVertex; v < col.firstVertex + col.vertexCount; ++v) {
            const Vec2 p = toPixels.Apply(m_pos[static_cast<size_t>(v)]);
            const Vec2 uv = m_uv[static_cast<size_t>(v)];
            m_scratch.push_back(SDL_Vertex{{p.x, p.y}, c, {uv.x / tw, uv.y / th}});
        }
        const int* indices = m_indices.data() + col.first;
        // The fill ignores GetBlend and is always opaque; OpaqueRect depends on that when it
        // reports the area as covering what lies behind.
        ctx.batch->Add(atlas->texture.get(), BlendMode::Opaque, m_scratch.data(), static_cast<int>(m_scratch.size()), indices,
                       col.fillCount);
        ctx.batch->Add(atlas->texture.get(), GetBlend(), m_scratch.data(), static_cast<int>(m_scratch.size()),
                       indices + col.fillCount, col.count - col.fillCount);
    }
}

}  // namespace wr
