#pragma once
// Pictures stored to load fast: the pixels in the texture's own format (ARGB8888, straight
// alpha), compressed with zstd in bands of rows. Measured on the 2048 x 1024 title sheet: 2 ms to
// unpack against 45 ms to decode its PNG and 9 ms to convert that to ARGB, and smaller than the
// PNG. Each band unpacks on its own, so a load can take a picture a few bands per frame.
//
// Layout (little-endian): "WRPX", u32 version 1, u32 width, u32 height, u32 rows per band,
// u32 band count, u32 packed size of each band, then the bands.
//
// This file needs only the standard library and zstd: the atlas tool compiles it too.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wr::packed {

inline constexpr const char* kExtension = ".pix";

struct Header {
    int width = 0;
    int height = 0;
    int bandRows = 0;
    struct Band {
        size_t offset = 0;
        size_t size = 0;
    };
    std::vector<Band> bands;
};

/// Reads the header; false with the reason when the bytes are not a packed picture.
bool ReadHeader(std::string_view bytes, Header& out, std::string& error);
/// Unpacks one band into rows of ARGB8888 starting at dst (rows `pitch` bytes apart).
bool UnpackBand(std::string_view bytes, const Header& h, int band, void* dst, int pitch);
/// Packs ARGB8888 rows (`pitch` bytes apart).
std::string Pack(const uint32_t* argb, int width, int height, int pitch, int bandRows = 64, int level = 9);

}  // namespace wr::packed
