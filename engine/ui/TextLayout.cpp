/*
 * Turns label parameters into measured lines, then into a picture, and caches both results. Layout
 * cleans the text, picks a face for each code point, breaks lines and applies the limits;
 * Rasterize draws those runs where Layout put them, so both need the same params. Open fonts live
 * in one static state and cached entries in another, neither of them locked, so calls must not
 * overlap between threads. On a miss the cache lays the text out and, for Render, draws it; a hit
 * only refreshes the frame stamp that Trim compares.
 */
#include "engine/ui/TextLayout.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Drawable.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <unordered_map>

namespace wr {
namespace {

struct FaceFile {
    const char* file;
    long index;
};

FaceFile FileOf(FontFace f) {
    switch (f) {
        case FontFace::Latin:
            return {"DejaVuSans.ttf", 0};
        case FontFace::LatinBold:
            return {"DejaVuSans-Bold.ttf", 0};
        case FontFace::Cjk:
            return {"wqy-microhei.ttc", 0};
    }
    return {"DejaVuSans.ttf", 0};
}

// A font shipped in Resources/Fonts wins over the system's copy, as long as it loads: a damaged
// copy (a truncated file) must not leave every label blank when the system has a good one.
std::string FindFontFile(const char* file, long index, const char* sample) {
    namespace fs = std::filesystem;
    const std::string candidates[] = {
        Resources::Root() + "/Fonts/" + file,
        std::string("/usr/share/fonts/truetype/dejavu/") + file,
        std::string("/usr/share/fonts/truetype/wqy/") + file,
        std::string("/usr/share/fonts/TTF/") + file,
        std::string("/usr/share/fonts/dejavu/") + file,
        std::string("/usr/share/fonts/wqy-microhei/") + file,
    };
    // With an error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code ec;
    for (const auto& c : candidates) {
        if (!fs::is_regular_file(c, ec)) continue;
        // Loading: it opens, and it draws a sample of its own script (glyphs load lazily).
        TTF_Font* f = TTF_OpenFontIndex(c.c_str(), 16, index);
        SDL_Surface* drawn = f ? TTF_RenderUTF8_Blended(f, sample, SDL_Color{255, 255, 255, 255}) : nullptr;
        const bool loads = drawn && drawn->w > 0;
        // Copied before the clean-up below, so the log shows the error of the failed load.
        const std::string why = loads ? "" : TTF_GetError();
        if (drawn) SDL_FreeSurface(drawn);
        if (f) TTF_CloseFont(f);
        if (loads) return c;
        Log::Warning("font {} does not load ({}); looking for another copy", c, why);
    }
    return {};
}

struct FontState {
    ~FontState() {
        for (auto& [k, f] : open) TTF_CloseFont(f);
    }
    // Owns the open fonts, keyed by face number and pixel size.
    std::map<std::pair<int, int>, TTF_Font*> open;
    // One search result per face. An empty string is kept too, so a missing font does not cause a
    // disk search on each request.
    std::map<int, std::string> paths;
    std::string pathsRoot;  // the resources folder the paths were found for
    bool ttfReady = false;
    // Indexed by the FontFace value, so it needs a slot for each face.
    bool warned[3] = {false, false, false};
};

FontState& FS() {
    static FontState s;
    return s;
}

// Decodes one code point; bad bytes give U+FFFD and advance by one.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The bounds test comes first: a sequence cut off by the end of the string fails here instead
    // of being read past it.
    auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
        // Two bytes carry 11 bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A result below 0x80 is an
        // overlong form and falls through to the error return.
        const uint32_t cp = ((c & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
        if (cp >= 0x80) {
            i += 2;
            return cp;
        }
    } else if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        const uint32_t cp = ((c & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
        // Refuses overlong forms and the UTF-16 surrogates, which are not characters.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            i += 3;
            return cp;
        }
    } else if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        const uint32_t cp = ((c & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) | (b(i + 3) & 0x3Fu);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            i += 4;
            return cp;
        }
    }
    // Moving on by a single byte finds the next good character soon and makes sure the callers'
    // loops end.
    ++i;
    return 0xFFFD;
}

// Does not check the range: it relies on getting code points that DecodeUtf8 can return.
void EncodeUtf8(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

struct Glyph {
    uint32_t cp;
    FontFace face;
    size_t begin, end;  // bytes in the sanitised text
};

// A missing font measures as 0, like empty text, so layout carries on without it.
int TextWidth(FontFace face, int px, const std::string& s) {
    if (s.empty()) return 0;
    TTF_Font* f = Fonts::Get(face, px);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Width of glyphs [a, b), run by run.
int SpanWidth(const std::string& s, const std::vector<Glyph>& g, size_t a, size_t b, int px) {
    int w = 0;
    size_t i = a;
    while (i < b) {
        size_t j = i + 1;
        while (j < b && g[j].face == g[i].face) ++j;
        // A run is measured as one string, not as a sum of glyph widths, so kerning inside it
        // counts, just as when the run is drawn.
        w += TextWidth(g[i].face, px, s.substr(g[i].begin, g[j - 1].end - g[i].begin));
        i = j;
    }
    return w;
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == 0x3000 || cp == 0xA0; }

// Blends src over dst at (dx, dy) and clips whatever falls outside. dst must be ARGB8888 and is
// not locked here, which suits the plain software surface that Rasterize creates.
void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy) {
    if (!src) return;
    SDL_Surface* s =
        src->format->format == SDL_PIXELFORMAT_ARGB8888 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        // Rows are found through the pitch, in bytes, because a row may be padded beyond its
        // pixels.
        const auto* srow =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        auto* drow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(ty) * dst->pitch);
        for (int x = 0; x < s->w; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            const uint32_t sp = srow[x];
            const uint32_t sa = sp >> 24;
            if (sa == 0) continue;
            const uint32_t dp = drow[tx];
            const uint32_t da = dp >> 24;
            // An opaque source or an empty destination needs no mixing, so the source pixel is
            // copied exactly.
            if (sa == 255 || da == 0) {
                drow[tx] = sp;
                continue;
            }
            // Straight-alpha "over".
            const float fa = static_cast<float>(sa) / 255.0f, fd = static_cast<float>(da) / 255.0f * (1 - fa);
            // Above zero, since sa is not 0 here, so the division has a valid divisor. White at
            // alpha 128 over opaque black gives oa = 1 and channels of 128.
            const float oa = fa + fd;
            auto ch = [&](int shift) {
                const float sc = static_cast<float>((sp >> shift) & 0xFF), dc = static_cast<float>((dp >> shift) & 0xFF);
                return static_cast<uint32_t>(std::lround((sc * fa + dc * fd) / oa)) << shift;
            };
            drow[tx] = (static_cast<uint32_t>(std::lround(oa * 255.0f)) << 24) | ch(16) | ch(8) | ch(0);
        }
    }
    SDL_UnlockSurface(s);
    // Only a converted copy is freed; src stays with the caller.
    if (s != src) SDL_FreeSurface(s);
}

}  // namespace

