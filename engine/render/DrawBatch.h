#pragma once
// Collects textured triangles and hands them to SDL_RenderGeometry in as few calls as it can:
// a call ends only when the texture, the blend mode or the clip rectangle changes. A picture held
// in strips (Texture::Strips) gets what falls on each strip, cut along their edges.

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <span>
#include <vector>

namespace wr {

class DrawBatch {
public:
    void Begin(SDL_Renderer* r);
    /// Clip in renderer pixels (origin top left); null draws everywhere.
    void SetClip(const SDL_Rect* clip);
    /// Triangles with vertices in renderer pixels; indices count from the first of these vertices.
    /// exactTexels: the picture lands one texel on one pixel, texel centres on pixel centres, where
    /// nearest sampling gives what smooth sampling gives at a lower cost to the rasteriser.
    void Add(Texture* tex, BlendMode blend, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
             bool exactTexels = false);
    /// Two triangles: corners in order bottom-left, top-left, top-right, bottom-right (or any loop).
    void AddQuad(Texture* tex, BlendMode blend, const SDL_Vertex corners[4], bool exactTexels = false);
    void Flush();
    void End();

    SDL_Renderer* GetRenderer() const { return m_r; }
    int drawCalls = 0;  ///< SDL_RenderGeometry calls since Begin
    int triangles = 0;
    double pixels = 0;  ///< area covered by what was added, in pixels (overdraw counted)

    static SDL_BlendMode ToSdl(BlendMode b);

private:
    /// Adds triangles of one renderer texture (a whole picture, or the pieces on one strip).
    void AddTo(SDL_Texture* h, bool linear, BlendMode blend, const SDL_Vertex* verts, int vertexCount, const int* indices,
               int indexCount, bool exactTexels);
    /// Cuts triangles along the strips' edges and adds each strip's pieces, v moved into it.
    void AddAcrossStrips(const Texture& tex, std::span<const Texture::Strip> strips, BlendMode blend, const SDL_Vertex* verts,
                         int vertexCount, const int* indices, int indexCount, bool exactTexels);
    /// Adds one triangle cut to the clip rectangle (positions, colours and texture coordinates
    /// interpolated along the cut edges).
    void AddClippedTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_FRect& clip);
    /// Adds a convex polygon as a fan, dropping pieces without area.
    void AddPolygon(const SDL_Vertex* polygon, int n);
    static bool IsFinite(const SDL_Vertex& v);
    /// The grid cell (pixels) a mesh must be cut to for the software renderer; 0: no cutting.
    float CellFor(SDL_Texture* h, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
                  const SDL_FRect& clip) const;
    SDL_FRect ClipBounds() const;
    bool Software() const;
    void AddForSoftware(SDL_Texture* h, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
                        const SDL_FRect& clip);
    /// Draws a screen-aligned quad of one colour as a texture copy; false when it is not one.
    bool CopyRect(SDL_Texture* h, const SDL_Vertex* verts, const int corner[4], const SDL_FRect& clip);

    SDL_Renderer* m_r = nullptr;
    SDL_Texture* m_tex = nullptr;
    BlendMode m_blend = BlendMode::Alpha;
    bool m_nearest = false;   // this call samples the nearest texel
    bool m_texLinear = true;  // the texture's own filter
    bool m_clipOn = false;
    SDL_Rect m_clip{};
    bool m_clipApplied = false;
    bool m_software = false;
    float m_cell = 0;  // grid cut of the mesh being added, software renderer only
    std::vector<SDL_Vertex> m_verts;
    std::vector<int> m_indices;
    std::vector<SDL_Vertex> m_pieceVerts;  // one strip's share of what is being added
    std::vector<int> m_pieceIndices;
};

}  // namespace wr
