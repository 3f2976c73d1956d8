#pragma once
// A sprite of an atlas drawn in the world, sized by pixelsPerUnit, centred on its pivot.

#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"

#include <string>

namespace wr {

class SpriteRenderer : public Renderer {
    WR_COMPONENT(SpriteRenderer, Renderer)

public:
    AtlasRef atlas;
    std::string spriteName;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100;  ///< picture pixels per world unit
    Vec2 pivot{0.5f, 0.5f};     ///< fraction of the sprite that sits on the object's position

    /// Picks another sprite of the same atlas (sprite-frame animations); false when it has none.
    bool SetSprite(const std::string& name);
    const AtlasSprite* GetSprite() const;
    /// Size in local units (before the transform's scale).
    Vec2 GetSize() const;

    bool WorldBounds(Rect2& out) const override;
    void Draw(DrawContext& ctx) override;
    bool OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const override;
    void CheckAssets(std::vector<std::string>& problems) const override;

private:
    void LocalCorners(Vec2 out[4]) const;
    SpriteLookup m_lookup;
};

}  // namespace wr
