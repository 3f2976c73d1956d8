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

void ParallaxLayer::Draw(DrawContext& ctx) {
    const AtlasSprite* s = m_lookup.Find(atlas, spriteName, GetGameObject());
    if (!s || !atlas->texture || !ctx.camera) return;
    const Color tint = color * GetMaterialColor();
    if (tint.a <= 0) return;
    const Affine2 toWorld = GetTransform().LocalToWorld();
    const Affine2 toLocal = toWorld.Inverse();
    const Rect2 view = ctx.camera->ViewRect();
    const Vec2 lo = toLocal.Apply(view.min), hi = toLocal.Apply(view.max);
    const Vec2 camera = toLocal.Apply(view.Center());
    const float w = static_cast<float>(s->w) * scale, h = static_cast<float>(s->h) * scale;
    float bottom = 0, top = 0;
    switch (anchor) {
        case LayerAnchor::Bottom:
            // It only sinks: below the start the picture keeps its bottom on the view's.
            bottom = lo.y + offsetY - factorY * std::max(0.0f, camera.y - baseY);
            top = bottom + h;
            break;
        case LayerAnchor::Top:
            top = hi.y - offsetY + factorY * (camera.y - baseY);
            bottom = top - h;
            break;
        case LayerAnchor::Fill:
            bottom = lo.y;
            top = hi.y;
            break;
    }
    const float step = tile ? (period > 0 ? period : w) : 0;
    // Where the picture's left edge lands: it moves factor times as far as the camera.
    const float origin = x + m_drifted + camera.x * (1 - factor);
    float first = origin;
    if (tile) first = origin + std::floor((lo.x - origin) / step) * step;
    const float tw = static_cast<float>(atlas->texture->GetWidth()), th = static_cast<float>(atlas->texture->GetHeight());
    const float u0 = static_cast<float>(s->x) / tw, u1 = static_cast<float>(s->x + s->w) / tw;
    const float v0 = static_cast<float>(s->y) / th, v1 = static_cast<float>(s->y + s->h) / th;
    const Affine2 toPixels = ctx.worldToPixels * toWorld;
    ctx.SetClip(nullptr);
    // Edges on whole pixels: neighbouring tiles then meet exactly, where a renderer that copies
    // rectangles would otherwise round them apart and leave a hairline of the clear colour.
    const float perUnit = toPixels.a != 0 ? toPixels.a : 1;
    auto snap = [&](float at) { return (std::round(toPixels.a * at + toPixels.tx) - toPixels.tx) / perUnit; };
    for (float left = first; left < hi.x; left += step) {
        if (left + w > lo.x) {
            const float l = snap(left), r = snap(left + w);
            const Vec2 c[4] = {{l, bottom}, {l, top}, {r, top}, {r, bottom}};
            ctx.Quad(atlas->texture.get(), GetBlend(), toPixels, c, u0, v0, u1, v1, ToSdlColor(tint));
        }
        if (!tile) break;
    }
}

}  // namespace wr
