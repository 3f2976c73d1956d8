#pragma once
// Every picture of one vehicle, made from one rasterisation of its art: each part group is drawn
// into a cell of one sheet by a single rsvg-convert run, cut out by its pixels, and everything
// else (outlines from silhouettes, the body outline, the assembled vehicle, the thumbnail) is
// computed from those cut-outs.
#include "atlas/SpriteSource.h"
#include "vehicle/VehicleSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wr::tools {

/// A picture and where its top-left pixel sits in the art (SVG units, y down).
struct Placed {
    SurfacePtr image;
    int x = 0, y = 0;
    int w() const { return image ? image->w : 0; }
    int h() const { return image ? image->h : 0; }
    double cx() const { return x + w() * 0.5; }
    double cy() const { return y + h() * 0.5; }
};

struct VehiclePictures {
    std::vector<Placed> parts;    ///< by part id
    std::vector<Placed> shadows;  ///< by part id: the outline made from the part's silhouette
    std::vector<Placed> extras;   ///< by drive.extras index
    Placed body;                  ///< the body outline: every part's silhouette together
    Placed assembled;             ///< every part in its fitted depth order
    Placed driveBody;             ///< the assembled vehicle without its driven wheels and animated groups
    SurfacePtr thumbnail;         ///< the assembled vehicle fitted into kThumbWidth x kThumbHeight, on its bottom edge
};

/// The thumbnail's size, in pixels: the window of the selection button's card.
inline constexpr int kThumbWidth = 180;
inline constexpr int kThumbHeight = 110;

/// Rasterises the vehicle's art once and makes every picture. Problems that only the pixels show
/// (an empty part, a part too small to grab, a wheel that is not a square or looks the same after
/// a quarter turn, covers of a set that differ) are added to errors, naming the vehicle and part.
bool MakePictures(const VehicleSource& v, const std::filesystem::path& tempDir, VehiclePictures& out,
                  std::vector<std::string>& errors);

/// How much a square picture differs from itself turned a quarter: 0 when identical, 1 at most.
double QuarterTurnDifference(const SDL_Surface* square);

}  // namespace wr::tools
