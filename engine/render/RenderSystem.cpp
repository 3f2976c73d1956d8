#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wr {
namespace {

uint64_t s_nextDrawableSeq = 1;

SDL_Rect IntersectRect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
    return r;
}

}  // namespace

WR_ENGINE_SYSTEM(RenderSystem)

WR_REGISTER_COMPONENT(Drawable) {}

WR_REGISTER_COMPONENT(Renderer) {
    t.Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
}

SDL_Color ToSdlColor(Color c) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

void DrawContext::Quad(Texture* tex, BlendMode blend, const Affine2& m, const Vec2 corners[4], float u0, float v0, float u1,
                       float v1, SDL_Color color) {
    SDL_Vertex v[4];
    const float us[4] = {u0, u0, u1, u1};
    const float vs[4] = {v1, v0, v0, v1};
    const bool shear = QuarterTurned(m);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.Apply(corners[i]);
        v[i].position = {p.x + (shear && (i == 2 || i == 3) ? kQuarterTurnShear : 0), p.y};
        v[i].color = color;
        v[i].tex_coord = {us[i], vs[i]};
    }
    batch->AddQuad(tex, blend, v);
}

void DrawContext::SetClip(const SDL_Rect* clip) {
    if (!clip) {
        batch->SetClip(&viewport);
        return;
    }
    const SDL_Rect r = IntersectRect(*clip, viewport);
    batch->SetClip(&r);
}

Drawable::Drawable() : m_seq(s_nextDrawableSeq++) {
    wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false;
    RenderSystem::Instance().Add(this);
}

Drawable::~Drawable() { RenderSystem::Instance().Remove(this); }

bool Drawable::ShouldDraw() const {
    const SceneObject* o = GetGameObject();
    return o && o->InWorld() && IsActiveAndEnabled();
}

int Renderer::SortingLayerIndex() const {
    if (m_layerIndex < 0 || m_layerName != sortingLayerName) {
        m_layerName = sortingLayerName;
        m_layerIndex = SortingLayers::IndexOf(sortingLayerName);
    }
    return m_layerIndex;
}

int Renderer::DefaultLayerIndex() { return SortingLayers::IndexOf("Default"); }

DrawKey Renderer::SortKey() const {
    DrawKey k;
    k.queue = GetRenderQueue();
    k.layer = SortingLayerIndex();
    k.order = sortingOrder;
    k.seq = GetSequence();
    return k;
}

RenderSystem& RenderSystem::Instance() {
    static RenderSystem s;
    return s;
}

void RenderSystem::Add(Drawable* d) {
    d->m_index = static_cast<int>(m_drawables.size());
    m_drawables.push_back(d);
}

void RenderSystem::Remove(Drawable* d) {
    const int i = d->m_index;
    if (i < 0 || i >= static_cast<int>(m_drawables.size()) || m_drawables[i] != d) return;
    m_drawables[i] = m_drawables.back();
    m_drawables[i]->m_index = i;
    m_drawables.pop_back();
    d->m_index = -1;
}

void RenderSystem::Init() { Texture::OnRendererChanged(); }

void RenderSystem::Shutdown() {
    // The renderer is about to go: free our textures while it still exists.
    Texture::OnRendererChanged();
}

void RenderSystem::Reset() { m_stats = {}; }

void RenderSystem::LateFrame() { UpdateVisibility(); }

void RenderSystem::UpdateVisibility() {
    NewEpoch();
    const std::vector<Camera*> cams = Camera::GetAllCameras();
    std::vector<Ref<Drawable>> changed;
    for (Drawable* d : m_drawables) {
        bool vis = false;
        Rect2 b;
        if (d->ShouldDraw() && d->WorldBounds(b)) {
            const int layer = d->GetGameObject()->GetLayer();
            for (Camera* c : cams)
                if (c->SeesLayer(layer) && b.Overlaps(c->ViewRect()) && d->VisibleTo(*c)) {
                    vis = true;
                    break;
                }
        }
        if (vis != d->m_visible) {
            d->m_visible = vis;
            changed.emplace_back(d);
        }
    }
    // Handlers may add or destroy things; the list above is a snapshot.
    for (auto& r : changed) {
        Drawable* d = r.Get();
        if (!d || !d->GetGameObject()) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : d->GetGameObject()->GetAllComponents()) comps.emplace_back(c.get());
        const bool vis = d->m_visible;
        for (auto& rc : comps) {
            Component* c = rc.Get();
            if (!c || c->IsDestroying()) continue;
            if (vis)
                c->OnBecameVisible();
            else
                c->OnBecameInvisible();
        }
    }
}

void RenderSystem::Render(SDL_Renderer* r) {
    m_stats = {};
    for (Camera* c : Camera::GetAllCameras()) RenderCamera(r, *c);
}

void RenderSystem::RenderCamera(SDL_Renderer* r, Camera& cam) {
    if (!r) return;
    DrawContext ctx;
    ctx.renderer = r;
    ctx.camera = &cam;
    ctx.worldToPixels = cam.WorldToPixels();
    ctx.pixelsPerUnit = cam.PixelsPerUnit();
    ctx.batch = &m_batch;
    ctx.pass = ++m_pass;
    NewEpoch();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const float x0 = std::round(static_cast<float>(outW) * cam.rect[0]);
    const float y1 = std::round(static_cast<float>(outH) * (1 - cam.rect[1]));
    const float x1 = std::round(static_cast<float>(outW) * (cam.rect[0] + cam.rect[2]));
    const float y0 = std::round(static_cast<float>(outH) * (1 - cam.rect[1] - cam.rect[3]));
    ctx.viewport = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};

    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        const SDL_Color bg = ToSdlColor(cam.backgroundColor);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRect(r, &ctx.viewport);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        m_stats.pixels += static_cast<double>(ctx.viewport.w) * ctx.viewport.h;
        ++m_stats.drawCalls;
    }

    const Rect2 view = cam.ViewRect();
    m_sorted.clear();
    for (Drawable* d : m_drawables) {
        Rect2 b;
        if (!d->ShouldDraw() || !cam.SeesLayer(d->GetGameObject()->GetLayer()) || !d->WorldBounds(b) || !b.Overlaps(view))
            continue;
        m_sorted.emplace_back(d->SortKey(), d);
    }
    std::sort(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    Camera* previous = Camera::s_current;
    Camera::s_current = &cam;
    m_batch.Begin(r);
    ctx.SetClip(nullptr);
    for (auto& [key, d] : m_sorted) d->Draw(ctx);
    m_batch.End();
    Camera::s_current = previous;

    ++m_stats.cameras;
    m_stats.drawables += static_cast<int>(m_sorted.size());
    m_stats.drawCalls += m_batch.drawCalls;
    m_stats.triangles += m_batch.triangles;
    m_stats.pixels += m_batch.pixels;
}

}  // namespace wr
