#pragma once
// A picture of a level's background that moves with the camera at a fraction of its speed: the
// sky, the far and the near skyline, the cave's ceiling, clouds, things hanging from the top of
// the view. It is placed when a camera draws it, from that camera's view, so it never lags a
// frame behind the camera.
//
// x: the picture moves `factor` times as far as the camera (0 stays on screen, 1 is fixed in the
// level), repeated every `period` units when `tile` is set, else drawn once at `x`. y: its bottom
// (anchor Bottom) or top (anchor Top) edge sits `offsetY` from that edge of the view; a bottom
// layer sinks by `factorY` times the camera's rise above `baseY` (and never rises above the view's
// bottom), a top layer rises by as much. `drift` moves it on by itself (units/s).
// Sizes and offsets are local units of the object (its scale applies).

#include "engine/core/Enum.h"
#include "engine/render/Atlas.h"
#include "engine/render/Drawable.h"

#include <string>

namespace wr {

WR_ENUM(LayerAnchor, Bottom, Top, Fill)

class ParallaxLayer : public Renderer {
    WR_COMPONENT(ParallaxLayer, Renderer)
public:
    ParallaxLayer();

    AtlasRef atlas;
    std::string spriteName;
    Color color = Color::White();
    float factor = 0.5f;
    float factorY = 0;
    float baseY = 0;
    LayerAnchor anchor = LayerAnchor::Bottom;
    float offsetY = 0;
    bool tile = true;
    float period = 0;  ///< 0: the picture's width
    float x = 0;
    float drift = 0;
    /// Picture pixels per local unit (2: a picture built at half size).
    float scale = 1;

    void Update() override;
    bool WorldBounds(Rect2& out) const override;
    void Draw(DrawContext& ctx) override;
    bool OpaqueRect(const DrawContext& ctx, SDL_Rect& out) const override;

private:
    /// Where the picture lands in this pass, in local units; false when it draws nothing.
    struct Placement {
        const AtlasSprite* sprite = nullptr;
        SDL_Color tint{};
        Affine2 toPixels;
        float bottom = 0, top = 0;  ///< the picture's bottom and top edge
        float lo = 0, hi = 0;       ///< the view's left and right edge
        float first = 0, step = 0, w = 0;
    };
    bool Place(const DrawContext& ctx, Placement& p) const;

    SpriteLookup m_lookup;
    float m_drifted = 0;
};

}  // namespace wr
