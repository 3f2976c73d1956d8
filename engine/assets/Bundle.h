#pragma once
// Asset bundles: zip files whose entry names are resource paths ("Atlases/tractor.png",
// "Vehicles/tractor.prefab.json"). An open bundle is an AssetSource, so
// Resources::LoadFrom(*bundle, "Vehicles/tractor") reads from it with the usual loaders.
//
// Closing a bundle detaches everything made from it: assets and scene objects forget the bundle
// (their source becomes null), so no one is left holding a pointer to a closed source. Closing
// with unloadAllLoadedObjects also destroys every scene object built from the bundle.

#include "engine/assets/Asset.h"
#include "engine/net/WebRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace wr {

class AssetBundle : public AssetSource {
public:
    /// Opens a bundle held in memory (a download). Null, with the reason in error, when the bytes
    /// are not a readable zip.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string name, std::string& error);
    /// Opens a bundle file in place.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string& error);
    ~AssetBundle() override;
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    /// The bundle's name: its file stem ("tractor" for tractor.bundle).
    const std::string& GetName() const { return m_name; }
    bool IsOpen() const { return m_zip != nullptr; }

    /// Entry names, sorted ("Atlases/tractor.png", ...).
    std::vector<std::string> GetAllAssetNames() const { return m_entries; }
    /// The resource path (without extension) that an asset name stands for, or empty. A name is
    /// either a full path without extension ("Vehicles/tractor"), or a bare file stem
    /// ("tractor"): the entry whose file name is the stem and a known suffix; when several
    /// match, a template wins, then a scene, then the first by entry order.
    std::string ResolveAssetName(const std::string& assetName) const;
    bool Contains(const std::string& assetName) const { return !ResolveAssetName(assetName).empty(); }
    /// Loads an asset by name (see ResolveAssetName); null, after a log line, when it is absent.
    std::shared_ptr<Asset> LoadAsset(const std::string& assetName);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return std::dynamic_pointer_cast<T>(LoadAsset(assetName));
    }

    /// Closes the bundle. With the flag, every scene object built from it is destroyed (at the
    /// end of the frame); without it, they stay and forget where they came from. A closed
    /// bundle reads nothing; closing twice does nothing.
    void Unload(bool unloadAllLoadedObjects);

    // AssetSource: reads entries while the bundle is open.
    std::optional<std::string> Read(const std::string& relPath) const override;
    bool Exists(const std::string& relPath) const override;
    std::vector<std::string> List() const override { return m_entries; }
    std::string Describe() const override { return m_describe; }
    void OnAssetLoaded(const std::shared_ptr<Asset>& asset) const override;

    /// Every bundle open now, in the order opened.
    static std::vector<AssetBundle*> AllOpen();
    static void UnloadAllAssetBundles(bool unloadAllLoadedObjects);
    /// Scene provider: "Scenes/<name>" from the most recently opened bundle that holds it.
    /// The scene layer registers it with the scene manager at start-up.
    static std::shared_ptr<const nlohmann::json> FindScene(const std::string& name, const AssetSource*& source);

    /// Called while a bundle closes, so that what was built from it forgets it: the scene layer adds
    /// one that unlinks its objects from the bundle and, with the flag, destroys them.
    using CloseHook = std::function<void(const AssetSource* bundle, bool destroyObjects)>;
    static void AddCloseHook(CloseHook hook);

    /// Largest entry read into memory; bigger ones are refused as broken.
    static constexpr uint64_t kMaxEntryBytes = 128ull << 20;

private:
    AssetBundle() = default;
    bool OpenFrom(struct zip* z, std::string& error);
    void ForgetObjects(bool destroy);

    std::string m_name;
    std::string m_describe;
    std::string m_bytes;  // the zip itself when opened from memory
    struct zip* m_zip = nullptr;
    std::vector<std::string> m_entries;
    std::unordered_map<std::string, uint64_t> m_index;  // entry name -> zip index
    mutable std::vector<std::weak_ptr<Asset>> m_loaded;
};

/// Opens the body of a finished web request as a bundle (a bad zip fails the request).
class DownloadHandlerAssetBundle : public DownloadHandler {
public:
    explicit DownloadHandlerAssetBundle(std::string bundleName) : m_name(std::move(bundleName)) {}
    bool Complete(WebRequest& request, std::string& error) override;
    /// The opened bundle of a request made by GetAssetBundle; null while not done or on failure.
    static std::shared_ptr<AssetBundle> GetContent(const WebRequest& request);
    std::shared_ptr<AssetBundle> bundle;

private:
    std::string m_name;
};

/// A request whose body is opened as a bundle when it arrives. The bundle is named after the
/// file stem of the address.
std::unique_ptr<WebRequest> GetAssetBundle(const std::string& url);

}  // namespace wr
