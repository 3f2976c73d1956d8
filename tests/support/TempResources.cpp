/*
 * Gives a test its own temporary resources folder: chosen built files are copied in, then the
 * whole fixture tree, and the folder is deleted with the object. Copy errors become test failures
 * rather than exceptions, and the constructor carries on after them.
 */
#include "tests/support/TempResources.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace wr::test {

TempResources::TempResources(const std::vector<std::string>& fromBuilt) : dir(MakeTempDir("wr-res")) {
    std::error_code ec;
    for (const std::string& rel : fromBuilt) {
        const fs::path to = fs::path(dir) / rel;
        fs::create_directories(to.parent_path(), ec);
        fs::copy_file(fs::path(WR_RESOURCES_DIR) / rel, to, fs::copy_options::overwrite_existing, ec);
        if (ec) ADD_FAILURE() << "cannot copy built resource " << rel << ": " << ec.message();
    }
    const fs::path fixtures = fs::path(WR_SOURCE_DIR) / "tests/fixtures/Resources";
    // Copied last and with overwriting, so a fixture wins over a built file of the same relative
    // path.
    fs::copy(fixtures, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) ADD_FAILURE() << "cannot copy the fixtures: " << ec.message();
}

TempResources::~TempResources() {
    std::error_code ec;
    // With the error code, a failed removal is not thrown out of the destructor.
    fs::remove_all(dir, ec);
}

void TempResources::Write(const std::string& relPath, const std::string& text) const {
    const fs::path p = fs::path(dir) / relPath;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace wr::test
