#pragma once
// Every change of scene goes through MgrLevel: an optional pause, a fade to white, the teardown of
// the old scene, an optional "Loading" scene, the load of the target (from the build or from a
// scene bundle in the streaming folder) and the fade back. One transition at a time.
//
// When the scene bundle cannot be read (missing, broken, or without the scene), the build's own
// copy of the scene is loaded instead when there is one. When there is none, or the scene cannot
// be found, the error is logged and the scene the transition started from comes back, loaded again
// by name behind the white and faded in, so a child is never left on a white or a loading screen;
// the loading flag then clears as after any load, and later requests for that scene are refused.
//
//   App::Level()->LoadScene("title", 0.5f, SceneLoadType::StreamFadeAsync);

#include "engine/core/Enum.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <memory>
#include <set>
#include <string>

namespace wr {

/// The eight transition styles. Stream: the scene comes from a scene bundle; Loading: through the
/// "Loading" scene; Cache: the target loads behind the loading screen and is switched on later;
/// FadeIn: the target fades itself in (FadeScene::FadeIn).
WR_ENUM(SceneLoadType, Default, FadeAsync, StreamAsync, StreamFadeAsync, LoadingFadeAsync, LoadingStreamFadeAsync,
        LoadingCacheStreamFadeAsync, LoadingCacheStreamFadeInAsync)

class AsyncOperation;
class WebRequest;
class AssetBundle;

class MgrLevel : public Component {
    WR_COMPONENT(MgrLevel, Component)
public:
    MgrLevel();
    ~MgrLevel() override;

    /// The scene bundle extension, shared with the asset bundles.
    static constexpr const char* kBundleExtension = ".bundle";
    /// The intermediate scene, always taken from the build.
    static constexpr const char* kLoadingScene = "Loading";

    /// Starts a transition to sceneName after delay seconds of game time. Returns false and does
    /// nothing while another transition holds the loading flag, or when sceneName failed to load
    /// earlier in the run with no copy to fall back on. hold adds seconds on the loading
    /// screen; fadeOutFirst and fadeInLast matter to LoadingFadeAsync only.
    bool LoadScene(const std::string& sceneName, float delay = 0, SceneLoadType loadType = SceneLoadType::Default, float hold = 0,
                   bool fadeOutFirst = true, bool fadeInLast = true);

    /// The loading flag: set from an accepted request until 0.3 s after the last scene load of
    /// the transition, and never before the transition's routine has ended. A request that
    /// arrives while a transition still runs on the loading screen is refused too: two
    /// transitions would fight over the screen and the fade.
    bool IsLoading() const { return m_loading; }
    /// Whether a transition routine is still running.
    bool InTransition() const { return m_transitionRunning; }
    /// The scene of the current (or last) transition.
    const std::string& TargetScene() const { return m_targetScene; }
    /// "file://<streaming>/" ("<streaming>/" on Android).
    const std::string& StreamingPrefix() const { return m_streamingPrefix; }

    /// How far the part of the transition shown on the loading screen has got, 0 to 1 and never
    /// backwards: the scene bundle download, the background load of the target (full once it
    /// is held at 85 %) and the wait on the loading screen, each an equal share when present.
    /// 1 when no transition runs.
    float Progress() const;
    /// The download progress of the scene bundle (0 to 1).
    float DownloadProgress() const;
    /// The progress of the background load of the target scene (0 to 1).
    float SceneProgress() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Routine Transition(std::string sceneName, float delay, SceneLoadType loadType, float hold, bool fadeOutFirst,
                       bool fadeInLast);
    Routine RunDefault(std::string sceneName);
    Routine RunFadeAsync(std::string sceneName);
    Routine RunStreamAsync(std::string sceneName, bool fade);
    /// Fades to white (when asked), tears the old scene down, shows "Loading" and fades it in.
    Routine ShowLoadingScreen(bool fadeOutFirst);
    Routine RunLoadingFadeAsync(std::string sceneName, float hold, bool fadeOutFirst, bool fadeInLast);
    Routine RunLoadingStreamFadeAsync(std::string sceneName, float hold);
    /// Without download, the scene comes from the build: the same hold at 85 % behind the loading screen.
    Routine RunLoadingCacheStreamFadeAsync(std::string sceneName, float hold, bool fadeInLast, bool download = true);

    /// Reads the scene bundle; on failure logs and marks the transition failed.
    Routine DownloadSceneBundle(std::string sceneName, bool logProgress);
    Routine LoadAsyncAndWait(std::string sceneName);
    /// After a failed download or load: back to the start scene, uncovered.
    /// After a broken scene bundle: the same scene from the build, behind the white.
    Routine LoadBuildCopy(std::string sceneName);
    Routine Recover();
    void StartShownWait(float seconds);
    void Teardown();
    void CloseSceneBundle();
    void OnSceneLoaded(const std::string& name);
    Routine ClearFlagLater();
    void MaybeClearLoadingFlag();

    bool m_loading = false;
    bool m_transitionRunning = false;
    bool m_tornDown = false;
    bool m_failed = false;
    int m_pendingFlagClears = 0;
    RoutineHandle m_routine = 0;
    std::string m_targetScene;
    std::string m_startScene;
    std::set<std::string> m_unloadable;  // scenes that failed with no copy to fall back on
    std::string m_streamingPrefix;
    std::unique_ptr<WebRequest> m_sceneRequest;
    std::shared_ptr<AsyncOperation> m_sceneOperation;
    std::shared_ptr<AssetBundle> m_sceneBundle;
    int m_sceneLoadedId = 0;

    // What the loading screen's bar is made of.
    bool m_showDownload = false, m_showScene = false, m_showWait = false;
    bool m_downloadDone = false, m_sceneDone = false;
    float m_waitStart = -1, m_waitLength = 0;
    mutable float m_progressShown = 0;
};

}  // namespace wr
