#include "game/drive/ParallaxLayer.h"

#include "engine/render/Camera.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wr {

WR_REGISTER_COMPONENT(ParallaxLayer) {
    t.Field("atlas", &ParallaxLayer::atlas)
        .Field("spriteName", &ParallaxLayer::spriteName)
        .Field("color", &ParallaxLayer::color)
        .Field("factor", &ParallaxLayer::factor)
        .Field("factorY", &ParallaxLayer::factorY)
        .Field("baseY", &ParallaxLayer::baseY)
        .Field("anchor", &ParallaxLayer::anchor)
        .Field("offsetY", &ParallaxLayer::offsetY)
        .Field("tile", &ParallaxLayer::tile)
        .Field("period", &ParallaxLayer::period)
        .Field("x", &ParallaxLayer::x)
        .Field("drift", &ParallaxLayer::drift)
        .Field("scale", &ParallaxLayer::scale);
}

ParallaxLayer::ParallaxLayer() { wantsUpdate = true; }

void ParallaxLayer::Update() { m_drifted += drift * Time::GetDeltaTime(); }

bool ParallaxLayer::WorldBounds(Rect2& out) const {
    // Wherever a camera looks, the layer is there.
    const float big = std::numeric_limits<float>::max() / 4;
    out = Rect2{{-big, -big}, {big, big}};
    return m_lookup.Find(atlas, spriteName, GetGameObject()) != nullptr;
}

bool ParallaxLayer::Place(const DrawContext& ctx, Placement& p) const {
    const AtlasSprite* s = m_lookup.Find(atlas, spriteName, GetGameObject());
    if (!s || !atlas->texture || !ctx.camera) return false;
    const Color tint = color * GetMaterialColor();
    if (tint.a <= 0) return false;
    p.sprite = s;
    p.tint = ToSdlColor(tint);
    const Affine2 toWorld = GetTransform().LocalToWorld();
    const Affine2 toLocal = toWorld.Inverse();
    const Rect2 view = ctx.camera->ViewRect();
    const Vec2 lo = toLocal.Apply(view.min), hi = toLocal.Apply(view.max);
    const Vec2 camera = toLocal.Apply(view.Center());
    const float w = static_cast<float>(s->w) * scale, h = static_cast<float>(s->h) * scale;
    switch (anchor) {
        case LayerAnchor::Bottom:
            // It only sinks: below the start the picture keeps its bottom on the view's.
            p.bottom = lo.y + offsetY - factorY * std::max(0.0f, camera.y - baseY);
            p.top = p.bottom + h;
            break;
        case LayerAnchor::Top:
            p.top = hi.y - offsetY + factorY * (camera.y - baseY);
            p.bottom = p.top - h;
            break;
        case LayerAnchor::Fill:
            p.bottom = lo.y;
            p.top = hi.y;
            break;
    }
    p.step = tile ? (period > 0 ? period : w) : 0;
    // Where the picture's left edge lands: it moves factor times as far as the camera.
    const float origin = x + m_drifted + camera.x * (1 - factor);
    p.first = origin;
    if (tile) p.first = origin + std::floor((lo.x - origin) / p.step) * p.step;
    p.lo = lo.x;
    p.hi = hi.x;
    p.w = w;
    p.toPixels = ctx.worldToPixels * toWorld;
    return true;
}

namespace {

// How far the opaque rectangles drawn over a layer cover the view from its bottom and from its
// top, whole width only (renderer pixel rows, y down): between the two the layer shows.
void UncoveredRows(const DrawContext& ctx, int& topRow, int& bottomRow) {
    const SDL_Rect& vp = ctx.viewport;
    topRow = vp.y;
    bottomRow = vp.y + vp.h;
    for (bool moved = true; moved;) {
        moved = false;
        for (int i = 0; i < ctx.coverCount; ++i) {
            const SDL_Rect& r = ctx.covers[i];
            if (r.x > vp.x || r.x + r.w < vp.x + vp.w) continue;
            if (r.y < bottomRow && r.y + r.h >= bottomRow && r.y > topRow) bottomRow = r.y, moved = true;
            if (r.y <= topRow && r.y + r.h > topRow && r.y + r.h < bottomRow) topRow = r.y + r.h, moved = true;
        }
    }
}

}  // namespace