// Decides two things: the face that draws a character, and where Layout may break, since such a
// character forms a token of its own. CJK punctuation and full-width forms count as well.
bool Fonts::IsCjk(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3000 && cp <= 0x303F) ||
           (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3100 && cp <= 0x31FF) || (cp >= 0x3130 && cp <= 0x318F) ||
           (cp >= 0x3200 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

TTF_Font* Fonts::Get(FontFace face, int pixelSize) {
    auto& st = FS();
    if (!st.ttfReady) {
        WR_ERROR_IF_V(!TTF_WasInit() && TTF_Init() != 0, nullptr, "fonts: {}", TTF_GetError());
        st.ttfReady = true;
    }
    // This closes fonts that were handed out earlier, so callers fetch the font for each use
    // instead of keeping the pointer.
    if (st.pathsRoot != Resources::Root()) {
        // Another resources folder may ship other fonts: look again.
        for (auto& [k, f] : st.open) TTF_CloseFont(f);
        st.open.clear();
        st.paths.clear();
        std::fill(std::begin(st.warned), std::end(st.warned), false);
        st.pathsRoot = Resources::Root();
    }
    // Layout and Rasterize clamp the same way. Sizes 0 and 1 therefore share one font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(static_cast<int>(face), pixelSize);
    if (auto it = st.open.find(key); it != st.open.end()) return it->second;
    const FaceFile ff = FileOf(face);
    auto pit = st.paths.find(static_cast<int>(face));
    if (pit == st.paths.end())
        pit = st.paths.emplace(static_cast<int>(face), FindFontFile(ff.file, ff.index, face == FontFace::Cjk ? "中文" : "Ag"))
                  .first;
    TTF_Font* f = nullptr;
    if (!pit->second.empty()) f = TTF_OpenFontIndex(pit->second.c_str(), pixelSize, ff.index);
    if (!f) {
        if (!st.warned[static_cast<int>(face)]) {
            st.warned[static_cast<int>(face)] = true;
            Log::Error("font {} not found or unreadable: {}", ff.file, pit->second.empty() ? "no such file" : TTF_GetError());
        }
        // The regular font stands in for a missing bold one. It is not stored under the bold key,
        // or the same font would be closed twice. The recursion ends there, as Latin has no
        // fallback.
        if (face == FontFace::LatinBold) return Get(FontFace::Latin, pixelSize);
        return nullptr;
    }
    st.open[key] = f;
    return f;
}

FontFace Fonts::FaceFor(uint32_t cp, FontStyle style) {
    const FontFace latin = style == FontStyle::Bold ? FontFace::LatinBold : FontFace::Latin;
    if (IsCjk(cp)) return FontFace::Cjk;
    // ASCII skips the glyph look-ups below.
    if (cp < 0x80) return latin;
    // Whether a font has a glyph does not depend on the size, so one fixed size answers for all of
    // them.
    if (TTF_Font* f = Get(latin, 16); f && TTF_GlyphIsProvided32(f, cp)) return latin;
    if (TTF_Font* f = Get(FontFace::Cjk, 16); f && TTF_GlyphIsProvided32(f, cp)) return FontFace::Cjk;
    return latin;
}

// The found paths stay, so a later Get reopens a font without searching again. Font pointers
// obtained before this call are dead.
void Fonts::CloseAll() {
    auto& st = FS();
    for (auto& [k, f] : st.open) TTF_CloseFont(f);
    st.open.clear();
}

std::string TextLayout::Sanitize(const std::string& in) {
    std::string out;
    // A guess, not a limit: each bad byte grows into the three bytes of U+FFFD.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const uint32_t cp = DecodeUtf8(in, i);
        // With '\r' gone, "\r\n" counts as a single line break.
        if (cp == '\r') continue;
        EncodeUtf8(cp == '\t' ? ' ' : cp, out);
    }
    return out;
}

