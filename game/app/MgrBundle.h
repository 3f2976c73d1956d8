#pragma once
// Asset bundles from the streaming-assets folder: opened when an asset is asked for, read through
// the engine's web request (the same for file:// and remote addresses), and closed again.
//
//   StartRoutine(App::Bundle()->LoadAsset("tractor", "tractor", [this](auto a) { ... }, true));

#include "engine/assets/Bundle.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wr {

class MgrBundle : public Component {
    WR_COMPONENT(MgrBundle, Component)
public:
    using AssetCallback = std::function<void(std::shared_ptr<Asset>)>;

    /// The bundle file extension, shared by asset bundles and scene bundles.
    static inline const std::string extension = ".bundle";

    /// The streaming-assets folder as a request address, ending in "/".
    std::string streamingPrefix;

    /// Opens the bundle if needed, loads the named asset, calls back with it (only when there is
    /// one), and closes the bundle when unloadAfter. The opening runs on this object, so it ends
    /// even when the caller goes first.
    Routine LoadAsset(std::string bundleName, std::string assetName, AssetCallback callback, bool unloadAfter);
    using CopyCallback = std::function<void(SceneObject*)>;
    /// Opens the bundle if needed and builds a copy of the named template in the background, a
    /// slice per frame, under parent; calls back with the copy (null when the bundle holds no such
    /// template or the build failed), never when the bundle could not be read. The bundle stays
    /// open until the copy exists and closes then when unloadAfter.
    Routine InstantiateAsync(std::string bundleName, std::string assetName, Transform* parent, CopyCallback callback,
                             bool unloadAfter);
    /// Opens the bundle file unless it is open already.
    Routine LoadBundle(std::string bundleName);
    /// Closes an open bundle (with the flag, destroying every object built from it); else nothing.
    void Unload(const std::string& bundleName, bool unloadAllLoadedObjects);
    void UnloadAll(bool unloadAllLoadedObjects);

    bool IsOpen(const std::string& bundleName) const { return m_bundles.count(bundleName) > 0; }
    std::vector<std::string> OpenBundleNames() const;
    /// The address a bundle is read from.
    std::string BundleUrl(const std::string& bundleName) const { return streamingPrefix + bundleName + extension; }

    void Awake() override;
    void Start() override;

private:
    std::map<std::string, std::shared_ptr<AssetBundle>> m_bundles;
};

}  // namespace wr
