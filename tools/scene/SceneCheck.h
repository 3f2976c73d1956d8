#pragma once
// The build-time check of scene and template files: each file is built with the game's own loader
// and type registry, inactive (no component wakes), and everything the loader would log at run
// time is a problem, as is an asset a field names that does not exist.

#include <memory>
#include <string>
#include <vector>

namespace wr {
class AssetSource;
}

namespace wr::scenetool {

/// Where templates, atlases and clips are looked up: the first folder that has the file wins.
class SearchPath {
public:
    explicit SearchPath(std::vector<std::string> dirs);
    ~SearchPath();
    const AssetSource& Source() const;

private:
    std::unique_ptr<AssetSource> m_source;
};

/// Checks one file (a scene, "...scene.json", or a template); returns one line per problem,
/// each "file: object path: what".
std::vector<std::string> CheckFile(const std::string& file, const std::string& text, const SearchPath& search);

}  // namespace wr::scenetool
