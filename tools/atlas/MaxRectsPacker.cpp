#include "atlas/MaxRectsPacker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>

namespace wr::tools {

namespace {

bool Intersects(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const PackRect& outer, const PackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

MaxRectsPacker::MaxRectsPacker(int width, int height) { m_free.push_back({0, 0, width, height}); }

bool MaxRectsPacker::Insert(int w, int h, PackRect& out) {
    int bestShort = INT_MAX;
    int bestLong = INT_MAX;
    const PackRect* best = nullptr;
    for (const PackRect& f : m_free) {
        if (f.w < w || f.h < h) continue;
        int leftW = f.w - w;
        int leftH = f.h - h;
        int shortSide = std::min(leftW, leftH);
        int longSide = std::max(leftW, leftH);
        if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
            bestShort = shortSide;
            bestLong = longSide;
            best = &f;
        }
    }
    if (best == nullptr) return false;
    out = {best->x, best->y, w, h};
    Split(out);
    Prune();
    return true;
}

void MaxRectsPacker::Split(const PackRect& used) {
    std::vector<PackRect> next;
    next.reserve(m_free.size() + 4);
    for (const PackRect& f : m_free) {
        if (!Intersects(f, used)) {
            next.push_back(f);
            continue;
        }
        // Up to four maximal pieces of f remain: left, right, above and below the used box.
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - (used.x + used.w), f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - (used.y + used.h)});
    }
    m_free = std::move(next);
}

void MaxRectsPacker::Prune() {
    std::vector<bool> drop(m_free.size(), false);
    for (size_t i = 0; i < m_free.size(); ++i) {
        if (drop[i]) continue;
        for (size_t j = 0; j < m_free.size(); ++j) {
            if (i == j || drop[j]) continue;
            if (Contains(m_free[j], m_free[i])) {
                drop[i] = true;
                break;
            }
        }
    }
    std::vector<PackRect> kept;
    kept.reserve(m_free.size());
    for (size_t i = 0; i < m_free.size(); ++i)
        if (!drop[i]) kept.push_back(m_free[i]);
    m_free = std::move(kept);
}

bool PackSheet(const std::vector<PackSize>& boxes, int gap, int maxSide, SheetLayout& out) {
    if (boxes.empty()) {
        out = {1, 1, {}};
        return true;
    }
    // Each box carries its gap on the right and bottom; the bin is widened by one gap so the
    // last column and row do not pay for a gap along the sheet edge.
    long long area = 0;
    int widest = 0;
    int tallest = 0;
    for (const PackSize& b : boxes) {
        area += static_cast<long long>(b.w + gap) * (b.h + gap);
        widest = std::max(widest, b.w);
        tallest = std::max(tallest, b.h);
    }
    if (widest > maxSide || tallest > maxSide) return false;

    // Tall boxes first, the usual order that keeps the free list short and the sheet dense; where
    // that does not fit a sheet, wide boxes first and big boxes first are tried too.
    auto orderBy = [&](auto key) {
        std::vector<size_t> order(boxes.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return key(boxes[a]) > key(boxes[b]); });
        return order;
    };
    const std::vector<size_t> orders[] = {
        orderBy([](const PackSize& b) { return static_cast<long long>(b.h) << 32 | static_cast<unsigned>(b.w); }),
        orderBy([](const PackSize& b) { return static_cast<long long>(b.w) << 32 | static_cast<unsigned>(b.h); }),
        orderBy([](const PackSize& b) { return static_cast<long long>(b.w) * b.h; }),
    };

    // Candidate sheets from small to large area; at equal area the squarer one, then the wider.
    struct Candidate {
        int w;
        int h;
    };
    std::vector<Candidate> candidates;
    // Heights go in steps of 64 rows past 64 (a packed picture's band), so a sheet does not
    // double for the last few rows it needs: the driver holds every row of it.
    std::vector<int> heights;
    for (int h = 1; h < 64 && h <= maxSide; h *= 2) heights.push_back(h);
    for (int h = 64; h <= maxSide; h += 64) heights.push_back(h);
    for (int w = 1; w <= maxSide; w *= 2)
        for (int h : heights)
            if (w >= widest && h >= tallest && static_cast<long long>(w + gap) * (h + gap) >= area) candidates.push_back({w, h});
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        long long areaA = static_cast<long long>(a.w) * a.h;
        long long areaB = static_cast<long long>(b.w) * b.h;
        if (areaA != areaB) return areaA < areaB;
        int skewA = std::abs(a.w - a.h);
        int skewB = std::abs(b.w - b.h);
        if (skewA != skewB) return skewA < skewB;
        return a.w > b.w;
    });

    for (const Candidate& c : candidates)
        for (const std::vector<size_t>& order : orders) {
            MaxRectsPacker packer(c.w + gap, c.h + gap);
            std::vector<PackRect> rects(boxes.size());
            bool fits = true;
            for (size_t i : order) {
                PackRect r;
                if (!packer.Insert(boxes[i].w + gap, boxes[i].h + gap, r)) {
                    fits = false;
                    break;
                }
                rects[i] = {r.x, r.y, boxes[i].w, boxes[i].h};
            }
            if (fits) {
                out = {c.w, c.h, std::move(rects)};
                return true;
            }
        }
    return false;
}

}  // namespace wr::tools
