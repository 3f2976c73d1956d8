#pragma once
// A resources folder made for one test: a few files of the built resources plus the test
// fixtures (tests/fixtures/Resources/**), in a temporary folder removed afterwards.

#include <string>
#include <vector>

namespace wr::test {

struct TempResources {
    /// Copies the named files (paths relative to the built resources) and every fixture.
    explicit TempResources(const std::vector<std::string>& fromBuilt = {"App.prefab.json"});
    ~TempResources();
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    /// Writes one more file (a path relative to the folder).
    void Write(const std::string& relPath, const std::string& text) const;

    std::string dir;
};

}  // namespace wr::test
