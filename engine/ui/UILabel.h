#pragma once
// A widget of text (UTF-8). fontSize is in design units; the picture is drawn at the size the
// text has on screen, so it stays sharp at any screen size.
//
// Overflow: ResizeFreely sizes the widget to the text (lines break only at '\n'); ResizeHeight
// wraps at width and sets the height; ClampContent wraps and drops lines that do not fit;
// ShrinkContent wraps and makes the font smaller until the text fits the widget.

#include "engine/ui/TextLayout.h"
#include "engine/ui/UIWidget.h"

#include <string>

namespace wr {

WR_ENUM(LabelOverflow, ResizeFreely, ResizeHeight, ClampContent, ShrinkContent)
WR_ENUM(LabelAlignment, Automatic, Left, Center, Right)

class UILabel : public UIWidget {
    WR_COMPONENT(UILabel, UIWidget)

public:
    std::string text;
    int fontSize = 24;  ///< design units
    FontStyle fontStyle = FontStyle::Normal;
    LabelAlignment alignment = LabelAlignment::Automatic;  ///< Automatic follows the pivot
    LabelOverflow overflowMethod = LabelOverflow::ResizeFreely;
    int spacingY = 0;      ///< extra design units between lines
    int maxLineCount = 0;  ///< 0: any
    LabelEffect effectStyle = LabelEffect::None;
    Color effectColor = Color::Black();
    int effectDistance = 2;  ///< design units of the shadow offset or outline width

    void SetText(std::string t);
    /// Size of the text itself in design units (may be smaller than the widget).
    Vec2 GetPrintedSize();
    /// The font size in use after ShrinkContent (fontSize otherwise).
    int GetFinalFontSize();
    /// Lays the text out again now if anything changed (done every frame anyway).
    void ProcessText();
    void MakePixelPerfect() override;

    void Awake() override;
    void LateUpdate() override;

protected:
    void OnFill(DrawContext& ctx, const Affine2& localToPixels, Color tint) override;

private:
    TextParams Params(float scale, int size) const;
    TextAlignment ResolvedAlignment() const;
    std::string m_processedKey;
    int m_finalSize = 24;
    Vec2 m_printed{};
};

}  // namespace wr
