/*
 * Draws one atlas sprite into the widget's rectangle as a plain quad, a nine-part sliced grid or a
 * partial fill. OnFill looks the sprite up, applies the flip to the transform and hands over to
 * one of the Fill methods, which work in local units and let the transform place the points in
 * pixels. OpaqueRect answers separately which pixels the sprite surely covers, and its tests have
 * to agree with what the Fill methods draw.
 */
#include "engine/ui/UISprite.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wr {
namespace {

// Texture coordinates of a sprite: u left to right, v of its top and bottom edges.
struct SpriteUv {
    float u0, u1, vTop, vBottom;
};

// Rows count from the top of the texture. A sprite at x 64, 32 wide, in a texture 256 wide gets u
// 0.25 to 0.375.
SpriteUv UvOf(const AtlasSprite& s, const Texture& t) {
    const float tw = static_cast<float>(t.GetWidth()), th = static_cast<float>(t.GetHeight());
    return {static_cast<float>(s.x) / tw, static_cast<float>(s.x + s.w) / tw, static_cast<float>(s.y) / th,
            static_cast<float>(s.y + s.h) / th};
}

// Emits triangles whose texture coordinates follow from where each point lies in the rectangle.
void EmitMapped(DrawContext& ctx, Texture* tex, BlendMode blend, const Affine2& m, const Rect2& r, const SpriteUv& uv,
                const std::vector<Vec2>& pts, const std::vector<int>& idx, SDL_Color c) {
    static std::vector<SDL_Vertex> v;  // drawing is on the main thread only; keeps its capacity
    v.resize(pts.size());
    const float w = r.max.x - r.min.x, h = r.max.y - r.min.y;
    const float shear = DrawContext::QuarterTurned(m) ? DrawContext::kQuarterTurnShear : 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = m.Apply(pts[i]);
        // Fractions of the full rectangle, 0 at the left and bottom edges. A rectangle without
        // width or height gives 0 instead of a division by zero.
        const float fx = w > 0 ? (pts[i].x - r.min.x) / w : 0, fy = h > 0 ? (pts[i].y - r.min.y) / h : 0;
        v[i].position = {p.x + shear * fx, p.y};
        v[i].color = c;
        v[i].tex_coord = {uv.u0 + (uv.u1 - uv.u0) * fx, uv.vBottom + (uv.vTop - uv.vBottom) * fy};
    }
    ctx.batch->Add(tex, blend, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Reflects about the rectangle's own centre line, so it still covers the same area: in x 10..30,
// 12 goes to 28 and 10 to 30.
Affine2 MirrorX(const Rect2& r) { return {-1, 0, 0, 1, r.min.x + r.max.x, 0}; }
Affine2 MirrorY(const Rect2& r) { return {1, 0, 0, -1, 0, r.min.y + r.max.y}; }

}  // namespace

WR_REGISTER_COMPONENT(UISprite) {
    t.Field("atlas", &UISprite::atlas)
        .Field("spriteName", &UISprite::spriteName)
        .Field("spriteType", &UISprite::type)  // "type" names the component in files
        .Field("fillDirection", &UISprite::fillDirection)
        .Field("fillAmount", &UISprite::fillAmount)
        .Field("invert", &UISprite::invert)
        .Field("fillCenter", &UISprite::fillCenter)
        .Field("flip", &UISprite::flip);
}

const AtlasSprite* UISprite::GetAtlasSprite() const { return m_lookup.Find(atlas, spriteName, GetGameObject()); }

bool UISprite::SetSprite(const std::string& name) {
    WR_FAIL_IF_V(!atlas || !atlas->Find(name), false, "{}: no sprite \"{}\" in atlas \"{}\"",
                 GetGameObject() ? GetGameObject()->Path() : "?", name, atlas.name);
    // Reached only when the atlas has the name, so a failed call keeps the old sprite.
    spriteName = name;
    return true;
}

void UISprite::MakePixelPerfect() {
    if (const AtlasSprite* s = GetAtlasSprite()) SetDimensions(s->w, s->h);
}

void UISprite::OnFill(DrawContext& ctx, const Affine2& localToPixels, Color tint) {
    const AtlasSprite* s = GetAtlasSprite();
    if (!s || !atlas->texture || width <= 0 || height <= 0) return;
    Affine2 m = localToPixels;
    const Rect2 r = GetLocalRect();
    // Multiplied on the right, so the mirror acts on local points before they are turned into
    // pixels.
    if (flip == UIFlip::Horizontally || flip == UIFlip::Both) m = m * MirrorX(r);
    if (flip == UIFlip::Vertically || flip == UIFlip::Both) m = m * MirrorY(r);
    const SDL_Color c = ToSdlColor(tint);
    switch (type) {
        case UISpriteType::Simple:
            FillSimple(ctx, m, c, *s);
            break;
        case UISpriteType::Sliced:
            if (s->HasBorder())
                FillSliced(ctx, m, c, *s);
            else
                FillSimple(ctx, m, c, *s);
            break;
        case UISpriteType::Filled:
            FillFilled(ctx, m, c, *s);
            break;
    }
}

void UISprite::FillSimple(DrawContext& ctx, const Affine2& m, SDL_Color c, const AtlasSprite& s) {
    const SpriteUv uv = UvOf(s, *atlas->texture);
    Vec2 corners[4];
    GetLocalCorners(corners);
    ctx.Quad(atlas->texture.get(), BlendFor(GetBlend(), s.opaque, c), m, corners, uv.u0, uv.vTop, uv.u1, uv.vBottom, c);
}

// Gives true only if every pixel of out is covered with no see-through part; out may be written
// even on false, so use it only on true. The flip needs no test, because mirroring keeps the
// rectangle.
bool UISprite::OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const {
    const AtlasSprite* s = GetAtlasSprite();
    if (!s || !s->opaque || !atlas->texture || width <= 0 || height <= 0) return false;
    // A fill is refused even at full amount, and a sliced sprite without its centre has a hole.
    // Without borders fillCenter does not matter, as OnFill then draws a plain quad.
    if (type == UISpriteType::Filled || (type == UISpriteType::Sliced && s->HasBorder() && !fillCenter)) return false;
    if (GetBlend() != BlendMode::Alpha && GetBlend() != BlendMode::Opaque) return false;
    // The lowest alpha that still rounds to 255 of 255.
    if (GetDrawAlpha() < 254.5f / 255.0f) return false;
    Vec2 corners[4];
    GetLocalCorners(corners);
    if (!InnerPixelRect(ctx.worldToPixels * GetTransform().LocalToWorld(), corners, out)) return false;
    SDL_Rect clip;
    if (PixelClip(ctx, clip) && !SDL_IntersectRect(&out, &clip, &out)) return false;
    return out.w > 0 && out.h > 0;
}

void UISprite::FillSliced(DrawContext& ctx, const Affine2& m, SDL_Color c, const AtlasSprite& s) {
    const Texture& tex = *atlas->texture;
    const Rect2 r = GetLocalRect();
    const float w = r.max.x - r.min.x, h = r.max.y - r.min.y;
    float bl = static_cast<float>(s.borderLeft), br = static_cast<float>(s.borderRight);
    float bb = static_cast<float>(s.borderBottom), bt = static_cast<float>(s.borderTop);
    // A widget smaller than its borders shrinks them in proportion instead of overlapping them.
    if (bl + br > w && bl + br > 0) {
        // Borders of 20 and 20 in a width of 30 give f = 0.75, so 15 each and no middle column.
        // The texture coordinates below keep the full borders, so the corner art is squeezed, not
        // cut.
        const float f = w / (bl + br);
        bl *= f;
        br *= f;
    }
    if (bb + bt > h && bb + bt > 0) {
        const float f = h / (bb + bt);
        bb *= f;
        bt *= f;
    }
    const float xs[4] = {r.min.x, r.min.x + bl, r.max.x - br, r.max.x};
    const float ys[4] = {r.min.y, r.min.y + bb, r.max.y - bt, r.max.y};
    const float tw = static_cast<float>(tex.GetWidth()), th = static_cast<float>(tex.GetHeight());
    const float us[4] = {static_cast<float>(s.x) / tw, static_cast<float>(s.x + s.borderLeft) / tw,
                         static_cast<float>(s.x + s.w - s.borderRight) / tw, static_cast<float>(s.x + s.w) / tw};
    // Runs from bottom to top like ys, so v falls: a sprite at y 0, 64 high, with borders of 8 in
    // a texture 128 high gives 0.5, 0.4375, 0.0625, 0.
    const float vs[4] = {static_cast<float>(s.y + s.h) / th, static_cast<float>(s.y + s.h - s.borderBottom) / th,
                         static_cast<float>(s.y + s.borderTop) / th, static_cast<float>(s.y) / th};
    SDL_Vertex v[16];
    const float shear = DrawContext::QuarterTurned(m) ? DrawContext::kQuarterTurnShear : 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = m.Apply({xs[i], ys[j]});
            SDL_Vertex& q = v[j * 4 + i];
            q.position = {p.x + shear * static_cast<float>(i), p.y};
            q.color = c;
            q.tex_coord = {us[i], vs[j]};
        }
    // Nine cells of two triangles, six indices each. The 16 vertices are shared between
    // neighbouring cells.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Drops cells without area, from a zero border or from borders that were shrunk to
            // meet; rounding may even make the difference slightly negative.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // Vertices lie in rows of four, so the next row is 4 further on: the centre cell has a
            // = 5, b = 6, cc = 10, d = 9.
            const int a = j * 4 + i, b = a + 1, cc = a + 5, d = a + 4;
            idx[n++] = a;
            idx[n++] = d;
            idx[n++] = cc;
            idx[n++] = a;
            idx[n++] = cc;
            idx[n++] = b;
        }
    ctx.batch->Add(atlas->texture.get(), BlendFor(GetBlend(), s.opaque, c), v, 16, idx, n);
}

