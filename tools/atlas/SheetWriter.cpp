#include "atlas/SheetWriter.h"

#include "common/Files.h"
#include "engine/render/PackedPicture.h"

#include <SDL_image.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace wr::tools {

namespace {

uint32_t* Row(SDL_Surface* s, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }

// Copies `sprite` with its top-left at (x, y) and repeats its edge pixels kExtrude times
// around it, clamping every destination pixel to the nearest source pixel.
void Blit(SDL_Surface* sprite, SDL_Surface* sheet, int x, int y) {
    for (int dy = -kExtrude; dy < sprite->h + kExtrude; ++dy) {
        const uint32_t* src = Row(sprite, std::clamp(dy, 0, sprite->h - 1));
        uint32_t* dst = Row(sheet, y + dy);
        for (int dx = -kExtrude; dx < sprite->w + kExtrude; ++dx) dst[x + dx] = src[std::clamp(dx, 0, sprite->w - 1)];
    }
}

// Fully transparent pixels take the mean colour of their visible neighbours, alpha left at 0.
// Linear filtering mixes a sprite's edge with the pixels just outside it; were those black,
// every scaled sprite would show a dark fringe. Two passes cover what filtering can reach.
void BleedColour(SDL_Surface* s) {
    const int w = s->w;
    const int h = s->h;
    auto px = [&](int x, int y) { return static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    std::vector<uint8_t> known(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) known[static_cast<size_t>(y * w + x)] = px(x, y)[3] > 0;

    struct Update {
        int x, y;
        uint8_t rgb[3];
    };
    std::vector<Update> updates;
    for (int pass = 0; pass < 2; ++pass) {
        updates.clear();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<size_t>(y * w + x)]) continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                    for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                        if (!known[static_cast<size_t>(ny * w + nx)]) continue;
                        const uint8_t* n = px(nx, ny);
                        for (int c = 0; c < 3; ++c) sum[c] += n[c];
                        ++count;
                    }
                if (count == 0) continue;
                Update u{x, y, {}};
                for (int c = 0; c < 3; ++c) u.rgb[c] = static_cast<uint8_t>(sum[c] / count);
                updates.push_back(u);
            }
        }
        for (const Update& u : updates) {
            uint8_t* p = px(u.x, u.y);
            for (int c = 0; c < 3; ++c) p[c] = u.rgb[c];
            known[static_cast<size_t>(u.y * w + u.x)] = 1;
        }
        if (updates.empty()) break;
    }
}

// Whether every pixel of the sprite is fully opaque (the game then draws it without blending and
// skips what lies under it).
bool IsOpaque(SDL_Surface* sheet, const PackRect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch;
        for (int x = r.x; x < r.x + r.w; ++x)
            if (row[x * 4 + 3] != 255) return false;  // RGBA32: alpha is the fourth byte
    }
    return true;
}

// Rows of the sprite, counted in from its top and bottom edges, that are wholly transparent or
// wholly opaque: a strip drawn over a wide view then skips its empty rows and draws its solid
// ones without blending. Written as "rows": [empty top, opaque top, opaque bottom, empty bottom].
std::array<int, 4> EdgeRows(SDL_Surface* sheet, const PackRect& r) {
    auto rowIs = [&](int y, uint8_t alpha) {
        const uint8_t* row = static_cast<const uint8_t*>(sheet->pixels) + (r.y + y) * sheet->pitch;
        for (int x = r.x; x < r.x + r.w; ++x)
            if (row[x * 4 + 3] != alpha) return false;
        return true;
    };
    auto countIn = [&](uint8_t alpha, bool fromTop) {
        int n = 0;
        while (n < r.h && rowIs(fromTop ? n : r.h - 1 - n, alpha)) ++n;
        return n;
    };
    return {countIn(0, true), countIn(255, true), countIn(255, false), countIn(0, false)};
}

std::string RowsField(SDL_Surface* sheet, const PackRect& r) {
    if (IsOpaque(sheet, r)) return ", \"opaque\": true";
    const std::array<int, 4> rows = EdgeRows(sheet, r);
    // A wholly empty sprite has nothing to skip but itself.
    if (rows[0] == r.h || (rows[0] == 0 && rows[1] == 0 && rows[2] == 0 && rows[3] == 0)) return "";
    return fmt::format(", \"rows\": [{}, {}, {}, {}]", rows[0], rows[1], rows[2], rows[3]);
}

}  // namespace

