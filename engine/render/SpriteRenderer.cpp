/*
 * Draws one sprite of an atlas as a textured quad. Size, bounds, drawing and the opaque area all
 * start from the same sprite lookup and local corners, so culling and hiding agree with what Draw
 * puts on screen.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace wr {

WR_REGISTER_COMPONENT(SpriteRenderer) {
    t.Field("atlas", &SpriteRenderer::atlas)
        .Field("spriteName", &SpriteRenderer::spriteName)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot);
}

const AtlasSprite* SpriteRenderer::GetSprite() const { return m_lookup.Find(atlas, spriteName, GetGameObject()); }

// On failure the current sprite stays as it was.
bool SpriteRenderer::SetSprite(const std::string& name) {
    if (!atlas || !atlas->Find(name)) return false;
    spriteName = name;
    return true;
}

Vec2 SpriteRenderer::GetSize() const {
    const AtlasSprite* s = GetSprite();
    // The lower limit keeps a zero or negative pixelsPerUnit from dividing by zero or mirroring
    // the sprite.
    const float ppu = pixelsPerUnit > 1e-6f ? pixelsPerUnit : 1e-6f;
    return s ? Vec2{static_cast<float>(s->w) / ppu, static_cast<float>(s->h) / ppu} : Vec2{};
}

void SpriteRenderer::LocalCorners(Vec2 out[4]) const {
    const Vec2 sz = GetSize();
    // The pivot lands on the local origin: a 2x1 sprite with pivot (0.5, 0.5) spans -1 to 1 and
    // -0.5 to 0.5.
    const float x0 = -pivot.x * sz.x, y0 = -pivot.y * sz.y;
    const float x1 = x0 + sz.x, y1 = y0 + sz.y;
    out[0] = {x0, y0};
    out[1] = {x0, y1};
    out[2] = {x1, y1};
    out[3] = {x1, y0};
}

bool SpriteRenderer::WorldBounds(Rect2& out) const {
    if (!GetSprite()) return false;
    Vec2 c[4];
    LocalCorners(c);
    const Affine2 m = GetTransform().LocalToWorld();
    out = Rect2{};
    // All four corners are needed, since after a rotation any of them can be the outermost.
    for (const Vec2& p : c) out.Encapsulate(m.Apply(p));
    return true;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
    const AtlasSprite* s = GetSprite();
    if (!s || !atlas->texture) return;
    const Color tint = color * GetMaterialColor();
    if (tint.a <= 0) return;
    Vec2 c[4];
    LocalCorners(c);
    const float tw = static_cast<float>(atlas->texture->GetWidth()), th = static_cast<float>(atlas->texture->GetHeight());
    float u0 = static_cast<float>(s->x) / tw, u1 = static_cast<float>(s->x + s->w) / tw;
    float v0 = static_cast<float>(s->y) / th, v1 = static_cast<float>(s->y + s->h) / th;
    // Flipping swaps texture coordinates only, so the sprite keeps its place and bounds whatever
    // its pivot.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // Another drawable may have left a narrower clip on the shared batch.
    ctx.SetClip(nullptr);
    const SDL_Color sdlTint = ToSdlColor(tint);
    ctx.Quad(atlas->texture.get(), BlendFor(GetBlend(), s->opaque, sdlTint), ctx.worldToPixels * GetTransform().LocalToWorld(), c,
             u0, v0, u1, v1, sdlTint);
}

bool SpriteRenderer::OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const {
    const AtlasSprite* s = GetSprite();
    if (!s || !s->opaque || !atlas->texture) return false;
    if (GetBlend() != BlendMode::Alpha && GetBlend() != BlendMode::Opaque) return false;
    // Tests the rounded alpha that is really drawn: 0.999 gives 254.7, which rounds to 255 and
    // counts as opaque.
    if (ToSdlColor(color * GetMaterialColor()).a != 255) return false;
    Vec2 c[4];
    LocalCorners(c);
    return InnerPixelRect(ctx.worldToPixels * GetTransform().LocalToWorld(), c, out);
}

void SpriteRenderer::CheckAssets(std::vector<std::string>& problems) const {
    if (atlas && !spriteName.empty() && !atlas->Find(spriteName))
        problems.push_back("SpriteRenderer.spriteName: atlas \"" + atlas.name + "\" has no sprite \"" + spriteName + "\"");
}

}  // namespace wr
