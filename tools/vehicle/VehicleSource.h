#pragma once
// One vehicle's source folder (docs/vehicles.md): the description in vehicle.json and the
// structure of its SVG art, read and checked against each other. Checks that need pixels (empty
// parts, sizes, wheel shapes) come later, once the art is rasterised.
#include "vehicle/SvgScan.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wr::tools {

struct Point {
    double x = 0, y = 0;
};

struct PartFlags {
    bool IsWheel = false;
    bool SimilarCover = false;
    bool WheelRotation = false;
    bool operator==(const PartFlags&) const = default;
};

struct PartSource {
    int id = 0;
    std::string group;
    int step = 0;
    int depth = 0;  ///< Car.paths[id]
    PartFlags flags;
};

struct Suspension {
    double frequencyHz = 4.0;
    double dampingRatio = 0.7;
};

struct DriveWheel {
    std::string group;
    std::optional<Suspension> suspension;  ///< overrides the vehicle's
};

struct DriveAnimation {
    std::string group;
    std::string kind;  ///< spin, swing, flash
    Point pivot;
    double degPerSec = 0, fromDeg = 0, toDeg = 0, seconds = 0;
    double phase = 0;  ///< flash: seconds into its cycle at the start (two lights taking turns)
};

struct DriveExtra {
    std::string group;
    int depth = 0;
};

/// The driven form, read and checked here; the driving work turns it into physics.
struct DriveSource {
    std::vector<std::vector<Point>> body;
    Point centerOfMass, smoke, flame;
    std::vector<DriveWheel> wheels;
    std::vector<DriveAnimation> animations;
    std::vector<DriveExtra> extras;
    std::optional<double> mass, friction;
    std::optional<Suspension> suspension;
};

struct VehicleSource {
    std::string name;
    int index = 0;
    std::filesystem::path folder;
    std::filesystem::path svgFile;
    std::string svgText;
    SvgDocument svg;
    double width = 0, height = 0;  ///< the art's viewBox
    std::vector<int> arrayNumber;
    std::vector<PartSource> parts;
    Point birthPos;
    std::vector<Point> flashStars;
    DriveSource drive;

    /// The top-level group of that id, or null.
    const SvgElement* Group(const std::string& id) const;
    /// Every top-level group id the vehicle draws on its driven form only.
    bool IsExtra(const std::string& group) const;
};

/// Limits of the format; the doc names the same numbers.
struct VehicleLimits {
    static constexpr int kMinParts = 6, kMaxParts = 14;
    static constexpr int kMinSteps = 2, kMaxSteps = 4;
    static constexpr int kMinDepth = 11, kMaxDepth = 59;
    static constexpr double kMaxWidth = 720, kMinWidth = 420, kMaxHeight = 420;
    static constexpr double kMinPartSide = 40;
    /// The drop at the end of the assembly: the vehicle hangs this high above the floor.
    static constexpr double kHangHeight = 70;
    static constexpr int kMaxPolygonPoints = 8;
};

/// Reads <folder>/vehicle.json and the SVG it names. `carNames` is the CarNames list of the App
/// asset. Every problem found is added to `errors` (each naming the vehicle, and the part when
/// there is one); returns false when there is any.
bool ReadVehicle(const std::filesystem::path& folder, const std::vector<std::string>& carNames, VehicleSource& out,
                 std::vector<std::string>& errors);

/// CarNames of the App asset (Resources/App.prefab.json).
bool ReadCarNames(const std::filesystem::path& appPrefab, std::vector<std::string>& out, std::string& error);

}  // namespace wr::tools
