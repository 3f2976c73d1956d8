#pragma once
// Writes what the game loads for one vehicle, as resource files under an output folder:
//   Atlases/<name>.png, .atlas.json        parts, their outlines, the body outline
//   Vehicles/<name>.prefab.json            the workshop asset (bundle <name>)
//   Atlases/run_<name>.png, .atlas.json    the driven form's pictures
//   Vehicles/run_<name>.prefab.json        the driven asset (bundle run_<name>)
//   Thumbs/<name>.png                      the selection button's picture
#include "vehicle/VehiclePictures.h"
#include "vehicle/VehicleSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wr::tools {

/// Where the workshop scene puts things, in its design units (y up, origin at the centre of a
/// 1024 x 768 screen). The scene "assemble" is laid out to the same numbers.
struct WorkshopLayout {
    static constexpr double kFloorY = -226;     ///< the vehicle lands with its wheels on this line
    static constexpr double kBeltY = -203;      ///< the conveyor's origin: parts rest at kBeltY - 50
    static constexpr double kSpawnerX = 400;    ///< the spawner's design x (widened on wide screens)
    static constexpr double kPillarTopY = -26;  ///< the pillars' pads, hidden behind the hanging body
    static constexpr int kPillarWidth = 70, kPillarHeight = 300;
    static constexpr double kPillarBaseY = -226;  ///< the slot a pillar sinks into, in front of it
    static constexpr int kPillarBaseWidth = 150, kPillarBaseHeight = 64;
    static constexpr double kGroundInset = 8;  ///< the art's ground line is this far above its bottom
};

/// Sprite names inside the vehicle's atlas.
std::string PartSprite(const PartSource& p);
std::string OutlineSprite(const PartSource& p);
inline constexpr const char* kBodySprite = "body_outline";
/// The shared atlas of the workshop's effects (welding frames, flash star, pillar).
inline constexpr const char* kEffectsAtlas = "workshop";

/// Writes every output. Returns false with messages naming the vehicle when a file cannot be
/// written or the result fails its own check (PartName must cover every id).
bool WriteVehicleAssets(const VehicleSource& v, VehiclePictures& pictures, const std::filesystem::path& outDir,
                        std::vector<std::string>& errors);

}  // namespace wr::tools
