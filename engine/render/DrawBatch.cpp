#include "engine/render/DrawBatch.h"

namespace wr {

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
    const int base = static_cast<int>(m_verts.size());
    m_verts.insert(m_verts.end(), verts, verts + vertexCount);
    for (int i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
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
