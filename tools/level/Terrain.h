#pragma once
// The terrain of a level as one chain of points (level units, y up), from its pieces: curves
// are sampled finely enough to look round, and a wall closes each end so nothing drives off.
// Places along it are found by distance from its first point.
#include "level/LevelSource.h"

#include <vector>

namespace wr::tools {

struct GroundPoint {
    Vec at;            ///< on the surface
    double slope = 0;  ///< rise over run there
};

class Terrain {
public:
    /// Height of the walls at both ends, above the highest point next to them.
    static constexpr double kWallHeight = 1400;
    /// Curves are sampled at most this far apart.
    static constexpr double kStep = 32;
    /// The kicker ramp before a springboard ledge.
    static constexpr double kKickerLength = 260, kKickerRise = 50;

    explicit Terrain(const std::vector<TerrainPiece>& pieces);

    /// Every point, walls included.
    const std::vector<Vec>& Points() const { return m_points; }
    /// Length of the surface from its first point to its last (walls not included).
    double Length() const { return m_length; }
    /// The surface point at a distance along it (clamped to the ends).
    GroundPoint At(double distance) const;
    /// The steepest slope (rise over run, absolute) between two distances.
    double SteepestBetween(double from, double to) const;
    double Lowest() const { return m_lowest; }
    double Highest() const { return m_highest; }
    /// Where each piece begins, as a distance along the surface (for the level author's map).
    const std::vector<double>& PieceStarts() const { return m_pieceStarts; }
    /// The feet of the springboard ledges, as distances along the surface.
    const std::vector<double>& SpringboardFeet() const { return m_springs; }

private:
    void Add(Vec p);
    std::vector<Vec> m_points;   // walls included
    std::vector<Vec> m_surface;  // without walls
    std::vector<double> m_distance;
    std::vector<double> m_springs;
    std::vector<double> m_pieceStarts;
    double m_length = 0, m_lowest = 0, m_highest = 0;
};

}  // namespace wr::tools