std::string TextParams::Key() const {
    std::string k;
    KeyInto(k);
    return k;
}

// A new field that changes the size or the picture must be written here too, or the caches will
// return an entry made for other params.
void TextParams::KeyInto(std::string& k) const {
    k.assign(text);
    auto out = std::back_inserter(k);
    fmt::format_to(out, "\x1f{}|{}|{}|{}|{}|{}|{}|{}|{}", pixelSize, static_cast<int>(style), wrapWidth, maxHeight, maxLines,
                   lineSpacing, static_cast<int>(alignment), static_cast<int>(effect), effectDistance);
    // Without an effect the picture is white whatever the colours are, so labels that differ only
    // in colour share one entry.
    if (effect != LabelEffect::None)
        fmt::format_to(out, "|{},{},{},{}|{},{},{},{}", textColor.r, textColor.g, textColor.b, textColor.a, effectColor.r,
                       effectColor.g, effectColor.b, effectColor.a);
}

// Empty text still yields one line without runs: the block has width 0 but keeps the height of a
// line.
TextBlock TextLayout::Layout(const TextParams& p) {
    TextBlock block;
    const std::string s = Sanitize(p.text);
    const int px = std::clamp(p.pixelSize, 1, 512);
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < s.size();) {
        const size_t b = i;
        const uint32_t cp = DecodeUtf8(s, i);
        glyphs.push_back({cp, Fonts::FaceFor(cp, p.style), b, i});
    }

    auto lineMetrics = [&](TextLine& line, bool anyCjk, bool anyLatin) {
        const FontFace latin = p.style == FontStyle::Bold ? FontFace::LatinBold : FontFace::Latin;
        line.ascent = line.descent = 0;
        auto use = [&](FontFace f) {
            if (TTF_Font* font = Fonts::Get(f, px)) {
                line.ascent = std::max(line.ascent, TTF_FontAscent(font));
                // SDL_ttf gives the descent as a negative number, hence the sign change.
                line.descent = std::max(line.descent, -TTF_FontDescent(font));
            }
        };
        // A line without runs takes the Latin metrics, so a blank line keeps its height.
        if (anyLatin || !anyCjk) use(latin);
        if (anyCjk) use(FontFace::Cjk);
    };

    // Builds one line from glyphs [a, b), trailing spaces left out.
    auto emitLine = [&](size_t a, size_t b) {
        while (b > a && IsSpace(glyphs[b - 1].cp)) --b;
        TextLine line;
        bool anyCjk = false, anyLatin = false;
        size_t i = a;
        int x = 0;
        while (i < b) {
            size_t j = i + 1;
            while (j < b && glyphs[j].face == glyphs[i].face) ++j;
            TextLine::Run run;
            run.face = glyphs[i].face;
            run.text = s.substr(glyphs[i].begin, glyphs[j - 1].end - glyphs[i].begin);
            run.width = TextWidth(run.face, px, run.text);
            run.x = x;
            x += run.width;
            (run.face == FontFace::Cjk ? anyCjk : anyLatin) = true;
            line.runs.push_back(std::move(run));
            i = j;
        }
        line.width = x;
        lineMetrics(line, anyCjk, anyLatin);
        block.lines.push_back(std::move(line));
    };

    const int wrap = std::max(0, p.wrapWidth);
    size_t paraStart = 0;
    // g goes one past the last glyph, so the end of the text closes a paragraph just as '\n' does.
    // "a\n" gives two lines, the second one empty.
    for (size_t g = 0; g <= glyphs.size(); ++g) {
        if (g < glyphs.size() && glyphs[g].cp != '\n') continue;
        // One paragraph: [paraStart, g). Tokens end after spaces and around CJK characters.
        size_t lineStart = paraStart;
        size_t t = paraStart;
        int x = 0;
        while (t < g) {
            size_t e = t;
            // The ideographic space U+3000 lies in the CJK ranges but must act as a space, hence
            // the second test.
            if (Fonts::IsCjk(glyphs[e].cp) && !IsSpace(glyphs[e].cp)) {
                ++e;
            } else {
                while (e < g && !IsSpace(glyphs[e].cp) && !Fonts::IsCjk(glyphs[e].cp)) ++e;
            }
            size_t withSpaces = e;
            while (withSpaces < g && IsSpace(glyphs[withSpaces].cp)) ++withSpaces;
            // Reached only at the start of a paragraph, since other tokens take their trailing
            // spaces along.
            if (e == t) e = withSpaces;  // a run of leading spaces
            // The word alone decides on a break, while the spaces after it may hang over the edge,
            // as emitLine cuts them off. With wrap 100 and x 60, a word of 38 (45 with its space)
            // still fits at 98; x becomes 105 and the next word starts a new line.
            const int wordW = SpanWidth(s, glyphs, t, e, px);
            const int fullW = SpanWidth(s, glyphs, t, withSpaces, px);
            if (wrap > 0 && x > 0 && x + wordW > wrap) {
                emitLine(lineStart, t);
                lineStart = t;
                x = 0;
            }
            if (wrap > 0 && x == 0 && wordW > wrap) {
                // A word longer than the line is cut between characters.
                size_t k = t;
                int cx = 0;
                while (k < e) {
                    const int cw = SpanWidth(s, glyphs, k, k + 1, px);
                    // cx > 0 keeps at least one character on each line, even when the wrap is
                    // narrower than a character. With wrap 25 and characters 10 wide, the third
                    // would reach 30, so the cut comes after two.
                    if (cx > 0 && cx + cw > wrap) {
                        emitLine(lineStart, k);
                        lineStart = k;
                        cx = 0;
                        block.fits = false;
                    }
                    cx += cw;
                    ++k;
                }
                // The rest of the word stays on an open line, so the next token can still join it.
                x = cx + SpanWidth(s, glyphs, e, withSpaces, px);
            } else {
                x += fullW;
            }
            t = withSpaces;
        }
        emitLine(lineStart, g);
        paraStart = g + 1;
    }

    // Vertical limits.
    const int pad =
        p.effect == LabelEffect::Outline ? 2 * p.effectDistance : (p.effect == LabelEffect::Shadow ? p.effectDistance : 0);
    int h = 0;
    size_t keep = 0;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const int lh = block.lines[i].ascent + block.lines[i].descent + (i > 0 ? p.lineSpacing : 0);
        const bool overLines = p.maxLines > 0 && static_cast<int>(i) >= p.maxLines;
        // The first line is kept even when it is too tall; the test after the loop then clears
        // fits. With lines of 20, spacing 4 and maxHeight 50, two lines take 44 and a third would
        // need 68, so it is dropped.
        const bool overHeight = p.maxHeight > 0 && i > 0 && h + lh + pad > p.maxHeight;
        if (overLines || overHeight) {
            block.fits = false;
            break;
        }
        h += lh;
        keep = i + 1;
    }
    if (p.maxHeight > 0 && h + pad > p.maxHeight) block.fits = false;
    block.lines.resize(keep);
    int w = 0;
    for (auto& l : block.lines) w = std::max(w, l.width);
    // Catches a single character wider than the wrap, which cutting cannot help.
    if (wrap > 0 && w > wrap) block.fits = false;
    const bool empty = block.lines.empty() || (block.lines.size() == 1 && block.lines[0].runs.empty());
    block.width = empty ? 0 : w + pad;
    block.height = h + pad;
    return block;
}

