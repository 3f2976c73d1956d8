#pragma once
// The sources of one atlas: its sprite files, the settings in its atlas.json, and the pictures
// they turn into (SVGs rasterised by rsvg-convert, PNGs read as they are).
#include <SDL.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wr::tools {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct SpriteSource {
    std::string name;             ///< the file stem
    std::filesystem::path file;   ///< the .svg or .png
    double scale = 1.0;           ///< atlas scale times the sprite's own
    std::array<int, 4> border{};  ///< 9-slice border in output pixels: left, bottom, right, top
};

struct AtlasSource {
    std::string name;
    std::vector<SpriteSource> sprites;  ///< sorted by name, so runs are reproducible
};

/// Lists the sprites of `dir` and applies its optional atlas.json.
/// Returns false with a message naming the file and the field on bad data.
bool ReadAtlasFolder(const std::filesystem::path& dir, const std::string& name, AtlasSource& out, std::string& error);

/// Turns every sprite into an RGBA32 surface, SVGs rasterised at `jobs` at a time through
/// temporary PNGs in `tempDir`. Checks each border against its picture's size.
bool LoadSprites(const AtlasSource& atlas, const std::filesystem::path& tempDir, int jobs, std::vector<SurfacePtr>& out,
                 std::string& error);

}  // namespace wr::tools
