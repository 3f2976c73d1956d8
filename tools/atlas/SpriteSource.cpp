/*
 * Turns a folder of SVG and PNG files into a list of sprites with their settings, and that list
 * into RGBA32 surfaces. ReadAtlasFolder lists the files sorted by stem and passes them to
 * ApplySettings when the folder has an atlas.json. LoadSprites takes the finished list, so scales
 * and borders must be settled before it runs. SVGs go through rsvg-convert in child processes and
 * come back as temporary PNGs, while PNGs are read and scaled in this process. A surface keeps the
 * index of its sprite, which is how later steps pair the two. Bad input gives false and a message
 * in the error string.
 */
#include "atlas/SpriteSource.h"

#include "common/Files.h"
#include "common/Spawn.h"

#include <SDL_image.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace fs = std::filesystem;
using nlohmann::json;

namespace wr::tools {

namespace {

bool ReadScale(const json& value, const std::string& where, double& scale, std::string& error) {
    // The type test comes first because get<double>() throws on a value that is not a number. On
    // failure scale keeps its old value.
    if (!value.is_number() || !(value.get<double>() > 0.0) || !std::isfinite(value.get<double>())) {
        error = fmt::format("{}: \"scale\" must be a positive number", where);
        return false;
    }
    scale = value.get<double>();
    return true;
}

// All four numbers are checked before the first is stored, so a bad entry leaves border as it was.
// They are tested as long long to catch values an int cannot hold, and the 4096 limit keeps the
// sums in LoadSprites at 8192 or less.
bool ReadBorder(const json& value, const std::string& where, std::array<int, 4>& border, std::string& error) {
    bool ok = value.is_array() && value.size() == 4;
    for (size_t i = 0; ok && i < 4; ++i)
        ok = value[i].is_number_integer() && value[i].get<long long>() >= 0 && value[i].get<long long>() <= 4096;
    if (!ok) {
        error = fmt::format("{}: \"border\" must be [left, bottom, right, top], whole pixels >= 0", where);
        return false;
    }
    for (size_t i = 0; i < 4; ++i) border[i] = value[i].get<int>();
    return true;
}

// Applies atlas.json to the listed sprites.
bool ApplySettings(const fs::path& file, std::vector<SpriteSource>& sprites, std::string& error) {
    std::string text;
    if (!ReadFile(file, text, error)) return false;
    // With exceptions turned off, broken JSON gives a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    const std::string where = file.string();
    if (doc.is_discarded() || !doc.is_object()) {
        error = fmt::format("{}: not a JSON object", where);
        return false;
    }

    double atlasScale = 1.0;
    // The top-level fields are read first, because the sprite entries further down multiply by
    // atlasScale. An unknown name is an error, so a misspelt field is not silently ignored.
    for (auto& [key, value] : doc.items()) {
        if (key == "scale") {
            if (!ReadScale(value, where, atlasScale, error)) return false;
        } else if (key != "sprites") {
            error = fmt::format("{}: unknown field \"{}\"", where, key);
            return false;
        }
    }
    // Sprites without a scale of their own keep this value.
    for (SpriteSource& s : sprites) s.scale = atlasScale;

    if (!doc.contains("sprites")) return true;
    const json& entries = doc["sprites"];
    if (!entries.is_object()) {
        error = fmt::format("{}: \"sprites\" must be an object", where);
        return false;
    }
    for (auto& [name, entry] : entries.items()) {
        auto it = std::find_if(sprites.begin(), sprites.end(), [&](const SpriteSource& s) { return s.name == name; });
        const std::string at = fmt::format("{}: sprite \"{}\"", where, name);
        if (it == sprites.end()) {
            error = fmt::format("{}: no {}.svg or {}.png in the folder", at, name, name);
            return false;
        }
        if (!entry.is_object()) {
            error = fmt::format("{}: must be an object", at);
            return false;
        }
        for (auto& [key, value] : entry.items()) {
            if (key == "scale") {
                double own = 1.0;
                if (!ReadScale(value, at, own, error)) return false;
                // The two scales multiply: 0.5 for the atlas and 1.5 for the sprite give 0.75.
                it->scale = atlasScale * own;
            } else if (key == "border") {
                if (!ReadBorder(value, at, it->border, error)) return false;
            } else {
                error = fmt::format("{}: unknown field \"{}\"", at, key);
                return false;
            }
        }
    }
    return true;
}

// Takes ownership of the surface and accepts null, so the result of a failed IMG_Load can be
// passed straight in. When a converted copy is returned, the loaded surface is freed on the way
// out. Code that reads the alpha as the fourth byte depends on this format.
SurfacePtr ToRgba(SDL_Surface* loaded) {
    if (loaded == nullptr) return nullptr;
    SurfacePtr owned(loaded);
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return owned;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
}

// Rounds to the nearest pixel but never down to zero: 33 at 0.5 is 16.5 and gives 17, while 1 at
// 0.25 rounds to 0 and is raised to 1.
int Scaled(int side, double scale) { return std::max(1, static_cast<int>(std::lround(side * scale))); }

SurfacePtr LoadPng(const SpriteSource& s, std::string& error) {
    SurfacePtr image = ToRgba(IMG_Load(s.file.c_str()));
    if (!image) {
        error = fmt::format("{}: cannot read picture: {}", s.file.string(), IMG_GetError());
        return nullptr;
    }
    // 1.0 is the value when no scale is set, so such a PNG skips the filter and keeps its exact
    // pixels.
    if (s.scale == 1.0) return image;
    SurfacePtr scaled(
        SDL_CreateRGBSurfaceWithFormat(0, Scaled(image->w, s.scale), Scaled(image->h, s.scale), 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled || SDL_SoftStretchLinear(image.get(), nullptr, scaled.get(), nullptr) != 0) {
        error = fmt::format("{}: cannot scale: {}", s.file.string(), SDL_GetError());
        return nullptr;
    }
    return scaled;
}

}  // namespace

bool ReadAtlasFolder(const fs::path& dir, const std::string& name, AtlasSource& out, std::string& error) {
    out = {};
    out.name = name;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = fmt::format("{}: not a folder", dir.string());
        return false;
    }
    // Keyed by stem, which sorts the sprites and also catches a.svg beside a.png, since both would
    // claim the name "a".
    std::map<std::string, fs::path> byName;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        const fs::path& p = e.path();
        std::string ext = p.extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        std::string stem = p.stem().string();
        auto [it, added] = byName.emplace(stem, p);
        if (!added) {
            error = fmt::format("{}: sprite \"{}\" comes from both {} and {}", dir.string(), stem, it->second.filename().string(),
                                p.filename().string());
            return false;
        }
    }
    if (ec) {
        error = fmt::format("{}: cannot list: {}", dir.string(), ec.message());
        return false;
    }
    if (byName.empty()) {
        error = fmt::format("{}: no .svg or .png sprites", dir.string());
        return false;
    }
    for (auto& [stem, path] : byName) out.sprites.push_back({stem, path, 1.0, {}});

