#pragma once
// Anything a camera draws: world sprites, particle systems and UI widgets. The render system
// sorts a camera's drawables by DrawKey and asks each to add its triangles to the batch.
//
// Draw order, first key first: render queue of the material (3000 by default), sorting layer,
// sorting order, panel depth (widgets; the panel's own order breaks ties), widget depth, and
// last the order of creation.

#include "engine/render/DrawBatch.h"
#include "engine/render/Material.h"
#include "engine/render/Rect2.h"
#include "engine/scene/Component.h"

#include <cmath>
#include <compare>
#include <cstdint>
#include <string>

namespace wr {

class Camera;

struct DrawKey {
    int queue = Material::kDefaultQueue;
    int layer = 0;
    int order = 0;
    int panelDepth = 0;
    uint64_t panelSeq = 0;
    int depth = 0;
    uint64_t seq = 0;
    auto operator<=>(const DrawKey&) const = default;
};

/// One camera's drawing pass.
struct DrawContext {
    SDL_Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    Affine2 worldToPixels;  ///< world to the renderer's pixel grid (y down)
    float pixelsPerUnit = 1;
    SDL_Rect viewport{};  ///< the camera's part of the screen, renderer pixels
    DrawBatch* batch = nullptr;
    uint64_t pass = 0;  ///< unique per camera pass; caches key on it
    /// While a drawable draws: the opaque rectangles (renderer pixels) of what is drawn over it
    /// in this pass. What lies under them need not be drawn.
    const SDL_Rect* covers = nullptr;
    int coverCount = 0;

    /// Adds a quad given by 4 local corners (bottom-left, top-left, top-right, bottom-right)
    /// with texture coordinates u0..u1, v0..v1 (v0 at the top edge of the picture).
    void Quad(Texture* tex, BlendMode blend, const Affine2& localToPixels, const Vec2 corners[4], float u0, float v0, float u1,
              float v1, SDL_Color color);
    /// Sets the clip (renderer pixels) intersected with the viewport; null means only the viewport.
    void SetClip(const SDL_Rect* clip);

    /// True when the matrix turns local axes onto the other screen axes (a quarter turn). The
    /// software renderer copies screen-aligned quads as rectangles and then gets the picture's
    /// orientation wrong, so meshes drawn with such a matrix shift the vertices of their right side
    /// by a hundredth of a pixel along screen x: invisible, and no longer a rectangle.
    static bool QuarterTurned(const Affine2& m) {
        return std::fabs(m.a) + std::fabs(m.d) < 1e-3f * (std::fabs(m.b) + std::fabs(m.c));
    }
    static constexpr float kQuarterTurnShear = 0.01f;
};

SDL_Color ToSdlColor(Color c);

class Drawable : public Component {
    WR_COMPONENT(Drawable, Component)

public:
    Drawable();
    ~Drawable() override;

    /// Where it draws, in world units; false when it has nothing to draw.
    virtual bool WorldBounds(Rect2& out) const = 0;
    virtual DrawKey SortKey() const = 0;
    /// Adds its triangles for the camera of the context.
    virtual void Draw(DrawContext& ctx) = 0;
    /// Extra test after bounds (a widget outside its panel's clip is not visible).
    virtual bool VisibleTo(const Camera&) const { return true; }
    /// The renderer pixels it covers with fully opaque pixels in this pass, if it is drawn as an
    /// opaque, screen-aligned picture; what lies under that rectangle need not be drawn.
    virtual bool OpaqueRect(const DrawContext& /*ctx*/, SDL_Rect& /*out*/) const { return false; }

    /// The blend a picture needs: opaque pixels at full alpha replace what is under them, which
    /// the rasteriser does faster than blending and which looks the same.
    static BlendMode BlendFor(BlendMode blend, bool opaquePicture, SDL_Color tint) {
        return blend == BlendMode::Alpha && opaquePicture && tint.a == 255 ? BlendMode::Opaque : blend;
    }
    /// The pixels fully inside a quad (corners through m), if m keeps it screen-aligned.
    static bool InnerPixelRect(const Affine2& m, const Vec2 corners[4], SDL_Rect& out);

    /// Whether any camera saw it at the last visibility pass (every frame, drawn or not).
    bool IsVisible() const { return m_visible; }
    uint64_t GetSequence() const { return m_seq; }
    /// Enabled, on an active object that the world owns.
    bool ShouldDraw() const;

private:
    friend class RenderSystem;
    uint64_t m_seq = 0;
    int m_index = -1;
    bool m_visible = false;
};

/// A drawable of the world (not a widget): sorting layer and order, and a material.
class Renderer : public Drawable {
    WR_COMPONENT(Renderer, Drawable)

public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    MaterialRef material;

    DrawKey SortKey() const override;
    int GetRenderQueue() const { return material.GetRenderQueue(); }
    BlendMode GetBlend() const { return material ? material->blend : BlendMode::Alpha; }
    Color GetMaterialColor() const { return material ? material->color : Color::White(); }
    int SortingLayerIndex() const;
    static int DefaultLayerIndex();

private:
    mutable std::string m_layerName;
    mutable int m_layerIndex = -1;
};

}  // namespace wr
