#include "engine/render/DrawBatch.h"

#include <algorithm>
#include <cmath>

namespace wr {
namespace {

double TriangleArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c) {
    return std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
}

}  // namespace

SDL_BlendMode DrawBatch::ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

void DrawBatch::Begin(SDL_Renderer* r) {
    m_r = r;
    m_tex = nullptr;
    m_clipOn = false;
    m_clipApplied = false;
    m_verts.clear();
    m_indices.clear();
    drawCalls = 0;
    triangles = 0;
    pixels = 0;
    m_software = false;
    if (m_r) {
        SDL_RenderSetClipRect(m_r, nullptr);
        SDL_RendererInfo info;
        m_software = SDL_GetRendererInfo(m_r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

void DrawBatch::SetClip(const SDL_Rect* clip) {
    const bool on = clip != nullptr;
    if (on == m_clipOn && (!on || (clip->x == m_clip.x && clip->y == m_clip.y && clip->w == m_clip.w && clip->h == m_clip.h)))
        return;
    Flush();
    m_clipOn = on;
    if (on) m_clip = *clip;
    m_clipApplied = false;
}

void DrawBatch::Add(Texture* tex, BlendMode blend, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
                    bool exactTexels) {
    if (!m_r || !tex || vertexCount <= 0 || indexCount <= 0) return;
    if (m_clipOn && (m_clip.w <= 0 || m_clip.h <= 0)) return;  // clipped away entirely
    const auto strips = tex->Strips(m_r);
    if (strips.empty()) return;
    if (strips.size() == 1) {
        AddTo(strips[0].handle, tex->IsLinearFilter(), blend, verts, vertexCount, indices, indexCount, exactTexels);
        return;
    }
    AddAcrossStrips(*tex, strips, blend, verts, vertexCount, indices, indexCount, exactTexels);
}

void DrawBatch::AddTo(SDL_Texture* h, bool linear, BlendMode blend, const SDL_Vertex* verts, int vertexCount, const int* indices,
                      int indexCount, bool exactTexels) {
    // The software renderer copies such quads without resampling anyway.
    const bool nearest = exactTexels && !Software();
    if (h != m_tex || blend != m_blend || nearest != m_nearest) {
        Flush();
        m_tex = h;
        m_blend = blend;
        m_nearest = nearest;
        m_texLinear = linear;
    }
    // SDL's software renderer draws wrong pixels for triangles that reach far past the target
    // (a wide background half off screen shows pieces of other pictures), so geometry is cut to
    // the clip rectangle here. Meshes wholly inside, the usual case, pass untouched.
    const SDL_FRect clip = ClipBounds();
    if (Software()) {
        AddForSoftware(h, verts, vertexCount, indices, indexCount, clip);
        return;
    }
    bool inside = true;
    for (int i = 0; i < vertexCount && inside; ++i) {
        const SDL_FPoint p = verts[i].position;
        inside = p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.w && p.y <= clip.y + clip.h;
    }
    if (inside) {
        const int base = static_cast<int>(m_verts.size());
        m_verts.insert(m_verts.end(), verts, verts + vertexCount);
        for (int i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
        for (int i = 0; i + 2 < indexCount; i += 3) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a >= 0 && b >= 0 && c >= 0 && a < vertexCount && b < vertexCount && c < vertexCount)
                pixels += TriangleArea(verts[a].position, verts[b].position, verts[c].position);
        }
        return;
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        AddClippedTriangle(verts[a], verts[b], verts[c], clip);
    }
}

bool DrawBatch::Software() const { return m_software; }

// SDL's software renderer maps big textured quads wrongly through its geometry path, both
// where it turns them into rectangle copies itself and where it rasterises the triangles. So
// screen-aligned quads (most of what a 2D scene draws) go through our own exact copies, cut to
// the clip rectangle, and only turned or irregular meshes remain triangles.
void DrawBatch::AddForSoftware(SDL_Texture* h, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
                               const SDL_FRect& clip) {
    m_cell = CellFor(h, verts, vertexCount, indices, indexCount, clip);
    int i = 0;
    for (; i + 5 < indexCount; i += 6) {
        const int* q = indices + i;
        bool valid = true;
        for (int k = 0; k < 6; ++k) valid = valid && q[k] >= 0 && q[k] < vertexCount;
        if (!valid) continue;
        // The four distinct corners of two triangles that share an edge.
        int corner[4];
        int n = 0;
        for (int k = 0; k < 6 && n <= 4; ++k) {
            bool seen = false;
            for (int m = 0; m < n; ++m) seen = seen || corner[m] == q[k];
            if (!seen) {
                if (n == 4) {
                    n = 5;
                    break;
                }
                corner[n++] = q[k];
            }
        }
        if (n == 4 && CopyRect(h, verts, corner, clip)) continue;
        for (int k = 0; k < 6; k += 3) AddClippedTriangle(verts[q[k]], verts[q[k + 1]], verts[q[k + 2]], clip);
    }
    for (; i + 2 < indexCount; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        AddClippedTriangle(verts[a], verts[b], verts[c], clip);
    }
    m_cell = 0;
}

// SDL's software rasteriser works in 32-bit integers: it multiplies a vertex's texel coordinate
// by twice the triangle's area in half pixels, and walks edge functions across the triangle's
// bounding box. Past 2^31 the texel it reads wraps to anywhere in memory (wrong colours, or a
// crash). A mesh with a triangle that could get there is cut along a grid of square cells whose
// size keeps every piece below 2^30 for this texture; the whole mesh is cut, so neighbouring
// triangles share their cut points and no seams open.
float DrawBatch::CellFor(SDL_Texture* h, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
                         const SDL_FRect& clip) const {
    int tw = 0, th = 0;
    SDL_QueryTexture(h, nullptr, nullptr, &tw, &th);
    const double texels = std::max(tw, th) + 1.0;
    // The largest power of two with 4 (texel) cell² <= 2^30, and no more than 512 pixels.
    float cell = 512;
    while (cell > 1 && 4.0 * texels * cell * cell > 1073741824.0) cell /= 2;
    const double limit = static_cast<double>(cell) * cell;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        float x0 = clip.x + clip.w, y0 = clip.y + clip.h, x1 = clip.x, y1 = clip.y;
        for (int k = 0; k < 3; ++k) {
            const int v = indices[i + k];
            if (v < 0 || v >= vertexCount) break;
            const SDL_FPoint p = verts[v].position;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        const double w = std::min(x1, clip.x + clip.w) - std::max(x0, clip.x);
        const double hgt = std::min(y1, clip.y + clip.h) - std::max(y0, clip.y);
        if (w > 0 && hgt > 0 && (w * hgt > limit || w > cell || hgt > cell)) return cell;
    }
    return 0;
}

bool DrawBatch::CopyRect(SDL_Texture* h, const SDL_Vertex* verts, const int corner[4], const SDL_FRect& clip) {
    for (int k = 0; k < 4; ++k)
        if (!IsFinite(verts[corner[k]])) return false;  // its triangles go one by one
    const SDL_Vertex& c0 = verts[corner[0]];
    float x0 = c0.position.x, x1 = x0, y0 = c0.position.y, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        const SDL_FPoint p = verts[corner[k]].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return true;  // nothing to draw
    // Screen-aligned, u following x only and v following y only, one colour.
    float uAtX0 = 0, uAtX1 = 0, vAtY0 = 0, vAtY1 = 0;
    bool hx0 = false, hx1 = false, hy0 = false, hy1 = false;
    const float eps = 1e-3f;
    for (int k = 0; k < 4; ++k) {
        const SDL_Vertex& v = verts[corner[k]];
        const bool atX0 = std::fabs(v.position.x - x0) < eps, atX1 = std::fabs(v.position.x - x1) < eps;
        const bool atY0 = std::fabs(v.position.y - y0) < eps, atY1 = std::fabs(v.position.y - y1) < eps;
        if (!(atX0 || atX1) || !(atY0 || atY1)) return false;
        auto same = [](bool& has, float& slot, float value) {
            if (!has) {
                has = true;
                slot = value;
                return true;
            }
            return std::fabs(slot - value) < 1e-5f;
        };
        if (atX0 && !same(hx0, uAtX0, v.tex_coord.x)) return false;
        if (atX1 && !same(hx1, uAtX1, v.tex_coord.x)) return false;
        if (atY0 && !same(hy0, vAtY0, v.tex_coord.y)) return false;
        if (atY1 && !same(hy1, vAtY1, v.tex_coord.y)) return false;
        const SDL_Color& col = v.color;
        if (col.r != c0.color.r || col.g != c0.color.g || col.b != c0.color.b || col.a != c0.color.a) return false;
    }
    // Cut to the clip rectangle, moving the texture coordinates with the edges. The renderer cuts
    // the fraction off each edge: one a hair short of a whole pixel (a cut worked out in floats)
    // counts as on it.
    auto snap = [](float f) {
        const float r = std::round(f);
        return std::fabs(f - r) < 1e-3f ? r : f;
    };
    const float cx0 = snap(std::max(x0, clip.x)), cx1 = snap(std::min(x1, clip.x + clip.w));
    const float cy0 = snap(std::max(y0, clip.y)), cy1 = snap(std::min(y1, clip.y + clip.h));
    if (cx1 <= cx0 || cy1 <= cy0) return true;
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float su0 = lerp(uAtX0, uAtX1, (cx0 - x0) / (x1 - x0)), su1 = lerp(uAtX0, uAtX1, (cx1 - x0) / (x1 - x0));
    const float sv0 = lerp(vAtY0, vAtY1, (cy0 - y0) / (y1 - y0)), sv1 = lerp(vAtY0, vAtY1, (cy1 - y0) / (y1 - y0));
    int tw = 0, th = 0;
    SDL_QueryTexture(h, nullptr, nullptr, &tw, &th);
    int flip = SDL_FLIP_NONE;
    if (su1 < su0) flip |= SDL_FLIP_HORIZONTAL;
    if (sv1 < sv0) flip |= SDL_FLIP_VERTICAL;
    const float sx = std::min(su0, su1) * static_cast<float>(tw), sy = std::min(sv0, sv1) * static_cast<float>(th);
    const float sw = std::fabs(su1 - su0) * static_cast<float>(tw), sh = std::fabs(sv1 - sv0) * static_cast<float>(th);
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                 std::max(1, static_cast<int>(std::lround(sx + sw)) - static_cast<int>(std::lround(sx))),
                 std::max(1, static_cast<int>(std::lround(sy + sh)) - static_cast<int>(std::lround(sy)))};
    // The renderer drops the fraction of the corner and of the size apart; dropping it from both
    // edges instead keeps rectangles that meet (the pieces of a picture in strips) from leaving
    // a row between them.
    const float fx0 = std::floor(cx0), fy0 = std::floor(cy0);
    const SDL_FRect dst{fx0, fy0, std::floor(cx1) - fx0, std::floor(cy1) - fy0};
    if (dst.w <= 0 || dst.h <= 0) return true;
    pixels += static_cast<double>(cx1 - cx0) * (cy1 - cy0);
    Flush();  // keep the order of what came before
    if (!m_clipApplied) {
        SDL_RenderSetClipRect(m_r, m_clipOn ? &m_clip : nullptr);
        m_clipApplied = true;
    }
    SDL_SetTextureBlendMode(h, ToSdl(m_blend));
    SDL_SetTextureColorMod(h, c0.color.r, c0.color.g, c0.color.b);
    SDL_SetTextureAlphaMod(h, c0.color.a);
    SDL_RenderCopyExF(m_r, h, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(h, 255, 255, 255);
    SDL_SetTextureAlphaMod(h, 255);
    ++drawCalls;
    triangles += 2;
    return true;
}

SDL_FRect DrawBatch::ClipBounds() const {
    if (m_clipOn)
        return {static_cast<float>(m_clip.x), static_cast<float>(m_clip.y), static_cast<float>(m_clip.w),
                static_cast<float>(m_clip.h)};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_r, &w, &h);
    return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

namespace {

struct ClipVertex {
    float x, y, u, v, r, g, b, a;
};

ClipVertex FromSdl(const SDL_Vertex& s) {
    return {s.position.x,
            s.position.y,
            s.tex_coord.x,
            s.tex_coord.y,
            static_cast<float>(s.color.r),
            static_cast<float>(s.color.g),
            static_cast<float>(s.color.b),
            static_cast<float>(s.color.a)};
}

SDL_Vertex ToSdlVertex(const ClipVertex& c) {
    auto ch = [](float f) { return static_cast<Uint8>(std::clamp(f + 0.5f, 0.0f, 255.0f)); };
    SDL_Vertex s;
    s.position = {c.x, c.y};
    s.tex_coord = {c.u, c.v};
    s.color = {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
    return s;
}

ClipVertex Mix(const ClipVertex& p, const ClipVertex& q, float t) {
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
            p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// One Sutherland-Hodgman pass against an axis-aligned line: keeps the part of the polygon on
// one side of x = at (axis 0) or y = at (axis 1). A cut point is worked out from the edge's
// endpoints in one fixed order and lies exactly on the line, so two triangles that share an edge
// get the very same point.
int ClipAxis(const ClipVertex* in, int n, ClipVertex* out, int axis, float at, bool keepAbove) {
    auto coord = [axis](const ClipVertex& v) { return axis == 0 ? v.x : v.y; };
    auto dist = [&](const ClipVertex& v) { return keepAbove ? coord(v) - at : at - coord(v); };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        const float dp = dist(p), dq = dist(q);
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) {
            const bool pFirst = p.x < q.x || (p.x == q.x && p.y < q.y);
            const ClipVertex& a = pFirst ? p : q;
            const ClipVertex& b = pFirst ? q : p;
            const float da = pFirst ? dp : dq, db = pFirst ? dq : dp;
            ClipVertex cut = Mix(a, b, da / (da - db));
            (axis == 0 ? cut.x : cut.y) = at;
            out[m++] = cut;
        }
    }
    return m;
}

// The part of a convex polygon between v = lo and v = hi (texture space; either may be left out).
// Every cut point is worked out from an edge of the polygon as given, the same way as ClipAxis
// does, so the pieces of two neighbouring strips share their points on the edge between them
// exactly (cutting one line after the other would work the second line's points out from the
// first one's), and the rasteriser leaves no pixel out nor draws one twice there.
int ClipBand(const ClipVertex* in, int n, ClipVertex* out, float lo, float hi, bool hasLo, bool hasHi) {
    auto insideLo = [&](const ClipVertex& v) { return !hasLo || v.v - lo >= 0; };
    auto insideHi = [&](const ClipVertex& v) { return !hasHi || hi - v.v >= 0; };
    auto cut = [](const ClipVertex& p, const ClipVertex& q, float dp, float dq, float at) {
        const bool pFirst = p.x < q.x || (p.x == q.x && p.y < q.y);
        const ClipVertex& a = pFirst ? p : q;
        const ClipVertex& b = pFirst ? q : p;
        const float da = pFirst ? dp : dq, db = pFirst ? dq : dp;
        ClipVertex c = Mix(a, b, da / (da - db));
        c.v = at;
        return c;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        if (insideLo(p) && insideHi(p)) out[m++] = p;
        // Where the edge crosses the band's lines, in order from p.
        ClipVertex cuts[2];
        float along[2];
        int k = 0;
        if (hasLo && insideLo(p) != insideLo(q)) {
            along[k] = (lo - p.v) / (q.v - p.v);
            cuts[k++] = cut(p, q, p.v - lo, q.v - lo, lo);
        }
        if (hasHi && insideHi(p) != insideHi(q)) {
            along[k] = (hi - p.v) / (q.v - p.v);
            cuts[k++] = cut(p, q, hi - p.v, hi - q.v, hi);
        }
        if (k == 2 && along[1] < along[0]) std::swap(cuts[0], cuts[1]);
        for (int j = 0; j < k; ++j) out[m++] = cuts[j];
    }
    return m;
}

// The four corners, in order round the edge, of two triangles that make one parallelogram in
// position and texture space, of one colour: a sprite's quad, turned or not. Its pieces on the
// strips are quads too, which the software renderer copies as rectangles when they are upright.
bool QuadLoop(const SDL_Vertex* verts, int vertexCount, const int* q, int loop[4]) {
    for (int k = 0; k < 6; ++k)
        if (q[k] < 0 || q[k] >= vertexCount) return false;
    int shared[2], n = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (q[a] == q[b] && n < 2 && (n == 0 || shared[0] != q[a])) shared[n++] = q[a];
    if (n != 2) return false;
    int own1 = -1, own2 = -1;
    for (int a = 0; a < 3; ++a)
        if (q[a] != shared[0] && q[a] != shared[1]) own1 = q[a];
    for (int b = 3; b < 6; ++b)
        if (q[b] != shared[0] && q[b] != shared[1]) own2 = q[b];
    if (own1 < 0 || own2 < 0 || own1 == own2) return false;
    const SDL_Vertex &p = verts[own1], &r = verts[own2], &s0 = verts[shared[0]], &s1 = verts[shared[1]];
    auto near = [](float a, float b, float tol) { return std::fabs(a - b) <= tol * (1.0f + std::fabs(a) + std::fabs(b)); };
    // A parallelogram's diagonals share their middle.
    if (!near(p.position.x + r.position.x, s0.position.x + s1.position.x, 1e-5f) ||
        !near(p.position.y + r.position.y, s0.position.y + s1.position.y, 1e-5f) ||
        !near(p.tex_coord.x + r.tex_coord.x, s0.tex_coord.x + s1.tex_coord.x, 1e-6f) ||
        !near(p.tex_coord.y + r.tex_coord.y, s0.tex_coord.y + s1.tex_coord.y, 1e-6f))
        return false;
    for (const SDL_Vertex* v : {&r, &s0, &s1})
        if (v->color.r != p.color.r || v->color.g != p.color.g || v->color.b != p.color.b || v->color.a != p.color.a)
            return false;
    loop[0] = own1, loop[1] = shared[0], loop[2] = own2, loop[3] = shared[1];
    return true;
}

}  // namespace

void DrawBatch::AddAcrossStrips(const Texture& tex, std::span<const Texture::Strip> strips, BlendMode blend,
                                const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount, bool exactTexels) {
    const float height = static_cast<float>(tex.GetHeight());
    // Only the strips the mesh reaches (a sprite mostly lies on one).
    float meshLo = INFINITY, meshHi = -INFINITY;
    for (int i = 0; i < vertexCount; ++i) {
        const float v = verts[i].tex_coord.y * height;
        meshLo = std::min(meshLo, v), meshHi = std::max(meshHi, v);
    }
    for (size_t k = 0; k < strips.size(); ++k) {
        const Texture::Strip& s = strips[k];
        // In texel rows. The first and last strips take what lies past the picture's edge too,
        // which samples the edge row as one texture would.
        const bool hasLo = k > 0, hasHi = k + 1 < strips.size();
        const float lo = static_cast<float>(s.from), hi = static_cast<float>(s.to);
        if ((hasLo && meshHi <= lo) || (hasHi && meshLo >= hi)) continue;
        const float top = static_cast<float>(s.top), rows = static_cast<float>(s.rows);
        m_pieceVerts.clear();
        m_pieceIndices.clear();
        auto piece = [&](const SDL_Vertex* const* corner, int n) {
            ClipVertex a[16], b[16];
            float v0 = INFINITY, v1 = -INFINITY;
            for (int i = 0; i < n; ++i) {
                a[i] = FromSdl(*corner[i]);
                a[i].v *= height;
                v0 = std::min(v0, a[i].v), v1 = std::max(v1, a[i].v);
            }
            if (!std::isfinite(v0) || !std::isfinite(v1)) return;
            if ((hasLo && v1 <= lo) || (hasHi && v0 >= hi)) return;  // not on this strip
            if ((hasLo && v0 < lo) || (hasHi && v1 > hi)) {
                n = ClipBand(a, n, b, lo, hi, hasLo && v0 < lo, hasHi && v1 > hi);
                std::copy(b, b + n, a);
            }
            if (n < 3) return;
            const int base = static_cast<int>(m_pieceVerts.size());
            for (int i = 0; i < n; ++i) {
                a[i].v = (a[i].v - top) / rows;
                m_pieceVerts.push_back(ToSdlVertex(a[i]));
            }
            for (int i = 1; i + 1 < n; ++i) {
                m_pieceIndices.push_back(base);
                m_pieceIndices.push_back(base + i);
                m_pieceIndices.push_back(base + i + 1);
            }
        };
        int i = 0;
        while (i + 2 < indexCount) {
            int loop[4];
            if (i + 5 < indexCount && QuadLoop(verts, vertexCount, indices + i, loop)) {
                const SDL_Vertex* corner[4] = {&verts[loop[0]], &verts[loop[1]], &verts[loop[2]], &verts[loop[3]]};
                piece(corner, 4);
                i += 6;
                continue;
            }
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            i += 3;
            if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
            const SDL_Vertex* corner[3] = {&verts[a], &verts[b], &verts[c]};
            piece(corner, 3);
        }
        if (!m_pieceIndices.empty())
            AddTo(s.handle, tex.IsLinearFilter(), blend, m_pieceVerts.data(), static_cast<int>(m_pieceVerts.size()),
                  m_pieceIndices.data(), static_cast<int>(m_pieceIndices.size()), exactTexels);
    }
}

bool DrawBatch::IsFinite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
           std::isfinite(v.tex_coord.y);
}

void DrawBatch::AddClippedTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_FRect& clip) {
    // A transform that is not finite (NaN, infinity) has no place to be drawn at.
    if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) return;
    const float x0 = clip.x, y0 = clip.y, x1 = clip.x + clip.w, y1 = clip.y + clip.h;
    const float minX = std::min({a.position.x, b.position.x, c.position.x}),
                maxX = std::max({a.position.x, b.position.x, c.position.x});
    const float minY = std::min({a.position.y, b.position.y, c.position.y}),
                maxY = std::max({a.position.y, b.position.y, c.position.y});
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return;  // wholly outside
    ClipVertex bufA[16] = {FromSdl(a), FromSdl(b), FromSdl(c)};
    ClipVertex bufB[16];
    int n = 3;
    n = ClipAxis(bufA, n, bufB, 0, x0, true);
    n = ClipAxis(bufB, n, bufA, 0, x1, false);
    n = ClipAxis(bufA, n, bufB, 1, y0, true);
    n = ClipAxis(bufB, n, bufA, 1, y1, false);
    if (n < 3) return;
    SDL_Vertex out[16];
    auto emit = [&](const ClipVertex* poly, int count) {
        for (int i = 0; i < count; ++i) out[i] = ToSdlVertex(poly[i]);
        AddPolygon(out, count);
    };
    if (m_cell <= 0) {
        emit(bufA, n);
        return;
    }
    float px0 = bufA[0].x, px1 = px0, py0 = bufA[0].y, py1 = py0;
    for (int i = 1; i < n; ++i)
        px0 = std::min(px0, bufA[i].x), px1 = std::max(px1, bufA[i].x), py0 = std::min(py0, bufA[i].y),
        py1 = std::max(py1, bufA[i].y);
    // Cells are counted from the clip rectangle's corner, the same for every triangle of a batch.
    const float cell = m_cell;
    for (float cx = x0 + std::floor((px0 - x0) / cell) * cell; cx < px1; cx += cell) {
        ClipVertex column[16], tmp[16];
        int nc = ClipAxis(bufA, n, tmp, 0, cx, true);
        nc = ClipAxis(tmp, nc, column, 0, cx + cell, false);
        if (nc < 3) continue;
        for (float cy = y0 + std::floor((py0 - y0) / cell) * cell; cy < py1; cy += cell) {
            ClipVertex piece[16];
            int np = ClipAxis(column, nc, tmp, 1, cy, true);
            np = ClipAxis(tmp, np, piece, 1, cy + cell, false);
            if (np >= 3) emit(piece, np);
        }
    }
}

