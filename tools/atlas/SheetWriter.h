#pragma once
// Lays sprites out on one sheet and writes the sheet's PNG and its .atlas.json.
#include "atlas/MaxRectsPacker.h"
#include "atlas/SpriteSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wr::tools {

/// Edge pixels repeated around every sprite, so linear filtering at its border samples itself.
inline constexpr int kExtrude = 1;
/// Transparent pixels between the extruded edges of neighbouring sprites.
inline constexpr int kPadding = 2;
/// Largest sheet side that every renderer we ship on accepts.
inline constexpr int kMaxSheetSide = 4096;

struct Sheet {
    SurfacePtr image;
    std::vector<PackRect> rects;  ///< each sprite's own pixels, without the extruded ring
};

/// Packs the sprites and copies them in, first giving their invisible pixels the colour of the
/// visible ones next to them. Returns false when they do not fit one sheet.
bool BuildSheet(std::vector<SurfacePtr>& sprites, Sheet& out, std::string& error);

/// The .atlas.json text for a built sheet.
std::string AtlasJson(const AtlasSource& atlas, const Sheet& sheet);

/// Writes <outDir>/<name>.png, <outDir>/<name>.atlas.json and the game's fast-loading copy of the
/// sheet <outDir>/<name>.pix, each through a temporary file.
bool WriteAtlas(const AtlasSource& atlas, const Sheet& sheet, const std::filesystem::path& outDir, std::string& error);

}  // namespace wr::tools
