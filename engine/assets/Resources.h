#pragma once
// The resources folder: assets read by path without extension ("Confirm/ConfirmView").
// Each asset kind registers a loader for its file suffix.

#include "engine/assets/Asset.h"

#include <functional>
#include <memory>
#include <string>

namespace wr {

/// Makes an asset from a file's bytes; returns null (after logging) when the bytes are bad.
using AssetLoaderFn = std::function<std::shared_ptr<Asset>(const std::string& path, std::string bytes, const AssetSource* src)>;

class Resources {
public:
    /// The built Resources/ directory.
    static void SetRoot(const std::string& dir);
    static const std::string& Root();
    static const AssetSource& Folder();

    /// Registers a loader for a suffix such as ".prefab.json" or ".png". Longer suffixes win.
    static void RegisterLoader(const std::string& suffix, AssetLoaderFn fn);

    /// Loads from the resources folder; cached until UnloadUnusedAssets. Null when absent; a file
    /// that fails to load stays failed (not read again) until ClearCache or SetRoot.
    static std::shared_ptr<Asset> Load(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(Load(path));
    }
    /// Loads an asset from another source (a bundle), uncached.
    static std::shared_ptr<Asset> LoadFrom(const AssetSource& src, const std::string& path);
    /// The file name under which a path exists in a source, or empty.
    static std::string Resolve(const AssetSource& src, const std::string& path);

    /// The cached asset of the resources folder at that path, or null (nothing is loaded).
    static std::shared_ptr<Asset> Cached(const std::string& path);
    /// Caches an asset of the resources folder that was loaded another way (a slice at a time).
    static void Keep(const std::string& path, std::shared_ptr<Asset> asset);

    /// Drops cached assets nobody holds any more.
    static void UnloadUnusedAssets();
    static void ClearCache();
};

}  // namespace wr
