// wr-level: turns one level source (docs/levels.md) into the scene the game loads.
//   wr-level SOURCE OUT_SCENE --atlases ATLAS_DIR [--check] [--map]
// --map prints where each terrain piece begins (distance along the terrain, x, y) for the author.
// Every problem is one line on stderr naming the file; the exit code is then 1 and nothing is written.
#include "common/Files.h"
#include "level/LevelScene.h"
#include "level/LevelSource.h"
#include "level/Terrain.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wr::tools;

namespace {

int Usage() {
    fmt::print(stderr, "usage: wr-level SOURCE OUT_SCENE --atlases ATLAS_DIR [--check] [--map]\n");
    return 2;
}

int Report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) fmt::print(stderr, "wr-level: {}\n", e);
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string atlases;
    bool checkOnly = false, map = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--atlases" && i + 1 < argc)
            atlases = argv[++i];
        else if (arg == "--check")
            checkOnly = true;
        else if (arg == "--map")
            map = true;
        else if (arg.starts_with("--"))
            return Usage();
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2 || atlases.empty()) return Usage();
    std::vector<std::string> errors;
    LevelSource level;
    if (!ReadLevel(positional[0], atlases, level, errors)) return Report(errors);
    const Terrain terrain(level.terrain);
    if (map) {
        for (size_t i = 0; i < terrain.PieceStarts().size(); ++i) {
            const GroundPoint g = terrain.At(terrain.PieceStarts()[i]);
            fmt::print("piece {:2} {:6} at {:7.0f}  x {:7.0f} y {:5.0f}\n", i, level.terrain[i].kind, terrain.PieceStarts()[i],
                       g.at.x, g.at.y);
        }
        fmt::print("length {:.0f}\n", terrain.Length());
    }
    if (!CheckLevel(level, terrain, errors)) return Report(errors);
    if (checkOnly) return 0;
    std::string error;
    if (!WriteFileAtomic(positional[1], LevelScene(level, terrain).dump(1) + "\n", error)) return Report({error});
    return 0;
}
