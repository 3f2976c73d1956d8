// wr-atlas: packs one folder of sprite pictures into a sheet PNG and its .atlas.json.
//   wr-atlas SRC_DIR OUT_DIR [--name NAME] [--jobs N]
//   wr-atlas --picture IN.png OUT.pix
// NAME defaults to the folder's name; the outputs are OUT_DIR/NAME.png and OUT_DIR/NAME.atlas.json.
// --picture writes one whole picture (a background) in the texture's own format, packed.
#include "atlas/SheetWriter.h"
#include "atlas/SpriteSource.h"
#include "common/Files.h"
#include "engine/render/PackedPicture.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace wr::tools;

namespace {

// Exit code 2 stands for a bad command line, while work that fails returns 1.
int Usage() {
    fmt::print(stderr, "usage: wr-atlas SRC_DIR OUT_DIR [--name NAME] [--jobs N]\n       wr-atlas --picture IN.png OUT.pix\n");
    return 2;
}

// A private folder for the rasterised pictures, removed when the run ends however it ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "wr-atlas-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern names the real folder once it
        // succeeds. On failure m_path stays empty, which PackAtlas tests before it goes on.
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    // A copy would remove the folder while the other object still points to it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

int PackAtlas(const fs::path& src, const fs::path& outDir, std::string name, int jobs) {
    // A trailing slash leaves the last path part empty, so the next line takes it from the parent:
    // /art/ui/ first gives an empty name, then "ui".
    if (name.empty()) name = fs::absolute(src).lexically_normal().filename().string();
    if (name.empty()) name = fs::absolute(src).lexically_normal().parent_path().filename().string();

    std::string error;
    AtlasSource atlas;
    if (!ReadAtlasFolder(src, name, atlas, error)) {
        fmt::print(stderr, "wr-atlas: {}\n", error);
        return 1;
    }
    // Lives until PackAtlas returns, so the rasterised files outlast LoadSprites, and the early
    // returns below remove the folder too.
    TempDir temp;
    if (temp.Path().empty()) {
        fmt::print(stderr, "wr-atlas: cannot make a temporary folder\n");
        return 1;
    }
    std::vector<SurfacePtr> sprites;
    if (!LoadSprites(atlas, temp.Path(), jobs, sprites, error)) {
        // One line per broken sprite, each naming its file.
        size_t start = 0;
        // With no newline left, find gives npos and min cuts it to the text's length. For "a\nbc"
        // the pieces are 0 to 1 and 2 to 4, then start becomes 5 and the loop ends.
        while (start < error.size()) {
            size_t end = std::min(error.find('\n', start), error.size());
            fmt::print(stderr, "wr-atlas: {}\n", error.substr(start, end - start));
            start = end + 1;
        }
        return 1;
    }
    Sheet sheet;
    // The || stops at the first failure, so WriteAtlas runs only on a complete sheet and error
    // belongs to the step that failed.
    if (!BuildSheet(sprites, sheet, error) || !WriteAtlas(atlas, sheet, outDir, error)) {
        fmt::print(stderr, "wr-atlas: atlas \"{}\": {}\n", name, error);
        return 1;
    }
    return 0;
}

int PackPicture(const fs::path& in, const fs::path& out) {
    SDL_Surface* read = IMG_Load(in.c_str());
    if (!read) {
        fmt::print(stderr, "wr-atlas: {}: {}\n", in.string(), IMG_GetError());
        return 1;
    }
    // The same pixel layout that WriteAtlas packs for a sheet. The result is a separate surface,
    // so the one that was read can be freed before the check.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    if (!argb) {
        fmt::print(stderr, "wr-atlas: {}: {}\n", in.string(), SDL_GetError());
        return 1;
    }
    // The surface's own pitch is passed because its rows may be longer than four bytes per pixel
    // times the width.
    const std::string pix = wr::packed::Pack(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, argb->pitch);
    SDL_FreeSurface(argb);
    std::string error;
    if (pix.empty() || !WriteFileAtomic(out, pix, error)) {
        fmt::print(stderr, "wr-atlas: {}: {}\n", out.string(), pix.empty() ? "cannot pack the picture" : error);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string name;
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // With any other argument count, a leading --picture reaches the loop below and is refused as
    // an unknown option.
    if (argc == 4 && std::string(argv[1]) == "--picture") {
        if (IMG_Init(IMG_INIT_PNG) == 0) return 1;
        const int rc = PackPicture(argv[2], argv[3]);
        IMG_Quit();
        SDL_Quit();
        return rc;
    }
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--name" && i + 1 < argc) {
            name = argv[++i];
        } else if (arg == "--jobs" && i + 1 < argc) {
            std::string value = argv[++i];
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), jobs);
            // from_chars stops at the first character that is not part of the number, so "4x" is
            // caught by the end test and "0" by jobs < 1.
            if (ec != std::errc() || end != value.data() + value.size() || jobs < 1) return Usage();
        } else if (arg.starts_with("--")) {
            // A --name or --jobs at the very end, with no value after it, lands here too.
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return Usage();

    if (IMG_Init(IMG_INIT_PNG) == 0) {
        fmt::print(stderr, "wr-atlas: cannot start the PNG reader: {}\n", IMG_GetError());
        return 1;
    }
    int rc = PackAtlas(positional[0], positional[1], name, jobs);
    // PackAtlas has already freed its surfaces by returning, so none outlives the libraries.
    IMG_Quit();
    SDL_Quit();
    return rc;
}
