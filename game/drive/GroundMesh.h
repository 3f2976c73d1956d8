#pragma once
// The picture of a level's terrain, made from the edge chain on its own object, so what is seen
// and what is driven on are the same points: a fill under the curve, tiled in x and y and aligned
// to the level, and a top strip laid along the curve (sheared, so neighbouring pieces join). The
// strip's row `surfaceRow` lies on the curve. Pieces are kept in columns so a frame draws only
// the ones in view. Steep drops get fill but no strip. The fill is opaque and drawn without
// blending, which costs a software rasteriser much less.

#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace wr {

class GroundMesh : public Renderer {
    WR_COMPONENT(GroundMesh, Renderer)
public:
    AtlasRef atlas;
    std::string fillSprite;
    std::string topSprite;
    Color color = Color::White();
    /// Row of the top strip's picture that is the surface (pixels from its top).
    float surfaceRow = 16;
    /// How far the fill reaches below the lowest point of the curve, local units.
    float depth = 1200;

    void Awake() override;
    bool WorldBounds(Rect2& out) const override;
    void Draw(DrawContext& ctx) override;
    /// The fill below the lowest point of the curve in view: what lies behind it is not drawn.
    bool OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const override;

    /// Triangles built (tests and benchmarks read it).
    size_t TriangleCount() const { return m_indices.size() / 3; }
    /// Rebuilds the pieces from the edge chain (after a change in code).
    void Rebuild();

private:
    struct Column {
        float x0, x1;                  // local units
        int first, count;              // indices, counted from the column's first vertex
        int fillCount;                 // the first of them are the fill's, the rest the strip's
        int firstVertex, vertexCount;  // its own vertices
    };
    void AddPolygon(const std::vector<Vec2>& poly, const AtlasSprite& s, float cellX, float cellY, float tile);
    void AddStrip(Vec2 a, Vec2 b, const AtlasSprite& s);
    std::vector<Vec2> m_points;
    std::vector<Vec2> m_pos;  // local units
    std::vector<Vec2> m_uv;   // texture units
    std::vector<int> m_indices;
    std::vector<Column> m_columns;
    std::vector<SDL_Vertex> m_scratch;
    Rect2 m_bounds;
    float m_fillBottom = 0;  // local units
};

}  // namespace wr
