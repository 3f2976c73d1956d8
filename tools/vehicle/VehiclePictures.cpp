/*
 * MakePictures drives the code here: it lays the groups out as cells of one SVG sheet, has that
 * rasterised, and cuts each cell down to its visible pixels. Each cut remembers its place in the
 * art's own coordinates, so silhouettes, composites and the thumbnail can be built later without
 * going back to the sheet. The pixel helpers work on four bytes per pixel with straight alpha, the
 * layout NewSurface creates and the loaded sheet is converted to. Problems are gathered within a
 * stage and tested between stages, so later steps may index the cut-outs by part id and count on
 * each having an image.
 */
#include "vehicle/VehiclePictures.h"

#include "common/Files.h"
#include "common/Spawn.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace fs = std::filesystem;

namespace wr::tools {

namespace {

/// Room around each cell's drawing: strokes may reach a little past the viewBox.
constexpr int kCellMargin = 24;
// Cells in a row of the sheet. CompositeSvg and the cutting loop in MakePictures both work out a
// cell's place from it and must agree: group 6 sits in column 6 % 4 = 2, row 6 / 4 = 1.
constexpr int kColumns = 4;

// The body outline is a solid pale template of the whole vehicle; a part's outline is a light
// patch with a sunny rim on it, so "put it here" reads at a glance.
constexpr Uint8 kShadowFill[4] = {255, 255, 255, 150};
// Colours are bytes in R, G, B, A order, as the surfaces store them. Silhouette scales their alpha
// further by that of the source pixel.
constexpr Uint8 kShadowRim[4] = {255, 210, 63, 255};
// Measured inwards from the edge in picture pixels, so an outline has exactly the size of its
// part.
constexpr int kShadowRimPx = 5;
constexpr Uint8 kBodyFill[4] = {196, 205, 222, 240};
constexpr Uint8 kBodyRim[4] = {120, 134, 164, 255};
constexpr int kBodyRimPx = 4;

// Gives a fully transparent surface, or null when SDL cannot create it. Sizes below 1 become 1.
// RGBA32 fixes the order of the bytes in memory whatever the machine's endianness, which is why
// byte 3 can be read as alpha everywhere below.
SurfacePtr NewSurface(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32));
    if (s) std::memset(s->pixels, 0, static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
    return s;
}

// Address of a pixel's four bytes, with no bounds check. Rows are stepped by pitch, since a
// surface's rows may be longer than w * 4 bytes.
Uint8* Px(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }
const Uint8* Px(const SDL_Surface* s, int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; }

// Fits a string for a double-quoted attribute value; a single quote or a closing angle bracket may
// stand there as it is.
std::string XmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

/// The art's drawing inside <defs>, and one <use> per group in its own cell.
std::string CompositeSvg(const VehicleSource& v, const std::vector<std::string>& groups, int cellW, int cellH) {
    // Rounds up, so 9 groups take (9 + 3) / 4 = 3 rows. With fewer than 4 groups the sheet is just
    // as wide as they need.
    const int rows = (static_cast<int>(groups.size()) + kColumns - 1) / kColumns;
    const int sheetW = cellW * std::min<int>(kColumns, static_cast<int>(groups.size()));
    const int sheetH = cellH * rows;
    std::string out = fmt::format(R"(<svg width="{0}" height="{1}" viewBox="0 0 {0} {1}")", sheetW, sheetH);
    bool haveXlink = false;
    // The copied drawing may use prefixes declared on its own root, so those declarations move to
    // the new root; an undeclared prefix would make the sheet unreadable.
    for (auto& [key, value] : v.svg.root.attributes) {
        if (key == "xmlns:xlink") haveXlink = true;
        if (key == "xmlns" || key.rfind("xmlns:", 0) == 0) out += fmt::format(R"( {}="{}")", key, value);
    }
    // Added only when the art lacks them, because a repeated attribute is not well-formed XML. The
    // use elements below need the xlink prefix even if the art never does.
    if (!v.svg.root.attributes.count("xmlns")) out += R"( xmlns="http://www.w3.org/2000/svg")";
    if (!haveXlink) out += R"( xmlns:xlink="http://www.w3.org/1999/xlink")";
    out += ">\n<defs>\n";
    // The root's content is copied as text. Inside defs it draws nothing by itself; a group shows
    // up just where a use element refers to it.
    out.append(v.svgText, v.svg.innerBegin, v.svg.innerEnd - v.svg.innerBegin);
    out += "\n</defs>\n";
    for (size_t i = 0; i < groups.size(); ++i) {
        // Moves the art's origin to the cell's corner plus the margin. With cells 449 wide, group
        // 5 (column 1, row 1) is shifted right by 449 + 24 = 473. The cutting loop in MakePictures
        // undoes this shift.
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        out += fmt::format(R"svg(<use xlink:href="#{}" transform="translate({},{})"/>)svg", XmlEscape(groups[i]),
                           col * cellW + kCellMargin, row * cellH + kCellMargin);
        out += "\n";
    }
    out += "</svg>\n";
    return out;
}

// A pixel rectangle. Since the far edges belong to it, x0 == x1 is one pixel wide, and the default
// with x1 = -1 is empty. The sizes mean something only when it is not empty.
struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    bool Empty() const { return x1 < x0 || y1 < y0; }
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
};

