#include "game/app/MgrBundle.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrBundle) { t.Field("streamingPrefix", &MgrBundle::streamingPrefix); }

void MgrBundle::Awake() { streamingPrefix = "file://" + Platform::GetStreamingAssetsPath() + "/"; }

void MgrBundle::Start() {
    // Android gives the streaming-assets path as an address into the package already.
    if (Platform::GetPlatform() == RuntimePlatform::Android) streamingPrefix = Platform::GetStreamingAssetsPath() + "/";
}

Routine MgrBundle::LoadAsset(std::string bundleName, std::string assetName, AssetCallback callback, bool unloadAfter) {
    if (auto it = m_bundles.find(bundleName); it != m_bundles.end()) {
        std::shared_ptr<Asset> asset = it->second->LoadAsset(assetName);
        if (asset && callback) callback(asset);
        if (unloadAfter) Unload(bundleName, false);  // the asset stays alive on its own
        co_return;
    }
    const RoutineHandle opening = StartRoutine(LoadBundle(bundleName));
    if (opening != 0) co_await Wait::Until([opening] { return !RoutineScheduler::Instance().IsRunning(opening); });
    if (IsOpen(bundleName)) co_await LoadAsset(bundleName, assetName, std::move(callback), unloadAfter);
}

Routine MgrBundle::InstantiateAsync(std::string bundleName, std::string assetName, Transform* parent, CopyCallback callback,
                                    bool unloadAfter) {
    if (!IsOpen(bundleName)) {
        const RoutineHandle opening = StartRoutine(LoadBundle(bundleName));
        if (opening != 0) co_await Wait::Until([opening] { return !RoutineScheduler::Instance().IsRunning(opening); });
    }
    auto it = m_bundles.find(bundleName);
    if (it == m_bundles.end()) co_return;
    // Held here so that the build reads from it to the end, whoever closes it meanwhile.
    const std::shared_ptr<AssetBundle> bundle = it->second;
    const std::string path = bundle->ResolveAssetName(assetName);
    SceneObject* copy = nullptr;
    bool callerGone = false;
    if (path.empty()) {
        Log::Error("{}: no asset named \"{}\"", bundleName, assetName);
    } else {
        Ref<SceneObject> parentRef(parent ? parent->GetGameObject() : nullptr);
        auto op = SceneManager::InstantiateAsync(path, bundle.get(), parent);
        // A frame loop, not a predicate wait: a lambda that owns something must not be a temporary
        // of a co_await (the compiler destroys it twice).
        while (!op->isDone) co_await Wait::NextFrame();
        copy = op->GetResult();
        callerGone = parent && !parentRef;  // the caller went with its parent
    }
    if (unloadAfter) Unload(bundleName, false);
    if (callback && !callerGone) callback(copy);
}

Routine MgrBundle::LoadBundle(std::string bundleName) {
    if (IsOpen(bundleName)) co_return;
    std::unique_ptr<WebRequest> request = GetAssetBundle(BundleUrl(bundleName));
    co_await request->SendWebRequest();
    if (request->GetResult() == WebResult::ConnectionError || request->GetResult() == WebResult::ProtocolError) {
        Log::Error("{} : {}", bundleName, request->GetError());
        co_return;
    }
    while (!request->IsDone()) co_await Wait::NextFrame();
    std::shared_ptr<AssetBundle> bundle = DownloadHandlerAssetBundle::GetContent(*request);
    if (!bundle) {
        // Bytes that arrived but are no bundle: reported like a failed download, nothing kept.
        Log::Error("{} : {}", bundleName, request->GetError());
        co_return;
    }
    Log::Info("{0} load over !", bundleName);
    // Two downloads of one bundle may overlap: the first to arrive stays, the other closes here.
    m_bundles.emplace(bundleName, std::move(bundle));
}

void MgrBundle::Unload(const std::string& bundleName, bool unloadAllLoadedObjects) {
    auto it = m_bundles.find(bundleName);
    if (it == m_bundles.end()) return;
    std::shared_ptr<AssetBundle> bundle = std::move(it->second);
    m_bundles.erase(it);
    bundle->Unload(unloadAllLoadedObjects);
}

void MgrBundle::UnloadAll(bool unloadAllLoadedObjects) {
    auto bundles = std::move(m_bundles);
    m_bundles.clear();
    for (auto& [name, bundle] : bundles) bundle->Unload(unloadAllLoadedObjects);
}

std::vector<std::string> MgrBundle::OpenBundleNames() const {
    std::vector<std::string> names;
    for (auto& [name, bundle] : m_bundles) names.push_back(name);
    return names;
}

}  // namespace wr
