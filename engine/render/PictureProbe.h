#pragma once
// Reads what a PNG or JPEG file says about itself (format, size, whether it ends where it
// should) without decoding it, so bytes from outside can be refused before any pixel memory
// is taken for them.

#include "engine/core/Enum.h"

#include <string>
#include <string_view>

namespace wr {

WR_ENUM(PictureFormat, Unknown, Png, Jpeg)

struct PictureProbe {
    PictureFormat format = PictureFormat::Unknown;
    int width = 0;
    int height = 0;

    /// The largest side a picture from outside may have (pixels).
    static constexpr int kMaxSide = 4096;

    /// True for a PNG or JPEG whose header gives a size from 1 to kMaxSide on both sides and
    /// whose end marker is present; otherwise false with the reason.
    static bool Read(std::string_view bytes, PictureProbe& out, std::string& error);
};

}  // namespace wr