// Smallest box, in sheet coordinates, around the cell's pixels with any alpha at all, so faint
// anti-aliased edges are kept. It starts inside out (for a cell at 0, 100 wide: x0 = 100, x1 =
// -1), so a cell without visible pixels comes back Empty.
Box AlphaBox(const SDL_Surface* s, int cx, int cy, int cw, int ch) {
    Box b{cx + cw, cy + ch, cx - 1, cy - 1};
    for (int y = cy; y < cy + ch; ++y)
        for (int x = cx; x < cx + cw; ++x)
            if (Px(s, x, y)[3] > 0) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// The box must be non-empty and lie inside s, which is not checked here; MakePictures skips empty
// boxes before calling. Returns null when the surface cannot be created.
SurfacePtr Crop(const SDL_Surface* s, const Box& b) {
    SurfacePtr out = NewSurface(b.w(), b.h());
    if (!out) return out;
    for (int y = 0; y < b.h(); ++y) std::memcpy(Px(out.get(), 0, y), Px(s, b.x0, b.y0 + y), static_cast<size_t>(b.w()) * 4);
    return out;
}

/// Straight-alpha "over": src drawn onto dst with its top-left at (dx, dy).
void BlendOver(SDL_Surface* dst, const SDL_Surface* src, int dx, int dy) {
    for (int y = 0; y < src->h; ++y) {
        // Pixels falling outside dst are clipped, so dx and dy may be negative.
        const int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        for (int x = 0; x < src->w; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            const Uint8* s = Px(src, x, y);
            // Besides saving work, this keeps oa above 0 for the division below.
            if (s[3] == 0) continue;
            Uint8* d = Px(dst, tx, ty);
            // Colours are weighted by alpha and divided by the resulting alpha again. White at
            // alpha 128 over opaque black gives oa = 1 and 255 * 128 / 255 = 128 in each channel.
            const double sa = s[3] / 255.0, da = d[3] / 255.0;
            const double oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) d[c] = static_cast<Uint8>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / oa));
            d[3] = static_cast<Uint8>(std::lround(oa * 255));
        }
    }
}

