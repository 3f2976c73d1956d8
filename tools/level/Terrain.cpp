/*
 * Turns the list of terrain pieces into one chain of surface points, with the running distance
 * stored beside each point. The constructor does all the building: each piece starts where the
 * last one ended, and the walls are added at the end, to a separate copy of the chain. The queries
 * only read the finished arrays. Distance runs along the surface, so a slope covers more of it
 * than its length in x.
 */
#include "level/Terrain.h"

#include <algorithm>
#include <cmath>

namespace wr::tools {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Keeps m_distance parallel to m_surface, one entry per point. A point closer than 1e-6 to the
// last one is dropped, so distances strictly grow; a flat piece of length 0 adds nothing.
void Terrain::Add(Vec p) {
    if (!m_surface.empty()) {
        const Vec& q = m_surface.back();
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        if (d < 1e-6) return;
        m_distance.push_back(m_distance.back() + d);
    } else {
        m_distance.push_back(0);
    }
    m_surface.push_back(p);
}

Terrain::Terrain(const std::vector<TerrainPiece>& pieces) {
    Vec at{0, 0};
    Add(at);
    for (const TerrainPiece& p : pieces) {
        m_pieceStarts.push_back(m_distance.back());
        const Vec from = at;
        // Steps are even in x, not along the curve: length 100 gives ceil(100 / 32) = 4 steps of
        // 25. The loop starts at 1 because the piece's start is already in the chain.
        auto sample = [&](double length, auto height) {
            const int n = std::max(1, static_cast<int>(std::ceil(length / kStep)));
            for (int i = 1; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                Add({from.x + length * t, from.y + height(t)});
            }
            at = m_surface.back();
        };
        if (p.kind == "flat") {
            at = {from.x + p.length, from.y};
            Add(at);
        } else if (p.kind == "slope") {
            at = {from.x + p.length, from.y + p.rise};
            Add(at);
        } else if (p.kind == "hill") {
            // Height is 0 at both ends and the full rise at t = 0.5, where the cosine is -1.
            sample(p.length, [&](double t) { return p.rise * (1 - std::cos(2 * kPi * t)) / 2; });
        } else if (p.kind == "ramp") {
            sample(p.length, [&](double t) { return p.rise * (1 - std::cos(kPi * t)) / 2; });
        } else if (p.kind == "bumps") {
            sample(p.length, [&](double t) { return p.rise * (1 - std::cos(2 * kPi * t * p.count)) / 2; });
        } else if (p.kind == "points") {
            for (const Vec& q : p.points) Add({from.x + q.x, from.y + q.y});
            at = m_surface.back();
        } else if (p.kind == "ledge") {
            if (p.springboard) {
                // A kicker before the drop: the vehicle leaves the edge rising a little and flies
                // level, instead of tipping over the edge nose first.
                sample(kKickerLength, [&](double t) { return kKickerRise * (1 - std::cos(kPi * t)) / 2; });
            }
            // With a springboard the drop starts at the kicker's top: a rise of 200 puts the foot
            // 200 - 50 = 150 below the piece's start.
            const Vec top = at;
            at = {top.x, top.y - p.rise};
            // A drop keeps a hair of width, so the chain's x never goes back.
            at.x += 1;
            Add(at);
            if (p.springboard) m_springs.push_back(m_distance.back());
        }
    }
    m_length = m_distance.back();
    m_lowest = m_highest = m_surface.front().y;
    for (const Vec& q : m_surface) {
        m_lowest = std::min(m_lowest, q.y);
        m_highest = std::max(m_highest, q.y);
    }
    const Vec first = m_surface.front(), last = m_surface.back();
    // The walls stay out of m_surface, so they count neither in distances nor in the lowest and
    // highest point.
    m_points.push_back({first.x - 1, first.y + kWallHeight});
    m_points.insert(m_points.end(), m_surface.begin(), m_surface.end());
    m_points.push_back({last.x + 1, last.y + kWallHeight});
}

GroundPoint Terrain::At(double distance) const {
    const double d = std::clamp(distance, 0.0, m_length);
    auto it = std::upper_bound(m_distance.begin(), m_distance.end(), d);
    size_t i = it == m_distance.begin() ? 0 : static_cast<size_t>(it - m_distance.begin()) - 1;
    // The search picks the last point at or before d, so on a shared point the slope is that of
    // the segment ahead. At full length that is the final point, which starts no segment, hence
    // the step back.
    if (i + 1 >= m_surface.size()) i = m_surface.size() - 2;
    const Vec a = m_surface[i], b = m_surface[i + 1];
    const double span = m_distance[i + 1] - m_distance[i];
    const double t = span > 0 ? (d - m_distance[i]) / span : 0;
    GroundPoint g;
    g.at = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    g.slope = b.x > a.x ? (b.y - a.y) / (b.x - a.x) : 1e9;
    return g;
}

double Terrain::SteepestBetween(double from, double to) const {
    double steepest = 0;
    for (size_t i = 0; i + 1 < m_surface.size(); ++i) {
        // Segments that only touch the range count too: a range starting exactly at a ledge's foot
        // includes the drop.
        if (m_distance[i + 1] < from || m_distance[i] > to) continue;
        const Vec a = m_surface[i], b = m_surface[i + 1];
        steepest = std::max(steepest, b.x > a.x ? std::fabs((b.y - a.y) / (b.x - a.x)) : 1e9);
    }
    return steepest;
}

}  // namespace wr::tools