// Builds the shape for the normal direction only: from the left, from the bottom, or clockwise
// from the top. Inverting mirrors the finished shape, so it fills from the right, from the top, or
// anticlockwise.
void UISprite::FillFilled(DrawContext& ctx, const Affine2& base, SDL_Color c, const AtlasSprite& s) {
    const float fill = math::Clamp01(fillAmount);
    if (fill <= 0) return;
    const Rect2 r = GetLocalRect();
    const SpriteUv uv = UvOf(s, *atlas->texture);
    Affine2 m = base;
    if (invert) m = m * (fillDirection == UIFillDirection::Vertical ? MirrorY(r) : MirrorX(r));
    // Mirroring the geometry mirrors the picture too; mirror the coordinates back so an inverted
    // fill shows the sprite the right way round.
    SpriteUv mapped = uv;
    // An inverted horizontal fill of 0.25 builds the left quarter and draws it on the right. Its
    // point with fraction 0 lands on the right edge, and the swap gives it the sprite's right-hand
    // u.
    if (invert && fillDirection != UIFillDirection::Vertical) std::swap(mapped.u0, mapped.u1);
    if (invert && fillDirection == UIFillDirection::Vertical) std::swap(mapped.vTop, mapped.vBottom);

    // Kept between calls so that a filled sprite costs no allocation per frame.
    static std::vector<Vec2> pts;
    static std::vector<int> idx;
    pts.clear();
    idx.clear();
    if (fillDirection == UIFillDirection::Horizontal) {
        const float x1 = r.min.x + (r.max.x - r.min.x) * fill;
        pts = {r.min, {r.min.x, r.max.y}, {x1, r.max.y}, {x1, r.min.y}};
        idx = {0, 1, 2, 0, 2, 3};
    } else if (fillDirection == UIFillDirection::Vertical) {
        const float y1 = r.min.y + (r.max.y - r.min.y) * fill;
        pts = {r.min, {r.min.x, y1}, {r.max.x, y1}, {r.max.x, r.min.y}};
        idx = {0, 1, 2, 0, 2, 3};
    } else {
        // A fan from the centre: from straight up, clockwise, through each corner passed.
        const Vec2 ctr = r.Center();
        const float hw = (r.max.x - r.min.x) * 0.5f, hh = (r.max.y - r.min.y) * 0.5f;
        if (hw <= 0 || hh <= 0) return;
        const float end = fill * 2 * kPi;
        // Finds where a ray from the centre leaves the rectangle. Sine for x and cosine for y make
        // angle 0 point up and grow clockwise; the nearer of the two side distances wins. A ray
        // parallel to a side gets a huge distance instead of a division by nearly zero.
        auto boundary = [&](float ang) {
            const float dx = std::sin(ang), dy = std::cos(ang);
            const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
            const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
            const float t = std::min(tx, ty);
            return Vec2{ctr.x + dx * t, ctr.y + dy * t};
        };
        // The angle from straight up to the top right corner, 45 degrees in a square; the other
        // three follow by symmetry, in rising order as the fan needs.
        const float cornerAng = std::atan2(hw, hh);
        const float corners[4] = {cornerAng, kPi - cornerAng, kPi + cornerAng, 2 * kPi - cornerAng};
        pts.push_back(ctr);
        pts.push_back(boundary(0));
        for (float a : corners)
            if (a < end) pts.push_back(boundary(a));
        pts.push_back(boundary(end));
        for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
            idx.push_back(0);
            idx.push_back(i);
            idx.push_back(i + 1);
        }
    }
    // Passes the whole rectangle, not the filled part, so the picture is uncovered as the fill
    // grows rather than stretched.
    EmitMapped(ctx, atlas->texture.get(), BlendFor(GetBlend(), s.opaque, c), m, r, mapped, pts, idx, c);
}

void UISprite::CheckAssets(std::vector<std::string>& problems) const {
    // An unset atlas or an empty name is not reported; only a name the atlas lacks is.
    if (atlas && !spriteName.empty() && !atlas->Find(spriteName))
        problems.push_back("UISprite.spriteName: atlas \"" + atlas.name + "\" has no sprite \"" + spriteName + "\"");
}

}  // namespace wr