/// For each pixel inside the silhouette (alpha at least half), its chamfer distance in pixels to
/// the nearest pixel outside; 0 outside.
std::vector<float> InsideDistance(const SDL_Surface* s) {
    const int w = s->w, h = s->h;
    // Costs of one step across a side and across a corner (about the square root of 2), which
    // bring the result near the true distance with two sweeps over the picture.
    constexpr float kInf = 1e9f, kStraight = 1.0f, kDiagonal = 1.4142f;
    std::vector<float> d(static_cast<size_t>(w) * static_cast<size_t>(h));
    auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) at(x, y) = Px(s, x, y)[3] >= 128 ? kInf : 0;
    // The picture's border counts as outside.
    auto get = [&](int x, int y) { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : at(x, y); };
    // The first sweep carries distances from the left and from above, the second from the right
    // and from below; both are needed. Five inside pixels in a row of a tall shape become 1 2 3 4
    // 5, then 1 2 3 2 1. Cut-outs are cropped tight, so without the border counting as outside a
    // shape would get no rim where it touches the picture's side.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(x, y) == 0) continue;
            at(x, y) = std::min({at(x, y), get(x - 1, y) + kStraight, get(x, y - 1) + kStraight, get(x - 1, y - 1) + kDiagonal,
                                 get(x + 1, y - 1) + kDiagonal});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            if (at(x, y) == 0) continue;
            at(x, y) = std::min({at(x, y), get(x + 1, y) + kStraight, get(x, y + 1) + kStraight, get(x + 1, y + 1) + kDiagonal,
                                 get(x - 1, y + 1) + kDiagonal});
        }
    return d;
}

/// A silhouette picture: fill inside, a rim along the edge, the source's own anti-aliasing kept.
SurfacePtr Silhouette(const SDL_Surface* src, const Uint8 fill[4], const Uint8 rim[4], int rimPx) {
    SurfacePtr out = NewSurface(src->w, src->h);
    if (!out) return out;
    const std::vector<float> dist = InsideDistance(src);
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x) {
            // Edge pixels with alpha below 128 have distance 0, so they take the pure rim colour
            // and fade by their own alpha.
            const Uint8 a = Px(src, x, y)[3];
            if (a == 0) continue;
            const float dd = dist[static_cast<size_t>(y) * static_cast<size_t>(src->w) + static_cast<size_t>(x)];
            // Soft step from rim to fill over one pixel.
            const float t = std::clamp(dd - static_cast<float>(rimPx) + 0.5f, 0.0f, 1.0f);
            // For a rim of 5, distance 4 gives t = 0 (rim), 5 gives 0.5 (an even mix) and 6 gives
            // 1 (fill).
            Uint8* o = Px(out.get(), x, y);
            for (int c = 0; c < 4; ++c) o[c] = static_cast<Uint8>(std::lround(rim[c] + (fill[c] - rim[c]) * t));
            // The mixed alpha is scaled by the source's: a fill of 150 over a window of alpha 128
            // becomes 150 * 128 / 255 = 75.
            o[3] = static_cast<Uint8>(o[3] * a / 255);
        }
    return out;
}

/// Area-averaged shrink (premultiplied, so edges do not darken).
SurfacePtr Shrink(const SDL_Surface* src, int w, int h) {
    SurfacePtr out = NewSurface(w, h);
    if (!out) return out;
    // Source pixels per target pixel. Both w and h must be at least 1, which the caller ensures.
    const double sx = static_cast<double>(src->w) / w, sy = static_cast<double>(src->h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            double acc[4] = {0, 0, 0, 0}, area = 0;
            // Visits the source pixels this target pixel touches, each weighted by the area
            // covered. Shrinking 5 pixels to 2 makes sx = 2.5, so target 0 takes pixels 0 and 1
            // whole and half of pixel 2. The limit by the source's size keeps a rounded-up end
            // from reading past the last row.
            for (int yy = static_cast<int>(y0); yy < std::min<int>(src->h, static_cast<int>(std::ceil(y1))); ++yy) {
                const double wy = std::min<double>(yy + 1, y1) - std::max<double>(yy, y0);
                for (int xx = static_cast<int>(x0); xx < std::min<int>(src->w, static_cast<int>(std::ceil(x1))); ++xx) {
                    const double wgt = wy * (std::min<double>(xx + 1, x1) - std::max<double>(xx, x0));
                    const Uint8* p = Px(src, xx, yy);
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) acc[c] += p[c] * a * wgt;
                    acc[3] += a * wgt;
                    area += wgt;
                }
            }
            Uint8* o = Px(out.get(), x, y);
            // Nothing visible was covered: the pixel stays transparent, and there is no division
            // by zero.
            if (acc[3] <= 0 || area <= 0) continue;
            for (int c = 0; c < 3; ++c) o[c] = static_cast<Uint8>(std::clamp(std::lround(acc[c] / acc[3]), 0L, 255L));
            o[3] = static_cast<Uint8>(std::clamp(std::lround(acc[3] / area * 255), 0L, 255L));
        }
    return out;
}

