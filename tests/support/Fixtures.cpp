/*
 * Builds test inputs as byte strings and provides the file access and real-time waiting that go
 * with them. WAV data is written field by field and zips are assembled in a memory buffer, while
 * Ogg sounds and pictures go through a temporary file that is read back and deleted. When sox or
 * the picture encoder fails, the result is an empty string, so callers can test for that.
 */
#include "tests/support/Fixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zip.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace wr::test {
namespace {

// Writes the low byte first, as RIFF requires: 0x1234 becomes 34 12. Higher bits are dropped.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xffff);
    Put16(s, v >> 16);
}

}  // namespace

std::string MakeWav(double seconds, int sampleRate, int channels) {
    const auto frames = static_cast<uint32_t>(std::lround(seconds * sampleRate));
    const auto ch = static_cast<uint32_t>(channels);
    // Two bytes a sample: one second at 22050 Hz in mono is 44100 bytes.
    const uint32_t dataBytes = frames * ch * 2;
    std::string s = "RIFF";
    // The size counts what follows this field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data header, plus the samples.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, ch);
    Put32(s, static_cast<uint32_t>(sampleRate));
    Put32(s, static_cast<uint32_t>(sampleRate) * ch * 2);
    Put16(s, ch * 2);
    Put16(s, 16);
    s += "data";
    Put32(s, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / sampleRate));
        for (uint32_t c = 0; c < ch; ++c) Put16(s, static_cast<uint16_t>(v));
    }
    return s;
}

std::string MakeOgg(double seconds, int sampleRate, const std::string& synth) {
    // The process id keeps test programs running side by side from overwriting each other's file.
    const fs::path out = fs::temp_directory_path() / ("wr-fixture-" + std::to_string(::getpid()) + ".ogg");
    const std::string cmd = "sox -q -n -r " + std::to_string(sampleRate) + " -c 1 '" + out.string() + "' synth " +
                            std::to_string(seconds) + " " + synth + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    std::string bytes = ReadFile(out.string());
    std::error_code ec;
    fs::remove(out, ec);
    return bytes;
}

std::string MakeZip(const std::map<std::string, std::string>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    zip_source_keep(buffer);  // read back after the archive is closed
    for (auto& [name, bytes] : entries) {
        // libzip neither copies nor frees these bytes here and reads them only in zip_close, so
        // the entries must live until then.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    std::string out;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(static_cast<size_t>(st.size));
        zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
    }
    // Gives up the extra reference taken by zip_source_keep.
    zip_source_free(buffer);
    zip_error_fini(&err);
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    const fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool RunFramesUntilReal(Harness& h, const std::function<bool()>& pred, double realSec) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSec);
    while (std::chrono::steady_clock::now() < until) {
        if (pred()) return true;
        h.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, since the last frame may have fulfilled it.
    return pred();
}

namespace {

std::string SavePicture(int w, int h, uint32_t argb, bool jpeg, uint32_t noiseSeed = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, argb);
    SDL_Rect inner{w / 4, h / 4, w / 2, h / 2};
    // Halves each channel; the mask drops bits shifted in from the neighbour. 0xff3b8fd8 gives
    // 0xff1d476c.
    SDL_FillRect(s, &inner, (argb & 0xff000000u) | ((argb >> 1) & 0x007f7f7fu));
    if (noiseSeed) {
        // This xorshift never leaves 0, so 0 can mean "no noise", and MakeNoiseJpeg turns a seed
        // of 0 into 1.
        uint32_t x = noiseSeed;
        auto* px = static_cast<uint32_t*>(s->pixels);
        for (int i = 0; i < w * h; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            px[i] = 0xff000000u | (x & 0xffffffu);
        }
    }
    const std::string dir = MakeTempDir("wr-picture");
    const std::string path = dir + (jpeg ? "/p.jpg" : "/p.png");
    const int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::string bytes = rc == 0 ? ReadFile(path) : std::string();
    std::filesystem::remove_all(dir);
    return bytes;
}

}  // namespace

std::string MakePng(int w, int h, uint32_t argb) { return SavePicture(w, h, argb, false); }
std::string MakeJpeg(int w, int h, uint32_t argb) { return SavePicture(w, h, argb, true); }
std::string MakeNoiseJpeg(int w, int h, uint32_t seed) { return SavePicture(w, h, 0xff000000u, true, seed ? seed : 1); }

}  // namespace wr::test
