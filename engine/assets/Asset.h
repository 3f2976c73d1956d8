#pragma once
// Loaded assets and the places they are read from (the resources folder, a bundle).

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wr {

class AssetSource;

/// Anything loaded by name: a template, a text, a sound clip, a texture, an atlas.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;                     ///< the name it was loaded by, without extension
    const AssetSource* source = nullptr;  ///< where it came from; null once that source is closed
};

class TextAsset : public Asset {
public:
    std::string text;
};

/// An object template (or a scene): the parsed file, instantiated on demand.
class PrefabAsset : public Asset {
public:
    nlohmann::json data;
    std::string file;  ///< for messages
};

/// A folder of files read by relative path.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual std::optional<std::string> Read(const std::string& relPath) const = 0;
    virtual bool Exists(const std::string& relPath) const = 0;
    virtual std::vector<std::string> List() const = 0;
    /// For messages: the folder or the bundle file.
    virtual std::string Describe() const = 0;
    /// Told of every asset made from this source (a bundle clears their source when it closes).
    virtual void OnAssetLoaded(const std::shared_ptr<Asset>&) const {}
};

class DirectorySource : public AssetSource {
public:
    explicit DirectorySource(std::string root) : m_root(std::move(root)) {}
    std::optional<std::string> Read(const std::string& relPath) const override;
    bool Exists(const std::string& relPath) const override;
    std::vector<std::string> List() const override;
    std::string Describe() const override { return m_root; }
    const std::string& Root() const { return m_root; }

private:
    std::string m_root;
};

/// True when the relative path stays inside its folder (no "..", no absolute path).
bool IsSafeRelativePath(const std::string& relPath);

}  // namespace wr
