#pragma once
// One driving level's source (docs/levels.md): its art, its terrain as a list of pieces, and what
// stands along it, placed by distance along the terrain. Read and checked here; LevelScene writes
// the scene from it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wr::tools {

struct Vec {
    double x = 0, y = 0;
};

/// A piece of terrain, continuing from where the last one ended.
struct TerrainPiece {
    std::string kind;  ///< flat, slope, hill, ramp, bumps, ledge, points
    double length = 0;
    double rise = 0;           ///< up (negative: down); a ledge's drop is positive
    int count = 1;             ///< bumps
    bool springboard = false;  ///< a ledge with a springboard at its foot
    std::vector<Vec> points;   ///< points: straight lines through these, from the piece's start
};

struct PropSource {
    std::string kind;  ///< star, stars, crates, rocket, speedboard
    double at = 0;     ///< distance along the terrain
    double height = 0;
    int count = 1;           ///< stars in a row
    double spacing = 150;    ///< between stars of a row
    double arc = 0;          ///< a row's middle rises this much
    std::vector<int> stack;  ///< crates: crates per column, left to right
    bool small = false;      ///< crates: the small crate
};

struct DecoSource {
    std::string sprite;
    double width = 0;  ///< of the picture, read from its SVG
    double at = 0;
    bool hang = false;  ///< hangs from the top of the view instead of standing on the ground
    double sink = 10;   ///< how far it stands in the ground's top strip
    double scale = 1;
    bool flip = false;
    bool front = false;  ///< drawn in front of the ground strip
    double lift = 0;     ///< above the ground (sky decorations)
    std::string child;   ///< a second picture turning on this one (a windmill's sails)
    Vec childAt;         ///< its centre, picture units from the bottom middle, y up
    double childDegPerSec = 0;
};

struct LevelSource {
    std::filesystem::path file;
    std::string scene;
    std::string expType;
    std::string art;  ///< the level's atlas
    std::string sky, far, mid, ceiling, cloud, fill, top;
    std::string skyColor = "#8fd3f7";
    std::vector<TerrainPiece> terrain;
    double start = 0, finish = 0;
    std::vector<PropSource> props;
    std::vector<DecoSource> decorations;
};

/// Reads and checks a level source; every problem goes to errors, naming the file.
/// `atlasRoot` is assets/atlases: every sprite named must exist as <atlasRoot>/<atlas>/<sprite>.svg.
bool ReadLevel(const std::filesystem::path& file, const std::filesystem::path& atlasRoot, LevelSource& out,
               std::vector<std::string>& errors);

}  // namespace wr::tools
