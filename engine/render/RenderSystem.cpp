/*
 * Keeps the list of living drawables and turns it into pictures, one camera at a time. Drawables
 * enter the list in their constructor and leave it in their destructor; the list holds plain
 * pointers in no lasting order, so RenderCamera collects those in view and sorts them by key
 * before drawing. It then walks the sorted list twice: from the top down to find what opaque
 * pictures hide, and from the bottom up to draw the rest through a DrawContext and one shared
 * batch. UpdateVisibility runs apart from drawing and reports only changes. The sorting and hiding
 * lists are members refilled by each camera pass.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/ScratchLists.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace wr {
namespace {

uint64_t s_nextDrawableSeq = 1;

// The overlap of a and b. Without one the result is an empty rectangle at a's corner, so a caller
// never gets a negative size.
SDL_Rect IntersectRect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
    return r;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Whether the rectangles together cover the target: what is left of it after each one is cut away.
bool Covers(const std::vector<SDL_Rect>& rects, const SDL_Rect& target) {
    if (target.w <= 0 || target.h <= 0) return true;
    // Pieces of the target not yet covered, at most 64 of them. Target 100x100 with covers
    // {0,0,100,50} and {0,50,100,50}: the first leaves the piece {0,50,100,50}, the second leaves
    // nothing, so the answer is true. Running out of room answers false, which costs only an extra
    // clear.
    SDL_Rect left[64];
    SDL_Rect next[64];
    int n = 1;
    left[0] = target;
    for (const SDL_Rect& r : rects) {
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_Rect& p = left[i];
            SDL_Rect cut;
            if (!SDL_IntersectRect(&p, &r, &cut)) {
                if (m == 64) return false;
                next[m++] = p;
                continue;
            }
            // Up to four pieces of p around the cut: above, below, left and right of it.
            const SDL_Rect pieces[4] = {{p.x, p.y, p.w, cut.y - p.y},
                                        {p.x, cut.y + cut.h, p.w, p.y + p.h - cut.y - cut.h},
                                        {p.x, cut.y, cut.x - p.x, cut.h},
                                        {cut.x + cut.w, cut.y, p.x + p.w - cut.x - cut.w, cut.h}};
            for (const SDL_Rect& q : pieces) {
                if (q.w <= 0 || q.h <= 0) continue;
                if (m == 64) return false;  // too fragmented to say; draw as usual
                next[m++] = q;
            }
        }
        n = m;
        std::copy(next, next + n, left);
        if (n == 0) return true;
    }
    return n == 0;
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
    // Clamping comes first because a value outside 0..1 would wrap in the cast to Uint8. 0.5 gives
    // 127.5, which rounds to 128.
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

void DrawContext::Quad(Texture* tex, BlendMode blend, const Affine2& m, const Vec2 corners[4], float u0, float v0, float u1,
                       float v1, SDL_Color color) {
    SDL_Vertex v[4];
    // Corners come as LocalCorners of a sprite lists them: (x0,y0), (x0,y1), (x1,y1), (x1,y0) with
    // y up. Picture rows run downwards, so the corners with the lower y take v1.
    const float us[4] = {u0, u0, u1, u1};
    const float vs[4] = {v1, v0, v0, v1};
    const bool shear = QuarterTurned(m);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.Apply(corners[i]);
        v[i].position = {p.x + (shear && (i == 2 || i == 3) ? kQuarterTurnShear : 0), p.y};
        v[i].color = color;
        v[i].tex_coord = {us[i], vs[i]};
    }
    // One texel per pixel, texel centres on pixel centres: nearest sampling gives the same picture.
    bool exact = !shear && std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && tex;
    if (exact) {
        // Without rotation, corners 0 and 2 are opposite and give the whole size. The absolute
        // values let mirrored quads qualify too. A 32-texel part drawn 32 pixels wide from x = 10
        // is exact; from x = 10.5 or 33 pixels wide it is not.
        const float w = std::fabs(v[2].position.x - v[0].position.x), h = std::fabs(v[0].position.y - v[2].position.y);
        const float tw = std::fabs(u1 - u0) * static_cast<float>(tex->GetWidth());
        const float th = std::fabs(v1 - v0) * static_cast<float>(tex->GetHeight());
        const float x = std::min(v[0].position.x, v[2].position.x), y = std::min(v[0].position.y, v[2].position.y);
        exact = std::fabs(w - tw) < 1e-3f && std::fabs(h - th) < 1e-3f && std::fabs(x - std::round(x)) < 1e-3f &&
                std::fabs(y - std::round(y)) < 1e-3f;
    }
    batch->AddQuad(tex, blend, v, exact);
}

// Null means the camera's whole viewport, not the absence of a clip, so no caller can draw outside
// its camera's part of the screen.
void DrawContext::SetClip(const SDL_Rect* clip) {
    if (!clip) {
        batch->SetClip(&viewport);
        return;
    }
    const SDL_Rect r = IntersectRect(*clip, viewport);
    batch->SetClip(&r);
}

// The whole pixels that lie fully inside the quad, rounded inwards because a partly covered edge
// pixel still shows what is behind it. An edge pair of 10.2 and 20.7 gives 11 to 20, 9 pixels
// wide. The 1e-3 slack keeps float noise from losing a pixel: 10.0005 still counts as 10. False
// when no whole pixel is left.
bool Drawable::InnerPixelRect(const Affine2& m, const Vec2 corners[4], SDL_Rect& out) {
    if (std::fabs(m.b) > 1e-6f || std::fabs(m.c) > 1e-6f) return false;  // turned or sheared
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.Apply(corners[i]);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!(x1 - x0 < 1e7f && y1 - y0 < 1e7f)) return false;
    const int ix0 = static_cast<int>(std::ceil(x0 - 1e-3f)), iy0 = static_cast<int>(std::ceil(y0 - 1e-3f));
    const int ix1 = static_cast<int>(std::floor(x1 + 1e-3f)), iy1 = static_cast<int>(std::floor(y1 + 1e-3f));
    out = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    return out.w > 0 && out.h > 0;
}

// The derived part does not exist yet at this point, so Add may only store the pointer and its
// index and must not call virtual methods.
Drawable::Drawable() : m_seq(s_nextDrawableSeq++) {
    wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false;
    RenderSystem::Instance().Add(this);
}

Drawable::~Drawable() { RenderSystem::Instance().Remove(this); }

// True also promises a game object, which is why callers test this before they use GetGameObject()
// unchecked.
bool Drawable::ShouldDraw() const {
    const SceneObject* o = GetGameObject();
    return o && o->InWorld() && IsActiveAndEnabled();
}

// The index is kept with the name it was found for, so sorting does not search the layer list for
// each drawable in each pass.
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

// Fills the gap with the last entry, so removal takes constant time but changes the order: taking
// index 1 out of five moves the entry at 4 to 1. m_index is set to -1 last because d may itself be
// the last entry. A second call then does nothing.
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

// Clears the figures only; drawables stay listed until their destructors run.
void RenderSystem::Reset() { m_stats = {}; }

void RenderSystem::LateFrame() { UpdateVisibility(); }

// Works in two steps: first it settles m_visible for all drawables and notes those that changed,
// then it calls the handlers. No handler runs while m_drawables is being walked, since creating or
// destroying a drawable there would change the vector under the loop. Without cameras everything
// counts as invisible.
void RenderSystem::UpdateVisibility() {
    NewEpoch();
    Camera::GetAllCameras(m_cameras);
    const std::vector<Camera*>& cams = m_cameras;
    static ScratchLists<Ref<Drawable>> s_changed;
    static ScratchLists<Ref<Component>> s_snapshots;
    auto changed = s_changed.Take();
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
            changed->emplace_back(d);
        }
    }
    // Handlers may add or destroy things; the list above is a snapshot.
    for (auto& r : *changed) {
        Drawable* d = r.Get();
        if (!d || !d->GetGameObject()) continue;
        auto comps = s_snapshots.Take();
        for (auto& c : d->GetGameObject()->GetAllComponents()) comps->emplace_back(c.get());
        // Read once, so all components of the object get the same call even if a handler changes
        // the drawable's visibility. An object with two changed drawables gets the calls once for
        // each.
        const bool vis = d->m_visible;
        for (auto& rc : *comps) {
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
    Camera::GetAllCameras(m_cameras);
    // The screen is cleared once: by the first camera when it covers it, else in black here.
    bool uncleared = true;
    for (Camera* c : m_cameras) {
        RenderCamera(r, *c, uncleared);
        uncleared = false;
    }
    if (uncleared && r) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        m_stats.pixels += static_cast<double>(w) * h;
    }
}

void RenderSystem::RenderCamera(SDL_Renderer* r, Camera& cam, bool screenUncleared) {
    if (!r) return;
    DrawContext ctx;
    ctx.renderer = r;
    ctx.camera = &cam;
    ctx.worldToPixels = cam.WorldToPixels();
    ctx.pixelsPerUnit = cam.PixelsPerUnit();
    ctx.batch = &m_batch;
    ctx.pass = ++m_pass;
    // Values cached under the previous epoch may depend on another camera, so each pass starts a
    // new one.
    NewEpoch();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    // cam.rect is in fractions of the output with y up, while pixels count down from the top. For
    // height 600, a rect with y 0.5 and height 0.5 becomes rows 0 to 300. Edges are rounded
    // instead of sizes, so neighbours share them: an 801-pixel width split at 0.5 meets at 401 in
    // both cameras, with no gap or overlap.
    const float x0 = std::round(static_cast<float>(outW) * cam.rect[0]);
    const float y1 = std::round(static_cast<float>(outH) * (1 - cam.rect[1]));
    const float x1 = std::round(static_cast<float>(outW) * (cam.rect[0] + cam.rect[2]));
    const float y0 = std::round(static_cast<float>(outH) * (1 - cam.rect[1] - cam.rect[3]));
    ctx.viewport = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};

    const Rect2 view = cam.ViewRect();
    // Room for every drawable: more of them coming into view then costs no allocation.
    m_sorted.reserve(m_drawables.size());
    m_skip.reserve(m_drawables.size());
    m_coverCount.reserve(m_drawables.size());
    m_opaque.reserve(m_drawables.size());
    m_sorted.clear();
    for (Drawable* d : m_drawables) {
        Rect2 b;
        if (!d->ShouldDraw() || !cam.SeesLayer(d->GetGameObject()->GetLayer()) || !d->WorldBounds(b) || !b.Overlaps(view))
            continue;
        m_sorted.emplace_back(d->SortKey(), d);
    }
    std::sort(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Opaque pictures hide what is drawn before them: from the top down, a drawable that lies
    // wholly under one of them is skipped, and when together they cover the view nothing needs
    // clearing under them.
    m_opaque.clear();
    m_skip.assign(m_sorted.size(), 0);
    m_coverCount.assign(m_sorted.size(), 0);
    for (size_t i = m_sorted.size(); i-- > 0;) {
        Drawable* d = m_sorted[i].second;
        // m_opaque only grows during this walk, so its first m_coverCount[i] entries are the
        // pictures drawn after drawable i. With three drawables, the upper two opaque and visible,
        // the counts from the top down are 0, 1 and 2.
        m_coverCount[i] = static_cast<int>(m_opaque.size());
        Rect2 b;
        if (!m_opaque.empty() && d->WorldBounds(b)) {
            const Vec2 p = ctx.worldToPixels.Apply(b.min), q = ctx.worldToPixels.Apply(b.max);
            // Rounded outwards, the reverse of InnerPixelRect: every pixel the drawable might
            // touch must be hidden before it is skipped. Bounds of 10.2 to 20.7 need 10 to 21
            // covered.
            const int left = static_cast<int>(std::floor(std::min(p.x, q.x)));
            const int right = static_cast<int>(std::ceil(std::max(p.x, q.x)));
            const int top = static_cast<int>(std::floor(std::min(p.y, q.y)));
            const int bottom = static_cast<int>(std::ceil(std::max(p.y, q.y)));
            const SDL_Rect px = IntersectRect({left, top, right - left, bottom - top}, ctx.viewport);
            for (const SDL_Rect& o : m_opaque)
                if (Contains(o, px)) {
                    m_skip[i] = 1;
                    break;
                }
        }
        SDL_Rect o;
        // A skipped drawable adds no rectangle, as its area already lies within a listed one. With
        // m_skipHidden off the list stays empty, so nothing is skipped and the view never counts
        // as covered.
        if (m_skipHidden && !m_skip[i] && d->OpaqueRect(ctx, o)) m_opaque.push_back(IntersectRect(o, ctx.viewport));
    }
    const bool covered = !m_opaque.empty() && Covers(m_opaque, ctx.viewport);
    const bool fullView = ctx.viewport.x == 0 && ctx.viewport.y == 0 && ctx.viewport.w == outW && ctx.viewport.h == outH;
    const bool solid = cam.clearFlags == CameraClearFlags::SolidColor;
    // A clip left from earlier drawing would cut the filled rectangle below. SDL_RenderClear
    // ignores the clip and clears the whole target, so the background uses it only for a full
    // view.
    SDL_RenderSetClipRect(r, nullptr);
    if (screenUncleared && !(fullView && (solid || covered))) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        m_stats.pixels += static_cast<double>(outW) * outH;
    }
    if (solid && !covered) {
        const SDL_Color bg = ToSdlColor(cam.backgroundColor);
        SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, bg.a);
        if (fullView) {
            SDL_RenderClear(r);  // a clear is cheaper than a filled rectangle
        } else {
            // The background must replace the pixels, even when its alpha is below 255.
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(r, &ctx.viewport);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        }
        m_stats.pixels += static_cast<double>(ctx.viewport.w) * ctx.viewport.h;
        ++m_stats.drawCalls;
    }

    Camera* previous = Camera::s_current;
    Camera::s_current = &cam;
    m_batch.Begin(r);
    ctx.SetClip(nullptr);
    for (size_t i = 0; i < m_sorted.size(); ++i) {
        if (m_skip[i]) {
            ++m_stats.hidden;
            continue;
        }
        // Points into m_opaque, which must not change until the loop ends.
        ctx.covers = m_opaque.data();
        ctx.coverCount = m_coverCount[i];
        m_sorted[i].second->Draw(ctx);
    }
    ctx.covers = nullptr;
    ctx.coverCount = 0;
    m_batch.End();
    Camera::s_current = previous;

    ++m_stats.cameras;
    // Hidden drawables are counted here too: ten in view with three hidden gives drawables 10 and
    // hidden 3.
    m_stats.drawables += static_cast<int>(m_sorted.size());
    m_stats.drawCalls += m_batch.drawCalls;
    m_stats.triangles += m_batch.triangles;
    m_stats.pixels += m_batch.pixels;
}

}  // namespace wr
