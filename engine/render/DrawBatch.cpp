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
    if (m_r) SDL_RenderSetClipRect(m_r, nullptr);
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

void DrawBatch::Add(Texture* tex, BlendMode blend, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount) {
    if (!m_r || !tex || vertexCount <= 0 || indexCount <= 0) return;
    if (m_clipOn && (m_clip.w <= 0 || m_clip.h <= 0)) return;  // clipped away entirely
    SDL_Texture* h = tex->Handle(m_r);
    if (!h) return;
    if (h != m_tex || blend != m_blend) {
        Flush();
        m_tex = h;
        m_blend = blend;
    }
    // SDL's software renderer draws wrong pixels for triangles that reach far past the target
    // (a wide background half off screen shows pieces of other pictures), so geometry is cut to
    // the clip rectangle here. Meshes wholly inside, the usual case, pass untouched.
    const SDL_FRect clip = ClipBounds();
    if (Software()) {
        AddForSoftware(tex, h, verts, vertexCount, indices, indexCount, clip);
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

bool DrawBatch::Software() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(m_r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL's software renderer maps big textured quads wrongly through its geometry path, both
// where it turns them into rectangle copies itself and where it rasterises the triangles. So
// screen-aligned quads (most of what a 2D scene draws) go through our own exact copies, cut to
// the clip rectangle, and only turned or irregular meshes remain triangles.
void DrawBatch::AddForSoftware(Texture* tex, SDL_Texture* h, const SDL_Vertex* verts, int vertexCount, const int* indices,
                               int indexCount, const SDL_FRect& clip) {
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
    (void)tex;
}

bool DrawBatch::CopyRect(SDL_Texture* h, const SDL_Vertex* verts, const int corner[4], const SDL_FRect& clip) {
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
    // Cut to the clip rectangle, moving the texture coordinates with the edges.
    const float cx0 = std::max(x0, clip.x), cx1 = std::min(x1, clip.x + clip.w);
    const float cy0 = std::max(y0, clip.y), cy1 = std::min(y1, clip.y + clip.h);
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
    const SDL_FRect dst{cx0, cy0, cx1 - cx0, cy1 - cy0};
    pixels += static_cast<double>(dst.w) * dst.h;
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

// One Sutherland-Hodgman pass: keeps the part of the polygon where dist(v) >= 0.
template <class Dist>
int ClipAgainst(const ClipVertex* in, int n, ClipVertex* out, Dist dist) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        const float dp = dist(p), dq = dist(q);
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) out[m++] = Mix(p, q, dp / (dp - dq));
    }
    return m;
}

}  // namespace

void DrawBatch::AddClippedTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_FRect& clip) {
    const float x0 = clip.x, y0 = clip.y, x1 = clip.x + clip.w, y1 = clip.y + clip.h;
    const float minX = std::min({a.position.x, b.position.x, c.position.x}),
                maxX = std::max({a.position.x, b.position.x, c.position.x});
    const float minY = std::min({a.position.y, b.position.y, c.position.y}),
                maxY = std::max({a.position.y, b.position.y, c.position.y});
    if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return;  // wholly outside
    ClipVertex bufA[9] = {FromSdl(a), FromSdl(b), FromSdl(c)};
    ClipVertex bufB[9];
    int n = 3;
    n = ClipAgainst(bufA, n, bufB, [x0](const ClipVertex& v) { return v.x - x0; });
    n = ClipAgainst(bufB, n, bufA, [x1](const ClipVertex& v) { return x1 - v.x; });
    n = ClipAgainst(bufA, n, bufB, [y0](const ClipVertex& v) { return v.y - y0; });
    n = ClipAgainst(bufB, n, bufA, [y1](const ClipVertex& v) { return y1 - v.y; });
    if (n < 3) return;
    const int base = static_cast<int>(m_verts.size());
    for (int i = 0; i < n; ++i) m_verts.push_back(ToSdlVertex(bufA[i]));
    for (int i = 1; i + 1 < n; ++i) {
        pixels += TriangleArea({bufA[0].x, bufA[0].y}, {bufA[i].x, bufA[i].y}, {bufA[i + 1].x, bufA[i + 1].y});
        m_indices.push_back(base);
        m_indices.push_back(base + i);
        m_indices.push_back(base + i + 1);
    }
}

void DrawBatch::AddQuad(Texture* tex, BlendMode blend, const SDL_Vertex corners[4]) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    Add(tex, blend, corners, 4, kQuad, 6);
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
