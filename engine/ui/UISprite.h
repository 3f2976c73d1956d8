#pragma once
// A widget showing one sprite of an atlas: stretched (Simple), 9-sliced by the sprite's border
// (Sliced: corners keep their size, edges and centre stretch), or partly filled (Filled:
// horizontal, vertical, or radial from the top, clockwise, by fillAmount 0..1).

#include "engine/render/Atlas.h"
#include "engine/ui/UIWidget.h"

#include <string>

namespace wr {

WR_ENUM(UISpriteType, Simple, Sliced, Filled)
WR_ENUM(UIFillDirection, Horizontal, Vertical, Radial360)
WR_ENUM(UIFlip, Nothing, Horizontally, Vertically, Both)

class UISprite : public UIWidget {
    WR_COMPONENT(UISprite, UIWidget)

public:
    AtlasRef atlas;
    std::string spriteName;
    UISpriteType type = UISpriteType::Simple;  ///< "spriteType" in scene files
    UIFillDirection fillDirection = UIFillDirection::Horizontal;
    float fillAmount = 1;    ///< 0..1 of a Filled sprite
    bool invert = false;     ///< fill from the other side (radial: counter-clockwise)
    bool fillCenter = true;  ///< a Sliced sprite draws its middle
    UIFlip flip = UIFlip::Nothing;

    /// The sprite picked by spriteName, or null (logs once per missing name).
    const AtlasSprite* GetAtlasSprite() const;
    /// Changes the sprite; false (nothing changes) when the atlas has no such sprite.
    bool SetSprite(const std::string& name);
    /// width and height become the sprite's size in pixels.
    void MakePixelPerfect() override;
    bool OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const override;
    void CheckAssets(std::vector<std::string>& problems) const override;

protected:
    void OnFill(DrawContext& ctx, const Affine2& localToPixels, Color tint) override;

private:
    void FillSimple(DrawContext& ctx, const Affine2& m, SDL_Color c, const AtlasSprite& s);
    void FillSliced(DrawContext& ctx, const Affine2& m, SDL_Color c, const AtlasSprite& s);
    void FillFilled(DrawContext& ctx, const Affine2& m, SDL_Color c, const AtlasSprite& s);
    SpriteLookup m_lookup;
};

}  // namespace wr
