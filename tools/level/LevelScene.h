#pragma once
// Writes a level's scene from its source: the level root in level units (1/240 world units each)
// with its scene manager, camera, background layers, terrain and its picture, decorations, the
// start, the props and the finish; the UI root with the way back; the gesture input.
#include "level/LevelSource.h"
#include "level/Terrain.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace wr::tools {

struct LevelLayout {
    static constexpr double kWorldPerUnit = 1.0 / 240.0;
    /// The camera sees 768 level units from bottom to top.
    static constexpr double kViewHeight = 768;
    /// The camera sits this far above the vehicle, so the ground runs low across the view.
    static constexpr double kCameraAbove = 216;
    /// Room the level keeps before the start and after the finish.
    static constexpr double kLeadIn = 700, kRunOut = 1500;
    static constexpr int kUiLayer = 5, kVehicleLayer = 8;
};

/// Checks what needs the terrain (places on flat ground, counts, order); adds problems to errors.
bool CheckLevel(const LevelSource& level, const Terrain& terrain, std::vector<std::string>& errors);

/// The scene file's contents.
nlohmann::ordered_json LevelScene(const LevelSource& level, const Terrain& terrain);

}  // namespace wr::tools
