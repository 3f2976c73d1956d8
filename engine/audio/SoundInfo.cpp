/*
 * Works out the format, channels, rate and length of a sound from its container alone, without
 * decoding any samples. ReadSoundInfo looks at the first four bytes and passes the data to the
 * WAVE or the Ogg reader. The WAVE reader walks the chunks from the front and counts the frames in
 * the data chunk. The Ogg reader takes the rate from the first page and the final position from
 * the last page of the same stream. Both return false with a reason in error, and out may then be
 * partly filled.
 */
#include "engine/audio/SoundInfo.h"

#include <cstring>

namespace wr {
namespace {

// Little-endian, put together byte by byte, so alignment and the host's byte order do not matter.
// The cast to uint8_t stops bytes above 127 from being sign-extended. There is no bounds check:
// callers make sure the bytes exist.
uint32_t U16(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(std::string_view b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
uint64_t U64(std::string_view b, size_t at) {
    return static_cast<uint64_t>(U32(b, at)) | static_cast<uint64_t>(U32(b, at + 4)) << 32;
}

bool ReadWav(std::string_view b, SoundInfo& out, std::string& error) {
    if (b.size() < 12 || b.substr(8, 4) != "WAVE") {
        error = "not a WAVE file";
        return false;
    }
    uint32_t blockAlign = 0;
    bool haveFormat = false;
    size_t at = 12;
    // A chunk needs its 8-byte header to be read; trailing bytes too few for one end the walk.
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint64_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            // Sixteen bytes cover the fields read below, and both the stated size and the real
            // data must reach that far.
            if (size < 16 || body + 16 > b.size()) {
                error = "WAVE format chunk is too short";
                return false;
            }
            out.channels = static_cast<int>(U16(b, body + 2));
            out.sampleRate = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            haveFormat = true;
        } else if (id == "data") {
            // The frame size is needed to count frames, so the format chunk has to come first.
            if (!haveFormat) {
                error = "WAVE data comes before its format";
                return false;
            }
            if (out.channels <= 0 || out.sampleRate <= 0 || blockAlign == 0) {
                error = "WAVE format has no channels, rate or frame size";
                return false;
            }
            // A cut file (or a streamed one with a dummy size) holds only what is there.
            const uint64_t available = b.size() - body;
            const uint64_t bytes = size < available ? size : available;
            out.format = "wav";
            // 176400 bytes at 4 bytes per frame are 44100 frames, which is 1 s at 44100 Hz. An
            // incomplete last frame is dropped.
            out.frames = static_cast<int64_t>(bytes / blockAlign);
            out.lengthSec = static_cast<double>(out.frames) / out.sampleRate;
            return true;
        }
        // A 5-byte chunk takes 6 bytes. The stated size may point past the end, and then the loop
        // stops.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    error = haveFormat ? "WAVE file has no data" : "WAVE file has no format";
    return false;
}

// One Ogg page header at `at`: its granule position, serial and total length. False when the
// bytes there are not a whole page.
bool OggPage(std::string_view b, size_t at, int64_t& granule, uint32_t& serial, size_t& length, size_t& dataAt) {
    if (at + 27 > b.size() || b.substr(at, 4) != "OggS" || b[at + 4] != 0) return false;
    // A page has 27 fixed bytes, then a table of segment sizes whose count is in byte 26, then the
    // data. With two segments of 255 and 45 the data starts at 29 and the page is 329 bytes long.
    const size_t segments = static_cast<uint8_t>(b[at + 26]);
    if (at + 27 + segments > b.size()) return false;
    size_t data = 0;
    for (size_t i = 0; i < segments; ++i) data += static_cast<uint8_t>(b[at + 27 + i]);
    dataAt = at + 27 + segments;
    length = 27 + segments + data;
    if (at + length > b.size()) return false;
    granule = static_cast<int64_t>(U64(b, at + 6));
    serial = U32(b, at + 14);
    return true;
}

bool ReadOgg(std::string_view b, SoundInfo& out, std::string& error) {
    int64_t granule = 0;
    uint32_t serial = 0;
    size_t length = 0, dataAt = 0;
    if (!OggPage(b, 0, granule, serial, length, dataAt)) {
        error = "Ogg file with a broken first page";
        return false;
    }
    // The page starts at 0, so dataAt is also the length of its header, and what remains is the
    // first packet's data.
    const std::string_view first = b.substr(dataAt, length - (dataAt - 0));
    int64_t preSkip = 0;
    int granuleRate = 0;
    if (first.size() >= 16 && first[0] == 1 && first.substr(1, 6) == "vorbis") {
        out.format = "ogg-vorbis";
        out.channels = static_cast<uint8_t>(first[11]);
        out.sampleRate = static_cast<int>(U32(first, 12));
        granuleRate = out.sampleRate;
    } else if (first.size() >= 19 && first.substr(0, 8) == "OpusHead") {
        out.format = "ogg-opus";
        out.channels = static_cast<uint8_t>(first[9]);
        // Samples the decoder discards at the start; they count in the positions but are not
        // heard, so they are taken off the length below.
        preSkip = U16(first, 10);
        out.sampleRate = 48000;  // Opus positions always count at 48 kHz
        granuleRate = 48000;
    } else {
        error = "Ogg file that holds neither Vorbis nor Opus";
        return false;
    }
    if (out.channels <= 0 || granuleRate <= 0) {
        error = "Ogg header with no channels or rate";
        return false;
    }
    // The last whole page of the stream carries the position of its last sample.
    int64_t last = -1;
    // Searches backwards from the last place where a page header could fit, which avoids walking
    // the whole file. The index is unsigned, so the loop must break at 0 before it is decremented.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (b[at] == 'O') {
            int64_t g = 0;
            uint32_t s = 0;
            size_t len = 0, d = 0;
            // The text "OggS" could turn up inside sound data, so the whole page is checked. The
            // serial rules out pages of another stream, and -1 marks a page on which no packet
            // ends.
            if (OggPage(b, at, g, s, len, d) && s == serial && g != -1) {
                last = g;
                break;
            }
        }
        if (at == 0) break;
    }
    // Covers both a last of -1, when no page was found, and a stream with nothing left after the
    // skipped samples.
    if (last <= preSkip) {
        error = last < 0 ? "Ogg file without a final position" : "Ogg file without any sound";
        return false;
    }
    // For Opus, a last position of 1920312 with 312 skipped leaves 1920000 frames, or 40 s at
    // 48000.
    out.frames = last - preSkip;
    out.lengthSec = static_cast<double>(out.frames) / granuleRate;
    return true;
}

}  // namespace

bool ReadSoundInfo(std::string_view bytes, SoundInfo& out, std::string& error) {
    // Clears what an earlier call left, so no old values mix with the new ones.
    out = {};
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "RIFF") return ReadWav(bytes, out, error);
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") return ReadOgg(bytes, out, error);
    error = "neither a WAVE nor an Ogg file";
    return false;
}

}  // namespace wr