/// Every picture of the list drawn in order onto one canvas the size of the art; the result is
/// cut to what it covers.
Placed Compose(const std::vector<const Placed*>& layers) {
    Placed out;
    // Starts inside out, beyond the range of picture coordinates, so the first layer sets all four
    // sides. With no layers it stays Empty, and the result has no image.
    Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const Placed* p : layers) {
        b.x0 = std::min(b.x0, p->x);
        b.y0 = std::min(b.y0, p->y);
        b.x1 = std::max(b.x1, p->x + p->w() - 1);
        b.y1 = std::max(b.y1, p->y + p->h() - 1);
    }
    if (b.Empty()) return out;
    out.image = NewSurface(b.w(), b.h());
    out.x = b.x0;
    out.y = b.y0;
    // Offsets are relative to the canvas, which is the union of the layers' boxes: with layers at
    // x 10 and 40, the second is drawn at 30.
    for (const Placed* p : layers) BlendOver(out.image.get(), p->image.get(), p->x - b.x0, p->y - b.y0);
    return out;
}

/// Parts in the order the workshop draws them once fitted: by depth, then by id.
std::vector<int> DepthOrder(const VehicleSource& v) {
    // Indices start in id order and the sort is stable, so equal depths keep that order: depths 3,
    // 1, 3 give 1, 0, 2. Lower depths are drawn first and lie underneath.
    std::vector<int> order(v.parts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return v.parts[static_cast<size_t>(a)].depth < v.parts[static_cast<size_t>(b)].depth; });
    return order;
}

}  // namespace

double QuarterTurnDifference(const SDL_Surface* s) {
    // A wheel may be up to 2 pixels off square; just the square at its top left is compared.
    const int n = std::min(s->w, s->h);
    if (n <= 0) return 0;
    double sum = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const Uint8* a = Px(s, x, y);
            // The partner of (x, y) under a quarter turn: for n = 4, (0, 0) is compared with (3,
            // 0), and (3, 0) with (3, 3).
            const Uint8* b = Px(s, n - 1 - y, x);
            for (int c = 0; c < 4; ++c) sum += std::abs(a[c] - b[c]);
        }
    return sum / (static_cast<double>(n) * n * 4 * 255);
}

