/*
 * Lays out text through TextCache and draws the result as one textured quad. The public fields may
 * be changed directly: ProcessText compares them with the copy kept from the last layout and
 * measures again only when one that matters differs. Layout is done at scale 1, in design units,
 * while OnFill has the picture rendered at the scale on screen. Each layout raises a version
 * number, which tells OnFill that its picture is out of date.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(UILabel) {
    t.Field("text", &UILabel::text)
        .Field("fontSize", &UILabel::fontSize)
        .Field("fontStyle", &UILabel::fontStyle)
        .Field("alignment", &UILabel::alignment)
        .Field("overflowMethod", &UILabel::overflowMethod)
        .Field("spacingY", &UILabel::spacingY)
        .Field("maxLineCount", &UILabel::maxLineCount)
        .Field("effectStyle", &UILabel::effectStyle)
        .Field("effectColor", &UILabel::effectColor)
        .Field("effectDistance", &UILabel::effectDistance);
    t.Message("SetText", static_cast<void (UILabel::*)(std::string)>(&UILabel::SetText));
}

void UILabel::SetText(std::string t) {
    text = std::move(t);
    ProcessText();
}

TextAlignment UILabel::ResolvedAlignment() const {
    switch (alignment) {
        case LabelAlignment::Left:
            return TextAlignment::Left;
        case LabelAlignment::Center:
            return TextAlignment::Center;
        case LabelAlignment::Right:
            return TextAlignment::Right;
        case LabelAlignment::Automatic:
            break;
    }
    // Automatic follows the pivot: 0 aligns left, 0.5 centers and 1 aligns right.
    const float px = GetPivotOffset().x;
    return px < 0.25f ? TextAlignment::Left : (px > 0.75f ? TextAlignment::Right : TextAlignment::Center);
}

const TextParams& UILabel::Params(float scale, int size) const {
    // Design units to whole pixels, halves away from zero: 15 at scale 1.5 is 22.5 and becomes 23.
    auto px = [scale](float v) { return static_cast<int>(std::lround(v * scale)); };
    // One for all labels, used at once by the cache: its text keeps its capacity between calls.
    static TextParams p;
    p.text.assign(text);
    p.pixelSize = std::max(1, px(static_cast<float>(size)));
    p.style = fontStyle;
    // Here and for maxHeight 0 is passed when the mode sets no limit, so a real limit is held at 1
    // or more even if it rounds to 0.
    p.wrapWidth = overflowMethod == LabelOverflow::ResizeFreely ? 0 : std::max(1, px(static_cast<float>(width)));
    p.maxHeight = overflowMethod == LabelOverflow::ClampContent ? std::max(1, px(static_cast<float>(height))) : 0;
    p.maxLines = maxLineCount;
    p.lineSpacing = px(static_cast<float>(spacingY));
    p.alignment = ResolvedAlignment();
    p.effect = effectStyle;
    // With an effect, text and effect colors are part of the picture. Without one the picture has
    // the default colors and the tint colors it, so a new color needs no new layout. The defaults
    // must be written back because p still holds the values of the label before.
    if (effectStyle != LabelEffect::None) {
        p.textColor = {color.r, color.g, color.b, 1};
        p.effectColor = effectColor;
        p.effectDistance = std::max(1, px(static_cast<float>(effectDistance)));
    } else {
        const TextParams plain;
        p.textColor = plain.textColor;
        p.effectColor = plain.effectColor;
        p.effectDistance = plain.effectDistance;
    }
    return p;
}

bool UILabel::LayoutInputsChanged() const {
    const LayoutInputs& l = m_laidOut;
    if (!m_laidOutValid || l.text != text || l.fontSize != fontSize || l.style != fontStyle || l.overflow != overflowMethod ||
        l.spacingY != spacingY || l.maxLineCount != maxLineCount || l.alignment != ResolvedAlignment() || l.effect != effectStyle)
        return true;
    // The widget's own size is an input of the layout except when the layout sets it.
    if (overflowMethod != LabelOverflow::ResizeFreely && l.width != width) return true;
    // Only these two modes fit the text into the height; elsewhere a new height leaves the layout
    // valid.
    if ((overflowMethod == LabelOverflow::ShrinkContent || overflowMethod == LabelOverflow::ClampContent) && l.height != height)
        return true;
    // Alpha is not compared, since it reaches the text through the tint and not through the
    // picture.
    if (effectStyle != LabelEffect::None && (l.effectDistance != effectDistance || l.effectColor != effectColor ||
                                             l.color.r != color.r || l.color.g != color.g || l.color.b != color.b))
        return true;
    return false;
}

void UILabel::KeepLayoutInputs() {
    LayoutInputs& l = m_laidOut;
    l.text = text;  // keeps its capacity
    l.fontSize = fontSize;
    l.style = fontStyle;
    l.overflow = overflowMethod;
    l.spacingY = spacingY;
    l.maxLineCount = maxLineCount;
    l.alignment = ResolvedAlignment();
    l.effect = effectStyle;
    l.width = width;
    l.height = height;
    l.effectDistance = effectDistance;
    l.effectColor = effectColor;
    l.color = color;
    m_laidOutValid = true;
    ++m_layoutVersion;
}

void UILabel::ProcessText() {
    if (!LayoutInputsChanged()) return;
    KeepLayoutInputs();
    m_finalSize = std::max(1, fontSize);
    if (overflowMethod == LabelOverflow::ShrinkContent) {
        // Tries each size downward until the text fits. With fontSize 20 that is 20, 19 and so on
        // to 4, and 4 is kept even when it does not fit. A fontSize below 4 skips the loop and
        // stays as it is.
        for (int s = m_finalSize; s >= 4; --s) {
            m_finalSize = s;
            const auto& e = TextCache::Measure(Params(1, s));
            if (e.fits && e.height <= height) break;
        }
    }
    const auto& e = TextCache::Measure(Params(1, m_finalSize));
    m_printed = {static_cast<float>(e.width), static_cast<float>(e.height)};
    if (overflowMethod == LabelOverflow::ResizeFreely) {
        width = e.width;
        height = std::max(e.height, 1);
    } else if (overflowMethod == LabelOverflow::ResizeHeight) {
        height = std::max(e.height, 1);
    }
    // The size the layout set is part of what it was made from.
    m_laidOut.width = width;
    m_laidOut.height = height;
}

Vec2 UILabel::GetPrintedSize() {
    // Fields may have changed since the last layout, so it is brought up to date before its result
    // is read.
    ProcessText();
    return m_printed;
}

int UILabel::GetFinalFontSize() {
    ProcessText();
    return m_finalSize;
}

void UILabel::MakePixelPerfect() {
    const LabelOverflow keep = overflowMethod;
    overflowMethod = LabelOverflow::ResizeFreely;
    // The first invalidation forces a layout in ResizeFreely, which writes the text's natural size
    // into width and height. The one at the end makes the next ProcessText lay out again in the
    // restored mode, within that size.
    m_laidOutValid = false;
    ProcessText();
    overflowMethod = keep;
    m_laidOutValid = false;
}

void UILabel::Awake() {
    UIWidget::Awake();
    ProcessText();
}

void UILabel::LateUpdate() {
    // Done before the base class update, so that it sees the size the layout may have set.
    ProcessText();
    UIWidget::LateUpdate();
}

void UILabel::OnFill(DrawContext& ctx, const Affine2& m, Color tint) {
    ProcessText();
    if (text.empty()) return;
    // Pixels per design unit along the widget's own y axis: the text is drawn at that size.
    float scale = std::sqrt(m.c * m.c + m.d * m.d);
    // A widget squashed to almost nothing has no text to show, and the scale is a divisor below.
    if (scale <= 1e-4f) return;
    // Scales within 2 percent of 1, such as 1.01, share the picture made for 1.
    if (std::fabs(scale - 1) < 0.02f) scale = 1;
    // The kept entry is used again only while the cache generation, the layout version and the
    // scale are all the same.
    if (!m_drawnEntry || m_drawnGeneration != TextCache::Generation() || m_drawnVersion != m_layoutVersion ||
        m_drawnScale != scale) {
        m_drawnEntry = &TextCache::Render(Params(scale, m_finalSize));
        m_drawnGeneration = TextCache::Generation();
        m_drawnVersion = m_layoutVersion;
        m_drawnScale = scale;
    } else {
        TextCache::Touch(*m_drawnEntry);
    }
    const TextCache::Entry& e = *m_drawnEntry;
    if (!e.texture) return;
    // Back from pixels to design units: a picture 300 pixels wide at scale 1.5 covers 200 units.
    const float w = static_cast<float>(e.width) / scale, h = static_cast<float>(e.height) / scale;
    const Rect2 r = GetLocalRect();
    float x0 = r.min.x;
    const TextAlignment al = ResolvedAlignment();
    if (al == TextAlignment::Center)
        x0 = (r.min.x + r.max.x - w) * 0.5f;
    else if (al == TextAlignment::Right)
        x0 = r.max.x - w;
    const float py = GetPivotOffset().y;
    // The top edge of the text. For a rectangle from 0 to 40 and text 20 high, a top pivot gives
    // 40, a bottom pivot 20 and a middle one 30, so the text then spans 10 to 30.
    const float y1 = py > 0.75f ? r.max.y : (py < 0.25f ? r.min.y + h : (r.min.y + r.max.y + h) * 0.5f);
    const Vec2 corners[4] = {{x0, y1 - h}, {x0, y1}, {x0 + w, y1}, {x0 + w, y1 - h}};
    Affine2 mm = m;
    if (m.b == 0 && m.c == 0) {
        // Upright text lands on whole pixels, so its picture is copied without resampling.
        const Vec2 tl = m.Apply(corners[1]);
        // A corner at x = 10.3 shifts the quad by -0.3, so it starts at 10.
        mm.tx += std::round(tl.x) - tl.x;
        mm.ty += std::round(tl.y) - tl.y;
    }
    // The picture already holds its colors, and tinting would apply the text color twice; only
    // alpha is passed on.
    if (effectStyle != LabelEffect::None) tint = {1, 1, 1, tint.a};
    ctx.Quad(e.texture.get(), GetBlend(), mm, corners, 0, 0, 1, 1, ToSdlColor(tint));
}

}  // namespace wr
