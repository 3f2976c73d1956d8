#pragma once
// Loading scenes by name: at once (at the end of the frame) or in the background with an
// activation that the caller may hold back.

#include "engine/assets/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr {

/// A background scene load. progress climbs to 0.9 while the scene is read and stays there
/// while allowSceneActivation is false; it reaches 1 and isDone once the scene is live.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
    std::string sceneName;
};

/// Where a scene's file comes from: returns the document, or null when this provider has none.
using SceneProvider = std::function<std::shared_ptr<const nlohmann::json>(const std::string& name, const AssetSource*& source)>;

class SceneManager {
public:
    /// Replaces every scene but the persistent one at the end of this frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Whether a scene of that name can be found by any provider.
    static bool CanLoad(const std::string& name);

    static std::string ActiveSceneName();
    /// Called once a scene's objects are live (after their Awake and OnEnable, before Start).
    static int AddSceneLoaded(std::function<void(const std::string&)> fn);
    static void RemoveSceneLoaded(int id);

    /// Providers are asked in the order added, before the resources folder ("Scenes/<name>").
    static int AddProvider(SceneProvider p);
    static void RemoveProvider(int id);

    /// Frame-loop entry: runs pending loads and activations (at the end of the frame).
    static void ProcessEndOfFrame();
    /// Frame-loop entry: advances background loads (at the start of the frame).
    static void ProcessBackground();
    static void Reset();
    /// Loads asked for and not yet switched on (for the frame statistics).
    static int LoadsInFlight();
    static const std::string& LoadInFlightName(int i);
    /// Frames a background load takes to read the scene; tests may lengthen it.
    static inline int backgroundFrames = 3;
};

}  // namespace wr
