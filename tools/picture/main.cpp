// wr-picture: renders an SVG into a PNG or JPEG of a given size (the sample promotion server's
// pictures, which have to be plain PNG and JPEG files as a real server would send them).
//
//   wr-picture art/icon_train.svg out/icon_train.png 200 200
//   wr-picture art/poster_train.svg out/poster_train.jpg 1112 536

#include "common/Files.h"
#include "common/Spawn.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <charconv>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using namespace wr::tools;

namespace {

bool ParseSize(const char* s, int& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end && out > 0 && out <= 8192;
}

int Fail(const std::string& message) {
    fmt::print(stderr, "wr-picture: {}\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc != 5 || !ParseSize(argv[3], w) || !ParseSize(argv[4], h))
        return Fail("usage: wr-picture IN.svg OUT.png|OUT.jpg WIDTH HEIGHT");
    const fs::path in = argv[1], out = argv[2];
    const std::string ext = out.extension().string();
    const bool jpeg = ext == ".jpg" || ext == ".jpeg";
    if (!jpeg && ext != ".png") return Fail(out.string() + ": the output must end in .png or .jpg");
    std::string error;
    if (!MakeParent(out, error)) return Fail(error);

    const fs::path png = jpeg ? fs::path(TempSibling(out).string() + ".png") : TempSibling(out);
    const ExitStatus rendered = Run({"rsvg-convert", "--format=png", "--width=" + std::to_string(w),
                                     "--height=" + std::to_string(h), "--output=" + png.string(), in.string()});
    if (!rendered.Ok()) return Fail(fmt::format("{}: rsvg-convert failed ({})", in.string(), rendered.Describe()));
    if (!jpeg) return Commit(png, out, error) ? 0 : Fail(error);

    // A JPEG has no alpha: flatten onto white first.
    SDL_Surface* src = IMG_Load(png.string().c_str());
    std::error_code ec;
    fs::remove(png, ec);
    if (!src) return Fail(fmt::format("{}: cannot read the rendering ({})", in.string(), IMG_GetError()));
    SDL_Surface* flat = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 24, SDL_PIXELFORMAT_RGB24);
    if (!flat) return Fail("out of memory");
    SDL_FillRect(flat, nullptr, SDL_MapRGB(flat->format, 255, 255, 255));
    SDL_BlitSurface(src, nullptr, flat, nullptr);
    SDL_FreeSurface(src);
    const fs::path temp = TempSibling(out);
    const int rc = IMG_SaveJPG(flat, temp.string().c_str(), 88);
    SDL_FreeSurface(flat);
    if (rc != 0) return Fail(fmt::format("{}: cannot write the JPEG ({})", out.string(), IMG_GetError()));
    return Commit(temp, out, error) ? 0 : Fail(error);
}