    fs::path settings = dir / "atlas.json";
    if (fs::exists(settings, ec)) return ApplySettings(settings, out.sprites, error);
    return true;
}

bool LoadSprites(const AtlasSource& atlas, const fs::path& tempDir, int jobs, std::vector<SurfacePtr>& out, std::string& error) {
    // One null slot per sprite lets the separate SVG and PNG passes store each picture at its
    // sprite's index.
    out.clear();
    out.resize(atlas.sprites.size());

    std::vector<std::vector<std::string>> commands;
    // Leads from a position in commands back to the sprite: for a.png, b.svg, c.svg it holds 1 and
    // 2, so statuses[0] is read as the result for sprite 1.
    std::vector<size_t> svgIndex;
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        const SpriteSource& s = atlas.sprites[i];
        if (s.file.extension() != ".svg") continue;
        // Named by index so that the loop after RunAll can rebuild the same path.
        fs::path png = tempDir / fmt::format("{}.png", i);
        commands.push_back(
            {"rsvg-convert", "--format=png", fmt::format("--zoom={:.6f}", s.scale), "--output=" + png.string(), s.file.string()});
        svgIndex.push_back(i);
    }
    std::vector<ExitStatus> statuses = RunAll(commands, jobs);

    // Problems are collected instead of ending the run at the first, so several broken sprites can
    // be reported together.
    std::vector<std::string> failures;
    for (size_t k = 0; k < svgIndex.size(); ++k) {
        const SpriteSource& s = atlas.sprites[svgIndex[k]];
        if (!statuses[k].Ok()) {
            failures.push_back(fmt::format("{}: rsvg-convert failed ({})", s.file.string(), statuses[k].Describe()));
            continue;
        }
        fs::path png = tempDir / fmt::format("{}.png", svgIndex[k]);
        out[svgIndex[k]] = ToRgba(IMG_Load(png.c_str()));
        if (!out[svgIndex[k]])
            failures.push_back(fmt::format("{}: rasterised picture unreadable: {}", s.file.string(), IMG_GetError()));
    }
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        if (atlas.sprites[i].file.extension() != ".png") continue;
        std::string pngError;
        out[i] = LoadPng(atlas.sprites[i], pngError);
        if (!out[i]) failures.push_back(pngError);
    }
    // Borders are in output pixels, so they are compared with the picture after scaling: left 10
    // and right 10 need a width of at least 20.
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        const SpriteSource& s = atlas.sprites[i];
        if (!out[i]) continue;
        const auto& b = s.border;
        if (b[0] + b[2] > out[i]->w || b[1] + b[3] > out[i]->h)
            failures.push_back(fmt::format("{}: border [{}, {}, {}, {}] does not fit the {}x{} picture", s.file.string(), b[0],
                                           b[1], b[2], b[3], out[i]->w, out[i]->h));
    }

    if (failures.empty()) return true;
    // One message per line; PackAtlas splits the text at the newlines again.
    error = fmt::format("{}", fmt::join(failures, "\n"));
    return false;
}

}  // namespace wr::tools
