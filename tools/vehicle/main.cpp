// wr-vehicle: turns one vehicle source folder (docs/vehicles.md) into the files the game loads.
//   wr-vehicle SRC_DIR OUT_DIR --app APP_PREFAB [--check]
// SRC_DIR is assets/vehicles/<name>; APP_PREFAB is the App asset whose CarNames the name must be in.
// The outputs are listed in vehicle/VehicleAssets.h. With --check nothing is written.
// Every problem is one line on stderr naming the vehicle (and the part); the exit code is 1.
#include "vehicle/VehicleAssets.h"
#include "vehicle/VehiclePictures.h"
#include "vehicle/VehicleSource.h"

#include <SDL_image.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wr::tools;

namespace {

int Usage() {
    fmt::print(stderr, "usage: wr-vehicle SRC_DIR OUT_DIR --app APP_PREFAB [--check]\n");
    return 2;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "wr-vehicle-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

int Report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) fmt::print(stderr, "wr-vehicle: {}\n", e);
    return errors.empty() ? 0 : 1;
}

int Build(const fs::path& src, const fs::path& out, const fs::path& app, bool checkOnly) {
    std::vector<std::string> errors;
    std::vector<std::string> carNames;
    std::string error;
    if (!ReadCarNames(app, carNames, error)) return Report({error});
    VehicleSource v;
    if (!ReadVehicle(src, carNames, v, errors)) return Report(errors);
    TempDir temp;
    if (temp.Path().empty()) return Report({"cannot make a temporary folder"});
    VehiclePictures pictures;
    if (!MakePictures(v, temp.Path(), pictures, errors)) return Report(errors);
    if (checkOnly) return 0;
    WriteVehicleAssets(v, pictures, out, errors);
    return Report(errors);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    std::string app;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--app" && i + 1 < argc)
            app = argv[++i];
        else if (arg == "--check")
            checkOnly = true;
        else if (arg.starts_with("--"))
            return Usage();
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2 || app.empty()) return Usage();
    if (IMG_Init(IMG_INIT_PNG) == 0) {
        fmt::print(stderr, "wr-vehicle: cannot start the PNG reader: {}\n", IMG_GetError());
        return 1;
    }
    const int rc = Build(positional[0], positional[1], app, checkOnly);
    IMG_Quit();
    SDL_Quit();
    return rc;
}