bool BuildSheet(std::vector<SurfacePtr>& sprites, Sheet& out, std::string& error) {
    std::vector<PackSize> boxes;
    boxes.reserve(sprites.size());
    for (const SurfacePtr& s : sprites) boxes.push_back({s->w + 2 * kExtrude, s->h + 2 * kExtrude});

    SheetLayout layout;
    if (!PackSheet(boxes, kPadding, kMaxSheetSide, layout)) {
        error = fmt::format(
            "the sprites do not fit one {0}x{0} sheet; split the atlas or lower "
            "its scale",
            kMaxSheetSide);
        return false;
    }

    out.image.reset(SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!out.image) {
        error = fmt::format("cannot make a {}x{} sheet: {}", layout.width, layout.height, SDL_GetError());
        return false;
    }
    // A fresh surface is zeroed: fully transparent wherever no sprite lands.
    SDL_LockSurface(out.image.get());
    out.rects.clear();
    for (size_t i = 0; i < sprites.size(); ++i) {
        SDL_Surface* s = sprites[i].get();
        SDL_LockSurface(s);
        BleedColour(s);
        const PackRect& box = layout.rects[i];
        Blit(s, out.image.get(), box.x + kExtrude, box.y + kExtrude);
        SDL_UnlockSurface(s);
        out.rects.push_back({box.x + kExtrude, box.y + kExtrude, s->w, s->h});
    }
    SDL_UnlockSurface(out.image.get());
    return true;
}

std::string AtlasJson(const AtlasSource& atlas, const Sheet& sheet) {
    // One sprite a line: small diffs when an atlas changes, and easy to read by eye.
    std::string text = fmt::format("{{\n  \"image\": {},\n  \"size\": [{}, {}],\n  \"sprites\": {{",
                                   json(atlas.name + ".png").dump(), sheet.image->w, sheet.image->h);
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        const PackRect& r = sheet.rects[i];
        const auto& b = atlas.sprites[i].border;
        text += fmt::format("{}\n    {}: {{\"rect\": [{}, {}, {}, {}], \"border\": [{}, {}, {}, {}]{}}}", i == 0 ? "" : ",",
                            json(atlas.sprites[i].name).dump(), r.x, r.y, r.w, r.h, b[0], b[1], b[2], b[3],
                            RowsField(sheet.image.get(), r));
    }
    text += "\n  }\n}\n";
    return text;
}

bool WriteAtlas(const AtlasSource& atlas, const Sheet& sheet, const fs::path& outDir, std::string& error) {
    fs::path png = outDir / (atlas.name + ".png");
    fs::path tempPng = TempSibling(png);
    if (!MakeParent(png, error)) return false;
    if (IMG_SavePNG(sheet.image.get(), tempPng.c_str()) != 0) {
        error = fmt::format("{}: cannot write: {}", tempPng.string(), IMG_GetError());
        std::error_code ec;
        fs::remove(tempPng, ec);
        return false;
    }
    if (!Commit(tempPng, png, error)) return false;
    // The sheet in the texture's own format (ARGB8888), packed: the game loads it without decoding a PNG.
    SDL_Surface* s = sheet.image.get();
    std::vector<uint32_t> argb(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const uint8_t* p = row + x * 4;  // RGBA32: R, G, B, A bytes
            argb[static_cast<size_t>(y) * static_cast<size_t>(s->w) + static_cast<size_t>(x)] =
                uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
    }
    const std::string pix = packed::Pack(argb.data(), s->w, s->h, s->w * 4);
    if (pix.empty()) {
        error = fmt::format("{}: cannot pack the sheet", atlas.name);
        return false;
    }
    if (!WriteFileAtomic(outDir / (atlas.name + packed::kExtension), pix, error)) return false;
    return WriteFileAtomic(outDir / (atlas.name + ".atlas.json"), AtlasJson(atlas, sheet), error);
}

}  // namespace wr::tools