bool ParallaxLayer::OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const {
    Placement p;
    if (!Place(ctx, p) || p.tint.a != 255) return false;
    const BlendMode blend = GetBlend();
    if (blend != BlendMode::Alpha && blend != BlendMode::Opaque) return false;
    const AtlasSprite& s = *p.sprite;
    // The solid band: the whole picture, or its opaque rows at the bottom or the top.
    const float perRow = (p.top - p.bottom) / static_cast<float>(s.h);
    float bottom = p.bottom, top = p.top;
    if (!s.opaque) {
        if (s.opaqueBottom == 0 && s.opaqueTop == 0) return false;
        if (s.opaqueBottom >= s.opaqueTop)
            top = p.bottom + perRow * static_cast<float>(s.opaqueBottom);
        else
            bottom = p.top - perRow * static_cast<float>(s.opaqueTop);
    }
    // Tiles meet on whole pixels, so a tiled layer is solid across the view; a single picture
    // only over its own width.
    const float left = tile ? p.lo : p.first, right = tile ? p.hi : p.first + p.w;
    const Vec2 c[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    return InnerPixelRect(p.toPixels, c, out);
}

void ParallaxLayer::Draw(DrawContext& ctx) {
    Placement p;
    if (!Place(ctx, p)) return;
    const AtlasSprite& s = *p.sprite;
    const Affine2& toPixels = p.toPixels;
    const float tw = static_cast<float>(atlas->texture->GetWidth()), th = static_cast<float>(atlas->texture->GetHeight());
    const float u0 = static_cast<float>(s.x) / tw, u1 = static_cast<float>(s.x + s.w) / tw;
    ctx.SetClip(nullptr);

    // The rows that show: none that are wholly transparent, none under opaque pictures drawn over
    // the whole width of the view (local units).
    const float rows = static_cast<float>(s.h);
    const float perRow = (p.top - p.bottom) / rows;
    auto yOfRow = [&](float row) { return p.top - perRow * row; };
    float showBottom = yOfRow(rows - static_cast<float>(s.emptyBottom)), showTop = yOfRow(static_cast<float>(s.emptyTop));
    if (std::fabs(toPixels.b) < 1e-6f && std::fabs(toPixels.c) < 1e-6f && toPixels.d != 0) {
        int topRow = 0, bottomRow = 0;
        UncoveredRows(ctx, topRow, bottomRow);
        const float a = (static_cast<float>(topRow) - toPixels.ty) / toPixels.d;
        const float b = (static_cast<float>(bottomRow) - toPixels.ty) / toPixels.d;
        // Out to whole texel rows, so a band starts where a texel does and a renderer that copies
        // rectangles samples it as it samples the whole picture.
        auto rowOf = [&](float y) { return (p.top - y) / perRow; };
        showTop = std::min(showTop, yOfRow(std::floor(rowOf(std::max(a, b)))));
        showBottom = std::max(showBottom, yOfRow(std::ceil(rowOf(std::min(a, b)))));
    }
    if (showTop <= showBottom) return;

    // Bands of the picture, top down: its opaque top rows, the rest, its opaque bottom rows. The
    // opaque ones replace what is under them instead of blending with it.
    const BlendMode blend = GetBlend();
    const BlendMode solid = BlendFor(blend, true, p.tint);
    struct Band {
        float rowTop, rowBottom;
        BlendMode blend;
    };
    Band bands[3];
    int bandCount = 0;
    if (s.opaque) {
        bands[bandCount++] = {0, rows, solid};
    } else {
        const float midTop = static_cast<float>(std::max(s.emptyTop, s.opaqueTop));
        const float midBottom = rows - static_cast<float>(std::max(s.emptyBottom, s.opaqueBottom));
        if (s.opaqueTop > 0) bands[bandCount++] = {0, static_cast<float>(s.opaqueTop), solid};
        if (midBottom > midTop) bands[bandCount++] = {midTop, midBottom, blend};
        if (s.opaqueBottom > 0) bands[bandCount++] = {rows - static_cast<float>(s.opaqueBottom), rows, solid};
    }

    // Edges on whole pixels: neighbouring tiles then meet exactly, where a renderer that copies
    // rectangles would otherwise round them apart and leave a hairline of the clear colour.
    const float perUnit = toPixels.a != 0 ? toPixels.a : 1;
    auto snap = [&](float at) { return (std::round(toPixels.a * at + toPixels.tx) - toPixels.tx) / perUnit; };
    // Band edges on whole pixel rows too: a pixel row is then drawn by exactly one band (a window's
    // renderer covers the same rows as with the picture whole).
    const float perUnitY = toPixels.d != 0 ? toPixels.d : 1;
    auto snapY = [&](float at) { return (std::round(toPixels.d * at + toPixels.ty) - toPixels.ty) / perUnitY; };
    auto vOfY = [&](float y) { return (static_cast<float>(s.y) + (p.top - y) / perRow) / th; };
    for (int bi = 0; bi < bandCount; ++bi) {
        const float top = snapY(std::min(showTop, yOfRow(bands[bi].rowTop)));
        const float bottom = snapY(std::max(showBottom, yOfRow(bands[bi].rowBottom)));
        if (top <= bottom) continue;
        const float v0 = vOfY(top), v1 = vOfY(bottom);
        for (float left = p.first; left < p.hi; left += p.step) {
            if (left + p.w > p.lo) {
                const float l = snap(left), r = snap(left + p.w);
                const Vec2 c[4] = {{l, bottom}, {l, top}, {r, top}, {r, bottom}};
                ctx.Quad(atlas->texture.get(), bands[bi].blend, toPixels, c, u0, v0, u1, v1, p.tint);
            }
            if (!tile) break;
        }
    }
}

}  // namespace wr