bool MakePictures(const VehicleSource& v, const fs::path& tempDir, VehiclePictures& out, std::vector<std::string>& errors) {
    out = {};
    // The list may already hold messages from other vehicles, so success is judged by what is
    // added from here on.
    const size_t before = errors.size();
    auto problem = [&](const std::string& what) { errors.push_back(fmt::format("{}: {}", v.name, what)); };
    auto partProblem = [&](const PartSource& p, const std::string& what) {
        problem(fmt::format("part {} \"{}\": {}", p.id, p.group, what));
    };

    // Parts come first, then extras. An index below v.parts.size() is therefore a part id, and the
    // split of the cut-outs further down depends on this order.
    std::vector<std::string> groups;
    for (const PartSource& p : v.parts) groups.push_back(p.group);
    for (const DriveExtra& x : v.drive.extras) groups.push_back(x.group);
    // Art 400.5 units wide gives cells of 401 + 2 * 24 = 449 pixels.
    const int cellW = static_cast<int>(std::ceil(v.width)) + 2 * kCellMargin;
    const int cellH = static_cast<int>(std::ceil(v.height)) + 2 * kCellMargin;

    // One run of the rasteriser for the whole vehicle.
    std::string error;
    const fs::path svg = tempDir / (v.name + "-cells.svg");
    const fs::path png = tempDir / (v.name + "-cells.png");
    if (!WriteFileAtomic(svg, CompositeSvg(v, groups, cellW, cellH), error)) {
        problem(error);
        return false;
    }
    // No scale is passed, so one SVG unit becomes one pixel, as the cell arithmetic below expects.
    const ExitStatus status = Run({"rsvg-convert", "--format=png", "--output=" + png.string(), svg.string()});
    if (!status.Ok()) {
        problem(fmt::format("{}: rsvg-convert failed ({})", v.svgFile.filename().string(), status.Describe()));
        return false;
    }
    SurfacePtr sheet(IMG_Load(png.c_str()));
    // The loaded format depends on the PNG. A failed conversion leaves the sheet null, which the
    // next test reports.
    if (sheet && sheet->format->format != SDL_PIXELFORMAT_RGBA32)
        sheet.reset(SDL_ConvertSurfaceFormat(sheet.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!sheet) {
        problem(fmt::format("rasterised art unreadable: {}", IMG_GetError()));
        return false;
    }

    std::vector<Placed> cut(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const int cx = static_cast<int>(i % kColumns) * cellW, cy = static_cast<int>(i / kColumns) * cellH;
        const Box b = AlphaBox(sheet.get(), cx, cy, cellW, cellH);
        const std::string what =
            i < v.parts.size() ? fmt::format("part {} \"{}\"", i, groups[i]) : fmt::format("extra \"{}\"", groups[i]);
        // Goes on to the next group, so one run reports all the empty ones. The cut without an
        // image is never used, because the error count stops the function after the loop.
        if (b.Empty()) {
            problem(what + ": the group draws nothing, so the part has no picture of its own");
            continue;
        }
        // A pixel on the cell's outermost ring counts as an overrun, because such a drawing cannot
        // be told from one that spills into the next cell.
        if (b.x0 == cx || b.y0 == cy || b.x1 == cx + cellW - 1 || b.y1 == cy + cellH - 1)
            problem(fmt::format("{}: draws more than {} units outside the picture", what, kCellMargin));
        cut[i].image = Crop(sheet.get(), b);
        // From sheet back to art coordinates: in column 1 with cells 449 wide, x0 = 483 gives 483
        // - 449 - 24 = 10. A stroke left of the viewBox gives a negative value.
        cut[i].x = b.x0 - cx - kCellMargin;
        cut[i].y = b.y0 - cy - kCellMargin;
    }
    if (errors.size() > before) return false;
    for (size_t i = 0; i < v.parts.size(); ++i) out.parts.push_back(std::move(cut[i]));
    for (size_t i = v.parts.size(); i < cut.size(); ++i) out.extras.push_back(std::move(cut[i]));

    // What only the pixels show.
    for (const PartSource& p : v.parts) {
        const Placed& pic = out.parts[static_cast<size_t>(p.id)];
        if (std::min(pic.w(), pic.h()) < VehicleLimits::kMinPartSide)
            partProblem(p, fmt::format("its picture is {} by {}; a part is at least {} on its shorter side, to see and to grab",
                                       pic.w(), pic.h(), VehicleLimits::kMinPartSide));
        // Two pixels of difference are allowed, as edges may round differently. The quarter turn
        // is tested just for wheels that pass as square.
        if (p.flags.IsWheel) {
            if (std::abs(pic.w() - pic.h()) > 2)
                partProblem(p, fmt::format("a wheel's picture is a square around its axle, not {} by {}", pic.w(), pic.h()));
            else if (QuarterTurnDifference(pic.image.get()) < 0.002)
                partProblem(p, "the wheel looks the same after a quarter turn (give it five bolts or a mark)");
        }
    }
    for (const PartSource& a : v.parts)
        for (const PartSource& b : v.parts) {
            // Looks at each pair once. All SimilarCover parts of a vehicle count as one set, and
            // the message goes to the part with the higher id.
            if (a.id >= b.id || !a.flags.SimilarCover || !b.flags.SimilarCover) continue;
            const Placed &pa = out.parts[static_cast<size_t>(a.id)], &pb = out.parts[static_cast<size_t>(b.id)];
            if (std::abs(pa.w() - pb.w()) > 2 || std::abs(pa.h() - pb.h()) > 2)
                partProblem(b, fmt::format("a SimilarCover part is {} by {}, but part {} of its set is {} by {}", pb.w(), pb.h(),
                                           a.id, pa.w(), pa.h()));
        }
    if (errors.size() > before) return false;

    for (const Placed& p : out.parts) {
        Placed s;
        s.image = Silhouette(p.image.get(), kShadowFill, kShadowRim, kShadowRimPx);
        s.x = p.x;
        s.y = p.y;
        out.shadows.push_back(std::move(s));
    }

    // These point into out.parts, which must not grow or be moved until both Compose calls are
    // done.
    std::vector<const Placed*> all, driven;
    for (int id : DepthOrder(v)) {
        const PartSource& part = v.parts[static_cast<size_t>(id)];
        all.push_back(&out.parts[static_cast<size_t>(id)]);
        // What counts is being named in the drive section, not the IsWheel flag: a wheel part
        // missing from drive.wheels stays painted into the body. Extras are not in v.parts, so
        // they appear in neither picture.
        const bool wheel =
            std::any_of(v.drive.wheels.begin(), v.drive.wheels.end(), [&](const DriveWheel& w) { return w.group == part.group; });
        const bool animated = std::any_of(v.drive.animations.begin(), v.drive.animations.end(),
                                          [&](const DriveAnimation& a) { return a.group == part.group; });
        if (!wheel && !animated) driven.push_back(&out.parts[static_cast<size_t>(id)]);
    }
    out.assembled = Compose(all);
    out.driveBody = Compose(driven);
    // Made from the blended whole rather than from the parts' outlines, so no rim runs along the
    // seams where parts meet.
    out.body.image = Silhouette(out.assembled.image.get(), kBodyFill, kBodyRim, kBodyRimPx);
    out.body.x = out.assembled.x;
    out.body.y = out.assembled.y;

    // The thumbnail fills a box of one size for every vehicle, standing on its bottom edge.
    const double fit = std::min(
        {1.0, static_cast<double>(kThumbWidth) / out.assembled.w(), static_cast<double>(kThumbHeight) / out.assembled.h()});
    // The 1.0 in fit prevents enlarging. A vehicle of 360 by 200 has fit = min(1, 0.5, 0.55) = 0.5
    // and becomes 180 by 100; a very flat one still keeps at least one pixel.
    SurfacePtr small = Shrink(out.assembled.image.get(), std::max(1, static_cast<int>(std::lround(out.assembled.w() * fit))),
                              std::max(1, static_cast<int>(std::lround(out.assembled.h() * fit))));
    out.thumbnail = NewSurface(kThumbWidth, kThumbHeight);
    // Centred across and standing on the bottom: a picture of 180 by 100 lands at x 0, y 10.
    if (small && out.thumbnail)
        BlendOver(out.thumbnail.get(), small.get(), (kThumbWidth - small->w) / 2, kThumbHeight - small->h);
    if (!out.thumbnail || !out.body.image || !out.driveBody.image) {
        problem("out of memory while composing pictures");
        return false;
    }
    return true;
}

}  // namespace wr::tools
