/*
 * Finds the size of a PNG or JPEG from its header bytes and checks that the end marker is there.
 * PictureProbe::Read picks the format by the leading bytes, hands over to ReadPng or ReadJpeg, and
 * applies the size limits to what they found. The helpers for big-endian numbers do no bounds
 * checks, so each reader compares with the length of the data before it calls them. Pixel data is
 * not decoded, so damage between header and end can go unnoticed.
 */
#include "engine/render/PictureProbe.h"

#include <algorithm>
#include <cstdint>

namespace wr {

namespace {

uint32_t Be32(std::string_view b, size_t at) {
    // The step through uint8_t matters where char is signed: a byte of 0xff would otherwise widen
    // to 0xffffffff and overwrite the other bytes.
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

uint32_t Be16(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1]));
}

bool ReadPng(std::string_view b, PictureProbe& out, std::string& error) {
    // Signature, then the IHDR chunk: length, type, width, height.
    if (b.size() < 8 + 8 + 13 + 4 || b.substr(12, 4) != "IHDR") {
        error = "the PNG header is cut short";
        return false;
    }
    // Capped so that the conversion to int cannot turn negative. The cap is far above kMaxSide, so
    // Read still refuses such a size.
    out.width = static_cast<int>(std::min<uint32_t>(Be32(b, 16), 1u << 30));
    out.height = static_cast<int>(std::min<uint32_t>(Be32(b, 20), 1u << 30));
    // The last chunk is IEND with its fixed checksum.
    static constexpr std::string_view kEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    if (b.size() < kEnd.size() || b.substr(b.size() - kEnd.size()) != kEnd) {
        error = "the PNG does not end with its end chunk (cut short?)";
        return false;
    }
    return true;
}

// The three markers left out lie in the same range but do not start a frame: 0xc4 holds Huffman
// tables, 0xc8 is reserved and 0xcc sets arithmetic coding.
bool IsFrameMarker(uint8_t m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }

// Walks the segments after the two-byte start marker until a frame header gives the size. Each
// pass moves forward and is checked against the end, so the loop ends on any input.
bool ReadJpeg(std::string_view b, PictureProbe& out, std::string& error) {
    size_t at = 2;
    while (true) {
        while (at < b.size() && static_cast<uint8_t>(b[at]) == 0xff) ++at;  // fill bytes
        // Needs the marker byte and the two length bytes after it.
        if (at + 3 > b.size()) {
            error = "the JPEG has no frame header";
            return false;
        }
        const uint8_t marker = static_cast<uint8_t>(b[at]);
        ++at;
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) continue;  // no length
        // At the end of the image or the start of the scan data, no frame header has come before,
        // so there is no size to report.
        if (marker == 0xd9 || marker == 0xda) {
            error = "the JPEG has no frame header";
            return false;
        }
        const uint32_t len = Be16(b, at);
        // The length counts its own two bytes, so less than 2 is invalid.
        if (len < 2 || at + len > b.size()) {
            error = "a JPEG segment runs past the end";
            return false;
        }
        if (IsFrameMarker(marker)) {
            // Length (2), sample precision (1), height (2) and width (2) make 7. That puts the
            // height at offset 3 and the width at 5.
            if (len < 7) {
                error = "the JPEG frame header is too short";
                return false;
            }
            out.height = static_cast<int>(Be16(b, at + 3));
            out.width = static_cast<int>(Be16(b, at + 5));
            break;
        }
        at += len;
    }
    // The end-of-image marker, allowing a little padding after it.
    const size_t tail = b.size() > 64 ? b.size() - 64 : 0;
    const size_t eoi = b.rfind(std::string_view("\xff\xd9", 2));
    // The last end marker must start within the final 64 bytes: in a file of 1000 bytes, at 936 or
    // later.
    if (eoi == std::string_view::npos || eoi < tail) {
        error = "the JPEG does not end with its end marker (cut short?)";
        return false;
    }
    return true;
}

}  // namespace

bool PictureProbe::Read(std::string_view bytes, PictureProbe& out, std::string& error) {
    // Clears results of an earlier call. After a failure, out may still hold the format and the
    // size found so far.
    out = {};
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, 8) == kPng) {
        out.format = PictureFormat::Png;
        if (!ReadPng(bytes, out, error)) return false;
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xff\xd8\xff") {
        out.format = PictureFormat::Jpeg;
        if (!ReadJpeg(bytes, out, error)) return false;
    } else {
        error = "neither a PNG nor a JPEG";
        return false;
    }
    // Also catches a side of 0, which the two readers let through.
    if (out.width < 1 || out.height < 1 || out.width > kMaxSide || out.height > kMaxSide) {
        error = "a picture of " + std::to_string(out.width) + " x " + std::to_string(out.height) + " pixels is outside 1 to " +
                std::to_string(kMaxSide);
        return false;
    }
    return true;
}

}  // namespace wr
