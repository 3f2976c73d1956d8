#pragma once
// Loading scenes by name: at once (at the end of the frame) or in the background with an
// activation that the caller may hold back.

#include "engine/assets/Asset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr {

/// A background scene load. progress climbs to 0.9 as the scene is read, parsed, its pictures
/// loaded and its objects built (inactive), a slice each frame, and stays there while
/// allowSceneActivation is false; it reaches 1 and isDone once the scene is live.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    bool failed = false;
    std::string sceneName;
};

class SceneObject;
class Transform;

/// A template built in the background: read, parsed, its pictures loaded and its objects built a
/// slice per frame, then switched on (Awake, OnEnable) in the frame it is complete.
class AsyncInstantiate {
public:
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::string path;
    /// The new object once done (null when it failed or has been destroyed since).
    SceneObject* GetResult() const;
    /// Set by the scene manager: a Ref<SceneObject>, kept opaque in this header.
    std::shared_ptr<void> result;
};

/// Where a scene's file comes from: returns the document, or null when this provider has none.
using SceneProvider = std::function<std::shared_ptr<const nlohmann::json>(const std::string& name, const AssetSource*& source)>;

class SceneManager {
public:
    /// Replaces every scene but the persistent one at the end of this frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Instantiates a template ("Prefabs/Star") in the background, from the source (a bundle) when
    /// it holds it, else the resources folder; under parent, or at the top of the active scene.
    static std::shared_ptr<AsyncInstantiate> InstantiateAsync(const std::string& templatePath,
                                                              const AssetSource* source = nullptr, Transform* parent = nullptr);
    /// Whether a scene of that name can be found by any provider.
    static bool CanLoad(const std::string& name);
    /// Whether the resources folder itself holds the scene ("Scenes/<name>"), whatever the providers say.
    static bool InResources(const std::string& name);
    /// The scenes of the resources folder, by name, sorted (for messages).
    static std::vector<std::string> ResourceSceneNames();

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
    /// Frames a background load takes at the least; tests may lengthen it.
    static inline int backgroundFrames = 3;
    /// Time per frame that background loads may spend reading, parsing, loading pictures and
    /// building, all loads together (milliseconds). The switch itself comes on top.
    static inline double sliceBudgetMs = 3.0;
    /// Whether that time is wall time. Off for runs on a virtual clock (headless), which must
    /// repeat exactly: there a load takes what it needs, one piece a frame at a budget of 0.
    static inline bool wallClockSlices = true;
};

}  // namespace wr
