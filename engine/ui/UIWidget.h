#pragma once
// The base of every widget: a rectangle of width × height design units around its pivot, a
// depth that orders it inside its panel, a colour and an alpha. A plain UIWidget draws nothing
// (a container or a touch area); UISprite, UITexture and UILabel draw.
//
// A widget belongs to the nearest UIPanel above it (or none: depth 0, alpha 1, no clip).

#include "engine/core/Enum.h"
#include "engine/render/Drawable.h"
#include "engine/ui/UIPanel.h"

namespace wr {

class UIPanel;

WR_ENUM(UIPivot, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

class UIWidget : public Drawable {
    WR_COMPONENT(UIWidget, Drawable)

public:
    int width = 100;   ///< design units
    int height = 100;  ///< design units
    UIPivot pivot = UIPivot::Center;
    int depth = 0;  ///< order inside the panel, higher on top
    Color color = Color::White();
    float alpha = 1;                     ///< multiplies color.a and the panels' alpha
    MaterialRef material;                ///< optional: render queue and blend of this widget
    bool autoResizeBoxCollider = false;  ///< keep a BoxCollider2D on the object the widget's size

    void SetDimensions(int w, int h);
    float GetAspectRatio() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1; }
    /// The pivot as fractions of the size from the bottom left: Center is (0.5, 0.5).
    Vec2 GetPivotOffset() const;
    /// The widget's rectangle in its own local units.
    Rect2 GetLocalRect() const;
    /// Corners in local units: bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vec2 out[4]) const;
    void GetWorldCorners(Vec2 out[4]) const;
    /// color.a × alpha × the panel's final alpha.
    float GetFinalAlpha() const;
    UIPanel* GetPanel() const;
    /// Sizes the widget to its picture's natural size (1 design unit per picture pixel).
    virtual void MakePixelPerfect() {}
    /// Makes the object's BoxCollider2D cover the widget's rectangle (adds none).
    void ResizeCollider();
    /// Whether a world point is inside every panel clip above the widget.
    bool IsInsideClip(Vec2 worldPoint) const;

    void Awake() override;
    void LateUpdate() override;
    bool WorldBounds(Rect2& out) const override;
    DrawKey SortKey() const override;
    bool VisibleTo(const Camera& cam) const override;
    void Draw(DrawContext& ctx) override;

protected:
    /// Draws the widget's picture; localToPixels maps local units to renderer pixels.
    virtual void OnFill(DrawContext&, const Affine2& /*localToPixels*/, Color /*tint*/) {}
    BlendMode GetBlend() const { return material ? material->blend : BlendMode::Alpha; }
    /// The alpha it draws with (the panels' and the material's included).
    float GetDrawAlpha() const;
    /// Its panel's clip in renderer pixels; false when no panel clips it.
    bool PixelClip(const DrawContext& ctx, SDL_Rect& out) const;

private:
    mutable uint64_t m_panelEpoch = 0;
    mutable Ref<UIPanel> m_panel;
    int m_colliderW = -1, m_colliderH = -1;
    UIPivot m_colliderPivot = UIPivot::Center;
};

}  // namespace wr