// Returns null when there is nothing to draw or no surface can be made. The result belongs to the
// caller.
SDL_Surface* TextLayout::Rasterize(const TextParams& p, const TextBlock& block) {
    if (block.width <= 0 || block.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    const int px = std::clamp(p.pixelSize, 1, 512);
    const int d = std::max(0, p.effectDistance);
    const int pad = p.effect == LabelEffect::Outline ? 2 * d : (p.effect == LabelEffect::Shadow ? d : 0);
    const int innerW = block.width - pad;
    const bool baked = p.effect != LabelEffect::None;
    const SDL_Color main = baked ? ToSdlColor(p.textColor) : SDL_Color{255, 255, 255, 255};
    const SDL_Color fx = ToSdlColor(p.effectColor);
    // An outline also reaches left and up, so the text moves in by its width; a shadow only
    // reaches right and down.
    const int originX = p.effect == LabelEffect::Outline ? d : 0, originY = originX;

    auto drawPass = [&](SDL_Color col, int outline, int offX, int offY) {
        int y = originY;
        for (size_t i = 0; i < block.lines.size(); ++i) {
            const TextLine& line = block.lines[i];
            if (i > 0) y += p.lineSpacing;
            // Lines are aligned within the widest line, not within wrapWidth. With 100 inside and
            // a line of 60, the slack is 40: centred text starts at 20, right-aligned text at 40.
            const float slack = static_cast<float>(innerW - line.width);
            const int ax = p.alignment == TextAlignment::Center  ? static_cast<int>(std::lround(slack * 0.5f))
                           : p.alignment == TextAlignment::Right ? static_cast<int>(slack)
                                                                 : 0;
            for (const auto& run : line.runs) {
                TTF_Font* f = Fonts::Get(run.face, px);
                if (!f || run.text.empty()) continue;
                if (outline > 0) TTF_SetFontOutline(f, outline);
                SDL_Surface* g = TTF_RenderUTF8_Blended(f, run.text.c_str(), col);
                // The font is shared through Fonts::Get, so an outline left on would change later
                // measuring and drawing.
                if (outline > 0) TTF_SetFontOutline(f, 0);
                if (!g) continue;
                // Puts runs of different faces on one baseline: in a line with ascent 22, a font
                // with ascent 18 starts 4 pixels lower.
                const int baselineY = y + line.ascent - TTF_FontAscent(f);
                // An outlined picture is larger by the outline on each side; stepping back by that
                // much keeps it centred on the text drawn over it.
                Composite(out, g, originX + ax + run.x + offX - outline, baselineY + offY - outline);
                SDL_FreeSurface(g);
            }
            y += line.ascent + line.descent;
        }
    };
    // The effect goes first, so the text itself covers it.
    if (p.effect == LabelEffect::Shadow) drawPass(fx, 0, d, d);
    if (p.effect == LabelEffect::Outline) drawPass(fx, d, 0, 0);
    drawPass(main, 0, 0, 0);
    return out;
}

namespace {

// Both maps use the same keys. An unordered_map does not move its elements when it grows, so a
// reference to an entry holds until that entry is erased; callers that keep entries depend on
// this.
struct CacheState {
    std::unordered_map<std::string, TextCache::Entry> measured;
    std::unordered_map<std::string, TextCache::Entry> rendered;
    uint64_t generation = 1;
    std::string key;  // reused for every look-up, so a hit allocates nothing
};

CacheState& CS() {
    static CacheState s;
    return s;
}

// The measured size of a laid-out block, as both caches keep it.
TextCache::Entry SizeOf(const TextBlock& b) {
    TextCache::Entry e;
    e.width = b.width;
    e.height = b.height;
    e.fits = b.fits;
    return e;
}

}  // namespace

const TextCache::Entry& TextCache::Measure(const TextParams& p) {
    auto& m = CS().measured;
    std::string& key = CS().key;
    p.KeyInto(key);
    auto it = m.find(key);
    if (it == m.end()) {
        // The key is copied into the map, so the shared buffer keeps its capacity.
        it = m.emplace(key, SizeOf(TextLayout::Layout(p))).first;
    }
    it->second.lastUsed = Time::GetFrameCount();
    return it->second;
}

const TextCache::Entry& TextCache::Render(const TextParams& p) {
    auto& m = CS().rendered;
    std::string& key = CS().key;
    p.KeyInto(key);
    auto it = m.find(key);
    if (it == m.end()) {
        // The layout is done again even if Measure has seen these params, as its cache keeps sizes
        // and not lines.
        const TextBlock b = TextLayout::Layout(p);
        Entry e = SizeOf(b);
        // Without a surface the texture stays null, and the entry is cached all the same, so the
        // drawing is not tried again on each call.
        if (SDL_Surface* s = TextLayout::Rasterize(p, b)) e.texture = std::make_shared<Texture>(s);
        it = m.emplace(key, std::move(e)).first;
    }
    it->second.lastUsed = Time::GetFrameCount();
    return it->second;
}

void TextCache::Trim(int64_t frame, int64_t maxIdleFrames) {
    auto old = [&](const auto& kv) { return frame - kv.second.lastUsed > maxIdleFrames; };
    // Adding the counts runs both erasures, where || could skip the second. At frame 1000 with a
    // limit of 300, an entry last used at 700 stays and one from 699 goes. The generation moves
    // only if something was dropped.
    if (std::erase_if(CS().measured, old) + std::erase_if(CS().rendered, old) > 0) ++CS().generation;
}

void TextCache::Clear() {
    CS().measured.clear();
    CS().rendered.clear();
    // Raised even when the caches were empty, so kept references are looked up again.
    ++CS().generation;
}

uint64_t TextCache::Generation() { return CS().generation; }

// Call this only while the generation is unchanged, or e may refer to an erased entry. The cast is
// allowed because the entries live in non-const maps.
void TextCache::Touch(const Entry& e) { const_cast<Entry&>(e).lastUsed = Time::GetFrameCount(); }

// Counts rendered entries, those with a null texture included, but not measured ones.
size_t TextCache::Count() { return CS().rendered.size(); }

}  // namespace wr
