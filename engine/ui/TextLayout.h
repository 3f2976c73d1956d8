#pragma once
// Text for labels: fonts, lines and pictures of text. SDL_ttf has no font fallback, so each run
// of text picks its own face: WenQuanYi Micro Hei for Chinese, Japanese and Korean, DejaVu Sans
// for the rest. Pictures of text are cached by everything that shapes them and dropped when
// unused for a while.

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wr {

WR_ENUM(FontStyle, Normal, Bold)
WR_ENUM(TextAlignment, Left, Center, Right)
WR_ENUM(LabelEffect, None, Shadow, Outline)

enum class FontFace { Latin, LatinBold, Cjk };

class Fonts {
public:
    /// The font of a face at a pixel size; null (logged once) when the font file is missing.
    static TTF_Font* Get(FontFace face, int pixelSize);
    /// The face that draws a code point for a style (CJK ranges, then whatever has the glyph).
    static FontFace FaceFor(uint32_t codePoint, FontStyle style);
    static bool IsCjk(uint32_t codePoint);
    /// Closes every open font (shutdown).
    static void CloseAll();
};

/// Everything that shapes a picture of text.
struct TextParams {
    std::string text;
    int pixelSize = 24;
    FontStyle style = FontStyle::Normal;
    int wrapWidth = 0;    ///< pixels; 0: lines break only at '\n'
    int maxHeight = 0;    ///< pixels; lines below it are dropped; 0: no limit
    int maxLines = 0;     ///< 0: no limit
    int lineSpacing = 0;  ///< extra pixels between lines
    TextAlignment alignment = TextAlignment::Left;
    LabelEffect effect = LabelEffect::None;
    Color textColor = Color::White();  ///< baked only when an effect is on
    Color effectColor = Color::Black();
    int effectDistance = 1;  ///< pixels of the shadow offset or outline width
    std::string Key() const;
    /// Writes the key into `out`, reusing its capacity.
    void KeyInto(std::string& out) const;
};

struct TextLine {
    struct Run {
        FontFace face;
        std::string text;
        int x = 0;  ///< pixels from the line's left
        int width = 0;
    };
    std::vector<Run> runs;
    int width = 0;
    int ascent = 0, descent = 0;
};

struct TextBlock {
    std::vector<TextLine> lines;
    int width = 0, height = 0;  ///< pixels, effects included
    bool fits = true;           ///< no line was dropped and no word was split to fit
};

class TextLayout {
public:
    /// Breaks the text into lines (measured, not drawn).
    static TextBlock Layout(const TextParams& p);
    /// Draws a laid-out block as a picture of its size (straight alpha).
    static SDL_Surface* Rasterize(const TextParams& p, const TextBlock& block);
    /// Turns bad UTF-8 into U+FFFD, tabs into spaces, drops '\r'.
    static std::string Sanitize(const std::string& utf8);
};

class TextCache {
public:
    struct Entry {
        std::shared_ptr<Texture> texture;  ///< null for empty text
        int width = 0, height = 0;
        bool fits = true;
        int64_t lastUsed = 0;
    };
    /// The measured block of the params (cached), without a picture.
    static const Entry& Measure(const TextParams& p);
    /// The picture of the params (cached).
    static const Entry& Render(const TextParams& p);
    /// Drops pictures unused for a number of frames (called at the end of each frame).
    static void Trim(int64_t frame, int64_t maxIdleFrames = 300);
    static void Clear();
    /// Changes whenever entries are dropped: an Entry reference taken under the same generation
    /// is still valid, so a label may keep it instead of looking its picture up every frame.
    static uint64_t Generation();
    /// Marks a kept entry as used this frame, as Render does.
    static void Touch(const Entry& e);
    static size_t Count();
};

}  // namespace wr
