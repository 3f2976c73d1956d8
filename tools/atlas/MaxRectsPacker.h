#pragma once
// Rectangle packing for sprite sheets: the maximal-rectangles method with best-short-side fit,
// no rotation (a rotated sprite would need special drawing code).
#include <vector>

namespace wr::tools {

struct PackSize {
    int w = 0;
    int h = 0;
};

struct PackRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// One bin. Keeps the list of maximal free rectangles; every placement splits the ones it
/// overlaps and drops those contained in another.
class MaxRectsPacker {
public:
    MaxRectsPacker(int width, int height);

    /// Places a w x h box. Returns false, changing nothing, when no free rectangle holds it.
    bool Insert(int w, int h, PackRect& out);

private:
    void Split(const PackRect& used);
    void Prune();

    std::vector<PackRect> m_free;
};

/// A packed sheet: its size and one rect per box, in the order the boxes were given.
struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<PackRect> rects;
};

/// Packs boxes into the smallest sheet (a power-of-two width; a height that is a power of two up
/// to 64, then a multiple of 64; each side at most maxSide) that holds them,
/// with `gap` empty pixels between any two boxes (none needed along the sheet's own edges).
/// Returns false when they do not fit in maxSide x maxSide.
bool PackSheet(const std::vector<PackSize>& boxes, int gap, int maxSide, SheetLayout& out);

}  // namespace wr::tools
