/*
 * Writes and reads pictures as separately compressed bands of rows. Pack compresses the bands and
 * puts a table of their sizes in front of them. ReadHeader checks that table against the bytes
 * present and turns the sizes into offsets, which UnpackBand then uses without checking them
 * again. A Header must therefore come from a successful ReadHeader on the same bytes that are
 * passed to UnpackBand. No state is kept between calls.
 */
#include "engine/render/PackedPicture.h"

#include <zstd.h>

#include <cstring>

namespace wr::packed {
namespace {

constexpr uint32_t kVersion = 1;
// The four magic bytes and five 32-bit numbers: 4 + 5 * 4 = 24. The table of band sizes starts
// here.
constexpr size_t kFixedHeader = 24;

// Copies the bytes because the view may start at any address, where a direct 32-bit load could be
// misaligned. The caller must have checked that at + 4 lies within b.
uint32_t ReadU32(std::string_view b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void WriteU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

bool ReadHeader(std::string_view b, Header& h, std::string& error) {
    if (b.size() < kFixedHeader || b.substr(0, 4) != "WRPX") {
        error = "not a packed picture";
        return false;
    }
    if (ReadU32(b, 4) != kVersion) {
        error = "packed picture of an unknown version";
        return false;
    }
    const uint32_t w = ReadU32(b, 8), hgt = ReadU32(b, 12), rows = ReadU32(b, 16), count = ReadU32(b, 20);
    // The band count must match the one that follows from the height, rounded up: 1000 rows in
    // bands of 64 give (1000 + 63) / 64 = 16. This also bounds the table before memory is taken
    // for it.
    if (w == 0 || hgt == 0 || w > 16384 || hgt > 16384 || rows == 0 || count != (hgt + rows - 1) / rows) {
        error = "packed picture with a bad size";
        return false;
    }
    size_t at = kFixedHeader + 4ull * count;
    if (b.size() < at) {
        error = "packed picture cut short";
        return false;
    }
    h.width = static_cast<int>(w);
    h.height = static_cast<int>(hgt);
    h.bandRows = static_cast<int>(rows);
    h.bands.assign(count, {});
    for (uint32_t i = 0; i < count; ++i) {
        const size_t size = ReadU32(b, kFixedHeader + 4ull * i);
        // Compares with what is left instead of adding size to at. Since at does not pass
        // b.size(), the subtraction cannot wrap.
        if (size > b.size() - at) {
            error = "packed picture cut short";
            return false;
        }
        h.bands[i] = {at, size};
        at += size;
    }
    return true;
}

bool UnpackBand(std::string_view b, const Header& h, int band, void* dst, int pitch) {
    if (band < 0 || band >= static_cast<int>(h.bands.size())) return false;
    // The last band may be shorter: with 1000 rows in bands of 64, band 15 starts at row 960 and
    // has 40.
    const int rows = std::min(h.bandRows, h.height - band * h.bandRows);
    const size_t rowBytes = static_cast<size_t>(h.width) * 4;
    const size_t want = rowBytes * static_cast<size_t>(rows);
    const Header::Band& at = h.bands[static_cast<size_t>(band)];
    // Rows without padding can be unpacked straight into dst. Otherwise the band goes through a
    // temporary buffer and is copied row by row, so the padding bytes in dst stay untouched.
    if (static_cast<size_t>(pitch) == rowBytes) {
        const size_t got = ZSTD_decompress(dst, want, b.data() + at.offset, at.size);
        return !ZSTD_isError(got) && got == want;
    }
    std::string tmp(want, '\0');
    const size_t got = ZSTD_decompress(tmp.data(), want, b.data() + at.offset, at.size);
    if (ZSTD_isError(got) || got != want) return false;
    for (int y = 0; y < rows; ++y)
        std::memcpy(static_cast<char*>(dst) + static_cast<ptrdiff_t>(y) * pitch, tmp.data() + y * rowBytes, rowBytes);
    return true;
}

// Returns an empty string when zstd reports an error. bandRows must be positive, as the band count
// is divided by it. Rows are gathered without their pitch padding, so the result does not depend
// on the pitch.
std::string Pack(const uint32_t* argb, int width, int height, int pitch, int bandRows, int level) {
    const uint32_t count = static_cast<uint32_t>((height + bandRows - 1) / bandRows);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::string> bands;
    std::string rows;
    for (uint32_t i = 0; i < count; ++i) {
        const int y0 = static_cast<int>(i) * bandRows, n = std::min(bandRows, height - y0);
        rows.clear();
        for (int y = y0; y < y0 + n; ++y)
            rows.append(reinterpret_cast<const char*>(argb) + static_cast<ptrdiff_t>(y) * pitch, rowBytes);
        // The bound is the largest size zstd can need for this input, so the output fits; the
        // string is then cut to the real size.
        std::string z(ZSTD_compressBound(rows.size()), '\0');
        const size_t size = ZSTD_compress(z.data(), z.size(), rows.data(), rows.size(), level);
        if (ZSTD_isError(size)) return {};
        z.resize(size);
        bands.push_back(std::move(z));
    }
    std::string out = "WRPX";
    WriteU32(out, kVersion);
    WriteU32(out, static_cast<uint32_t>(width));
    WriteU32(out, static_cast<uint32_t>(height));
    WriteU32(out, static_cast<uint32_t>(bandRows));
    WriteU32(out, count);
    for (const std::string& b : bands) WriteU32(out, static_cast<uint32_t>(b.size()));
    for (const std::string& b : bands) out += b;
    return out;
}

}  // namespace wr::packed
