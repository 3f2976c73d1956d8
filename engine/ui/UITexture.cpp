/*
 * Draws one picture across the widget's rectangle. Both loaders decode first and reach SetTexture
 * only on success, so a failed load changes nothing; OnFill and MakePixelPerfect do nothing while
 * GetTexture gives null.
 */
#include "engine/ui/UITexture.h"

#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(UITexture) { t.Field("mainTexture", &UITexture::mainTexture).Field("uvRect", &UITexture::uvRect); }

void UITexture::SetTexture(std::shared_ptr<Texture> tex) {
    // The path is copied before the next line moves tex away; a null tex clears both.
    mainTexture.path = tex ? tex->path : std::string();
    mainTexture.texture = std::move(tex);
}

bool UITexture::LoadFromBytes(std::string_view bytes, const std::string& what) {
    auto t = Texture::FromBytes(bytes, what);
    if (!t) return false;
    SetTexture(std::move(t));
    return true;
}

bool UITexture::LoadFromFile(const std::string& path) {
    auto t = Texture::FromFile(path);
    if (!t) return false;
    // Set before SetTexture, which copies it into mainTexture.path.
    t->path = path;
    SetTexture(std::move(t));
    return true;
}

void UITexture::MakePixelPerfect() {
    if (Texture* t = GetTexture())
        SetDimensions(static_cast<int>(std::lround(static_cast<float>(t->GetWidth()) * uvRect[2])),
                      static_cast<int>(std::lround(static_cast<float>(t->GetHeight()) * uvRect[3])));
}

void UITexture::OnFill(DrawContext& ctx, const Affine2& m, Color tint) {
    Texture* t = GetTexture();
    if (!t || width <= 0 || height <= 0) return;
    Vec2 corners[4];
    GetLocalCorners(corners);
    // uvRect counts from the bottom left; texture rows count from the top.
    const float u0 = uvRect[0], u1 = uvRect[0] + uvRect[2];
    // With y 0 and h 0.25, vTop is 0.75 and vBottom 1: the picture's lowest quarter.
    const float vTop = 1 - (uvRect[1] + uvRect[3]), vBottom = 1 - uvRect[1];
    ctx.Quad(t, GetBlend(), m, corners, u0, vTop, u1, vBottom, ToSdlColor(tint));
}

}  // namespace wr
