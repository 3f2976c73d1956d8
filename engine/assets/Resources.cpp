/*
 * Turns extensionless asset paths into loaded objects by trying registered file suffixes against a
 * source. Resolve and LoadFrom work on any AssetSource, while Load adds a cache in front of the
 * resources folder. The folder, the loader table and the cache sit in one process-wide state
 * reached through R(). The JSON and text loaders register themselves during static initialization.
 */
#include "engine/assets/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace wr {

// Judges the text alone, without touching the disk. Whole parts are compared, so "a..b" passes,
// while "a/../b" is refused although it would stay inside.
bool IsSafeRelativePath(const std::string& relPath) {
    if (relPath.empty() || relPath.front() == '/' || relPath.find('\\') != std::string::npos) return false;
    if (relPath.find('\0') != std::string::npos) return false;
    for (const auto& part : fs::path(relPath))
        if (part == "..") return false;
    return true;
}

std::optional<std::string> DirectorySource::Read(const std::string& relPath) const {
    if (!IsSafeRelativePath(relPath)) return std::nullopt;
    // Binary mode keeps the bytes as they are on disk, with no line ending conversion.
    std::ifstream in(fs::path(m_root) / relPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool DirectorySource::Exists(const std::string& relPath) const {
    std::error_code ec;
    return IsSafeRelativePath(relPath) && fs::is_regular_file(fs::path(m_root) / relPath, ec);
}

std::vector<std::string> DirectorySource::List() const {
    std::vector<std::string> out;
    std::error_code ec;
    // An error ends the walk and keeps what was found so far; a missing root gives an empty list.
    for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), m_root).generic_string());
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

struct ResourcesState {
    std::string root = "Resources";
    std::unique_ptr<DirectorySource> folder = std::make_unique<DirectorySource>("Resources");
    std::vector<std::pair<std::string, AssetLoaderFn>> loaders;  // longest suffix first
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
};

// Built on first use, so RegisterLoader works during static initialization, whichever source file
// is initialized first.
ResourcesState& R() {
    static ResourcesState s;
    return s;
}

// Returns null on bad JSON, which Load then remembers as a failure.
std::shared_ptr<Asset> LoadTemplate(const std::string& path, std::string bytes, const AssetSource* src) {
    auto a = std::make_shared<PrefabAsset>();
    a->path = path;
    a->source = src;
    a->file = (src ? src->Describe() + "/" : std::string()) + path;
    try {
        a->data = nlohmann::json::parse(bytes);
    } catch (const std::exception& e) {
        Log::Error("{}: not valid JSON: {}", a->file, e.what());
        return nullptr;
    }
    return a;
}

std::shared_ptr<Asset> LoadText(const std::string& path, std::string bytes, const AssetSource* src) {
    auto a = std::make_shared<TextAsset>();
    a->path = path;
    a->source = src;
    a->text = std::move(bytes);
    return a;
}

struct BuiltinLoaders {
    BuiltinLoaders() {
        Resources::RegisterLoader(".prefab.json", LoadTemplate);
        Resources::RegisterLoader(".scene.json", LoadTemplate);
        Resources::RegisterLoader(".json", LoadText);
        Resources::RegisterLoader(".txt", LoadText);
    }
};
const BuiltinLoaders s_builtin;

}  // namespace

// Cached paths are relative to the old folder, so the cache goes with it; registered loaders stay.
void Resources::SetRoot(const std::string& dir) {
    R().root = dir;
    R().folder = std::make_unique<DirectorySource>(dir);
    R().cache.clear();
}

const std::string& Resources::Root() { return R().root; }
const AssetSource& Resources::Folder() { return *R().folder; }

// Registering a suffix again replaces its loader. The built-in order is .prefab.json (12
// characters), .scene.json (11), .json (5), .txt (4); suffixes of equal length keep the order they
// were registered in.
void Resources::RegisterLoader(const std::string& suffix, AssetLoaderFn fn) {
    auto& v = R().loaders;
    std::erase_if(v, [&](auto& p) { return p.first == suffix; });
    v.emplace_back(suffix, std::move(fn));
    std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
}

std::string Resources::Resolve(const AssetSource& src, const std::string& path) {
    for (auto& [suffix, fn] : R().loaders)
        if (src.Exists(path + suffix)) return path + suffix;
    return {};
}

// The first suffix that can be read decides. If its loader returns null, no shorter suffix is
// tried.
std::shared_ptr<Asset> Resources::LoadFrom(const AssetSource& src, const std::string& path) {
    if (!IsSafeRelativePath(path)) return nullptr;
    for (auto& [suffix, fn] : R().loaders) {
        auto bytes = src.Read(path + suffix);
        if (!bytes) continue;
        auto a = fn(path, std::move(*bytes), &src);
        if (a) src.OnAssetLoaded(a);
        return a;
    }
    return nullptr;
}

// A path with no matching file is not cached, so a file added later is found by the next call.
std::shared_ptr<Asset> Resources::Load(const std::string& path) {
    auto& cache = R().cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto a = LoadFrom(*R().folder, path);
    // A file that is there but cannot be loaded is read, and reported, once: its failure is
    // kept (as null) until the cache is cleared, so a hundred users of it do not decode it again.
    if (a || !Resolve(*R().folder, path).empty()) cache[path] = a;
    return a;
}

// Null can mean either never loaded or a remembered failure.
std::shared_ptr<Asset> Resources::Cached(const std::string& path) {
    auto& cache = R().cache;
    auto it = cache.find(path);
    return it == cache.end() ? nullptr : it->second;
}

void Resources::Keep(const std::string& path, std::shared_ptr<Asset> asset) {
    // Null is ignored, because a null entry would count as a failed load and block Load for this
    // path.
    if (asset) R().cache[path] = std::move(asset);
}

void Resources::UnloadUnusedAssets() {
    // A count of 1 means the cache is the only owner. Remembered failures are null with a count of
    // 0, so they stay.
    std::erase_if(R().cache, [](auto& p) { return p.second.use_count() == 1; });
}

// Assets held elsewhere live on, but the next Load of their path makes a second copy; files that
// failed before are tried again.
void Resources::ClearCache() { R().cache.clear(); }

}  // namespace wr
