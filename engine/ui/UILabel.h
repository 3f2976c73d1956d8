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
    const TextParams& Params(float scale, int size) const;
    TextAlignment ResolvedAlignment() const;
    bool LayoutInputsChanged() const;
    void KeepLayoutInputs();

    // What the last layout was made from; compared field by field, so an unchanged label costs
    // no allocation in a frame.
    struct LayoutInputs {
        std::string text;
        int fontSize = 0, width = 0, height = 0, spacingY = 0, maxLineCount = 0, effectDistance = 0;
        FontStyle style = FontStyle::Normal;
        TextAlignment alignment = TextAlignment::Left;
        LabelOverflow overflow = LabelOverflow::ResizeFreely;
        LabelEffect effect = LabelEffect::None;
        Color color, effectColor;
    };
    LayoutInputs m_laidOut;
    bool m_laidOutValid = false;
    uint64_t m_layoutVersion = 0;
    // The picture last drawn, kept while the cache keeps it and nothing changed.
    const TextCache::Entry* m_drawnEntry = nullptr;
    uint64_t m_drawnGeneration = 0;
    uint64_t m_drawnVersion = 0;
    float m_drawnScale = 0;
    int m_finalSize = 24;
    Vec2 m_printed{};
};

}  // namespace wr