void DrawBatch::AddPolygon(const SDL_Vertex* polygon, int n) {
    const bool software = Software();
    const int base = static_cast<int>(m_verts.size());
    auto area = [](SDL_FPoint o, SDL_FPoint q, SDL_FPoint r) {
        return std::fabs((q.x - o.x) * (r.y - o.y) - (q.y - o.y) * (r.x - o.x));
    };
    for (int i = 0; i < n; ++i) {
        SDL_Vertex v = polygon[i];
        if (software) {
            // Texel coordinates past the picture read memory that is not the picture's.
            v.tex_coord.x = std::clamp(v.tex_coord.x, 0.0f, 1.0f);
            v.tex_coord.y = std::clamp(v.tex_coord.y, 0.0f, 1.0f);
        }
        m_verts.push_back(v);
    }
    if (!software || n == 3) {
        for (int i = 1; i + 1 < n; ++i) {
            const float a = area(polygon[0].position, polygon[i].position, polygon[i + 1].position);
            if (a < 1e-4f) continue;  // no area
            pixels += 0.5 * a;
            m_indices.push_back(base);
            m_indices.push_back(base + i);
            m_indices.push_back(base + i + 1);
        }
        return;
    }
    // SDL's software renderer takes two triangles in a row that share an edge and span an upright
    // rectangle for a texture copy, with the texture upright too: a piece of a turned sprite cut to
    // a cell would show the wrong part of its picture. A fan around the centre never pairs so.
    float c[8] = {};
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& v = m_verts[static_cast<size_t>(base + i)];
        const float add[8] = {v.position.x,
                              v.position.y,
                              v.tex_coord.x,
                              v.tex_coord.y,
                              static_cast<float>(v.color.r),
                              static_cast<float>(v.color.g),
                              static_cast<float>(v.color.b),
                              static_cast<float>(v.color.a)};
        for (int k = 0; k < 8; ++k) c[k] += add[k] / static_cast<float>(n);
    }
    auto ch = [](float f) { return static_cast<Uint8>(std::clamp(f + 0.5f, 0.0f, 255.0f)); };
    SDL_Vertex centre;
    centre.position = {c[0], c[1]};
    centre.tex_coord = {c[2], c[3]};
    centre.color = {ch(c[4]), ch(c[5]), ch(c[6]), ch(c[7])};
    const int mid = static_cast<int>(m_verts.size());
    m_verts.push_back(centre);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const float a = area(centre.position, polygon[i].position, polygon[j].position);
        if (a < 1e-4f) continue;
        pixels += 0.5 * a;
        m_indices.push_back(mid);
        m_indices.push_back(base + i);
        m_indices.push_back(base + j);
    }
}

void DrawBatch::AddQuad(Texture* tex, BlendMode blend, const SDL_Vertex corners[4], bool exactTexels) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(tex, blend, corners, 4, kQuad, 6, exactTexels);
}

void DrawBatch::Flush() {
    if (!m_r || m_indices.empty()) {
        m_verts.clear();
        m_indices.clear();
        return;
    }
    if (!m_clipApplied) {
        SDL_RenderSetClipRect(m_r, m_clipOn ? &m_clip : nullptr);
        m_clipApplied = true;
    }
    SDL_SetTextureBlendMode(m_tex, ToSdl(m_blend));
    if (!Software()) SDL_SetTextureScaleMode(m_tex, m_nearest || !m_texLinear ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderGeometry(m_r, m_tex, m_verts.data(), static_cast<int>(m_verts.size()), m_indices.data(),
                       static_cast<int>(m_indices.size()));
    ++drawCalls;
    triangles += static_cast<int>(m_indices.size() / 3);
    m_verts.clear();
    m_indices.clear();
}

void DrawBatch::End() {
    Flush();
    if (m_r) SDL_RenderSetClipRect(m_r, nullptr);
    m_tex = nullptr;
}

}  // namespace wr
