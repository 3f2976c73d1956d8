#include "game/app/MgrLevel.h"

#include "engine/assets/Bundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/app/App.h"
#include "game/app/FadeScene.h"
#include "game/app/MgrBundle.h"
#include "game/audio/MgrAudio.h"
#include "game/util/MgrTool.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(MgrLevel) {}

namespace {

/// The pause after each FadeOut: a fade takes about 1/6 s, so the screen is white by then.
constexpr float kFadePause = 0.3f;
/// How long after a scene load the loading flag clears.
constexpr float kFlagClearDelay = 0.3f;
/// A held background load stops at 0.9; the loading screen waits for this much of it.
constexpr float kHeldProgress = 0.85f;

bool ReadsBundle(SceneLoadType t) {
    switch (t) {
        case SceneLoadType::StreamAsync:
        case SceneLoadType::StreamFadeAsync:
        case SceneLoadType::LoadingStreamFadeAsync:
        case SceneLoadType::LoadingCacheStreamFadeAsync:
        case SceneLoadType::LoadingCacheStreamFadeInAsync:
            return true;
        default:
            return false;
    }
}

/// What the engine offers as a garbage collection: cached assets nobody holds are dropped and
/// freed heap pages go back to the system.
void ReleaseUnused() {
    Resources::UnloadUnusedAssets();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

/// Every active UI sprite, UI texture and UI event listener under o.
void CollectWidgets(SceneObject* o, std::vector<Ref<Component>>& out) {
    if (!o->IsActiveInHierarchy()) return;
    for (const auto& c : o->GetAllComponents()) {
        if (!c->IsEnabled() || c->IsDestroying()) continue;
        const TypeInfo* t = c->GetTypeInfo();
        if (t && (t->IsA("UISprite") || t->IsA("UITexture") || t->IsA("UIEventListener"))) out.emplace_back(c.get());
    }
    for (Transform* child : o->GetTransform().GetChildren()) CollectWidgets(child->GetGameObject(), out);
}

}  // namespace

MgrLevel::MgrLevel() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

MgrLevel::~MgrLevel() {
    if (m_sceneLoadedId) SceneManager::RemoveSceneLoaded(m_sceneLoadedId);
}

void MgrLevel::Awake() {
    // Android gives the streaming path as a URL into the package already.
    m_streamingPrefix = Platform::GetPlatform() == RuntimePlatform::Android
                            ? Platform::GetStreamingAssetsPath() + "/"
                            : "file://" + Platform::GetStreamingAssetsPath() + "/";
    if (!m_sceneLoadedId) {
        Ref<MgrLevel> self(this);
        m_sceneLoadedId = SceneManager::AddSceneLoaded([self](const std::string& name) {
            if (MgrLevel* level = self.Get()) level->OnSceneLoaded(name);
        });
    }
}

void MgrLevel::OnDestroy() {
    if (m_sceneLoadedId) SceneManager::RemoveSceneLoaded(m_sceneLoadedId);
    m_sceneLoadedId = 0;
    CloseSceneBundle();
    m_sceneRequest.reset();
}

bool MgrLevel::LoadScene(const std::string& sceneName, float delay, SceneLoadType loadType, float hold, bool fadeOutFirst,
                         bool fadeInLast) {
    // One transition at a time: the flag, and also the rest of a transition that passes through
    // "Loading" (its flag clears on the loading screen, but its routine still owns the screen).
    if (m_loading || m_transitionRunning) return false;
    // A scene that could not be loaded is not tried again: its start scene would ask for it
    // once more, and the child would see the same screens over and over. Logged when it failed.
    if (m_unloadable.contains(sceneName)) return false;
    m_loading = true;
    m_transitionRunning = true;
    m_targetScene = sceneName;
    TraceAt(fmt::format("load request {} delay {} type {}", sceneName, delay, EnumName(loadType)));
    m_startScene = SceneManager::ActiveSceneName();
    m_routine = StartRoutine(Transition(sceneName, delay, loadType, hold, fadeOutFirst, fadeInLast));
    return true;
}

Routine MgrLevel::Transition(std::string sceneName, float delay, SceneLoadType loadType, float hold, bool fadeOutFirst,
                             bool fadeInLast) {
    m_tornDown = false;
    m_failed = false;
    m_showDownload = m_showWait = m_showScene = false;
    m_downloadDone = m_sceneDone = false;
    m_waitStart = -1;
    m_waitLength = 0;
    m_progressShown = 0;
    m_sceneOperation.reset();
    CloseSceneBundle();

    App* app = App::Instance();
    const bool fromBundles = app && app->_AssetType == AssetType::Bundle;
    m_sceneRequest.reset();
    if (fromBundles && ReadsBundle(loadType)) m_sceneRequest = GetAssetBundle(m_streamingPrefix + sceneName + kBundleExtension);

    co_await Wait::Seconds(delay);

    if (fromBundles) {
        switch (loadType) {
            case SceneLoadType::Default:
                co_await RunDefault(sceneName);
                break;
            case SceneLoadType::FadeAsync:
                co_await RunFadeAsync(sceneName);
                break;
            case SceneLoadType::StreamAsync:
                co_await RunStreamAsync(sceneName, false);
                break;
            case SceneLoadType::StreamFadeAsync:
                co_await RunStreamAsync(sceneName, true);
                break;
            case SceneLoadType::LoadingFadeAsync:
                co_await RunLoadingFadeAsync(sceneName, hold, fadeOutFirst, fadeInLast);
                break;
            case SceneLoadType::LoadingStreamFadeAsync:
                co_await RunLoadingStreamFadeAsync(sceneName, hold);
                break;
            case SceneLoadType::LoadingCacheStreamFadeAsync:
                co_await RunLoadingCacheStreamFadeAsync(sceneName, hold, true);
                break;
            case SceneLoadType::LoadingCacheStreamFadeInAsync:
                co_await RunLoadingCacheStreamFadeAsync(sceneName, hold, false);
                break;
        }
    } else {
        // Scenes from the build: the stream types fall back to their plain counterparts.
        switch (loadType) {
            case SceneLoadType::Default:
            case SceneLoadType::StreamAsync:
                co_await RunDefault(sceneName);
                break;
            case SceneLoadType::FadeAsync:
            case SceneLoadType::StreamFadeAsync:
                co_await RunFadeAsync(sceneName);
                break;
            case SceneLoadType::LoadingFadeAsync:
                co_await RunLoadingFadeAsync(sceneName, hold, fadeOutFirst, fadeInLast);
                break;
            case SceneLoadType::LoadingStreamFadeAsync:
                co_await RunLoadingFadeAsync(sceneName, hold, true, true);
                break;
            // The Cache types keep their hold: the scene loads behind the loading screen, held at
            // 85 %, so that the switch itself is short.
            case SceneLoadType::LoadingCacheStreamFadeAsync:
                co_await RunLoadingCacheStreamFadeAsync(sceneName, hold, true, false);
                break;
            case SceneLoadType::LoadingCacheStreamFadeInAsync:
                co_await RunLoadingCacheStreamFadeAsync(sceneName, hold, false, false);
                break;
        }
    }

    // A broken scene bundle: the build's own copy of the scene, when it has one.
    if (m_failed && fromBundles) {
        CloseSceneBundle();
        if (SceneManager::CanLoad(sceneName)) co_await LoadBuildCopy(sceneName);
    }
    if (m_failed) {
        m_unloadable.insert(sceneName);
        co_await Recover();
    }

    m_sceneRequest.reset();
    m_sceneOperation.reset();
    m_transitionRunning = false;
    m_routine = 0;
    MaybeClearLoadingFlag();
}

Routine MgrLevel::RunDefault(std::string sceneName) {
    Teardown();
    if (!SceneManager::CanLoad(sceneName)) {
        Log::Error("scene \"{}\" cannot be loaded", sceneName);
        m_failed = true;
        co_return;
    }
    SceneManager::LoadScene(sceneName);
    // The switch happens at the end of this frame; the routine ends once it has.
    co_await Wait::NextFrame();
}

Routine MgrLevel::RunFadeAsync(std::string sceneName) {
    FadeScene::FadeOut();
    co_await Wait::Seconds(kFadePause);
    Teardown();
    co_await LoadAsyncAndWait(sceneName);
    if (m_failed) co_return;
    FadeScene::FadeIn();
}

Routine MgrLevel::RunStreamAsync(std::string sceneName, bool fade) {
    if (fade) {
        FadeScene::FadeOut();
        co_await Wait::Seconds(kFadePause);
    }
    Teardown();
    co_await DownloadSceneBundle(sceneName, true);
    if (m_failed) co_return;
    co_await LoadAsyncAndWait(sceneName);
    if (m_failed) co_return;
    if (fade) FadeScene::FadeIn();
    CloseSceneBundle();
}

Routine MgrLevel::ShowLoadingScreen(bool fadeOutFirst) {
    const std::string loading = kLoadingScene;
    if (fadeOutFirst) {
        FadeScene::FadeOut();
        co_await Wait::Seconds(kFadePause);
    }
    Teardown();
    co_await LoadAsyncAndWait(loading);
    if (!m_failed) FadeScene::FadeIn();
}

Routine MgrLevel::RunLoadingFadeAsync(std::string sceneName, float hold, bool fadeOutFirst, bool fadeInLast) {
    co_await ShowLoadingScreen(fadeOutFirst);
    if (m_failed) co_return;
    // The loading screen's bar follows this wait: the scene itself loads behind the white.
    m_showWait = true;
    StartShownWait(hold + 1.0f);
    co_await Wait::Seconds(hold + 1.0f);
    FadeScene::FadeOut();
    co_await Wait::Seconds(kFadePause);
    Log::Info("{}", sceneName);
    co_await LoadAsyncAndWait(sceneName);
    if (m_failed) co_return;
    if (fadeInLast) FadeScene::FadeIn();
    ReleaseUnused();
}

Routine MgrLevel::RunLoadingStreamFadeAsync(std::string sceneName, float hold) {
    co_await ShowLoadingScreen(true);
    if (m_failed) co_return;
    m_showDownload = true;
    m_showWait = hold > 0;
    co_await DownloadSceneBundle(sceneName, false);
    if (m_failed) co_return;
    StartShownWait(hold);
    co_await Wait::Seconds(hold);
    FadeScene::FadeOut();
    // No pause here: the background load is already slower than the fade.
    co_await LoadAsyncAndWait(sceneName);
    if (m_failed) co_return;
    FadeScene::FadeIn();
    CloseSceneBundle();
}

Routine MgrLevel::RunLoadingCacheStreamFadeAsync(std::string sceneName, float hold, bool fadeInLast, bool download) {
    co_await ShowLoadingScreen(true);
    if (m_failed) co_return;
    m_showDownload = download;
    m_showScene = true;
    m_showWait = hold > 0;
    if (download) co_await DownloadSceneBundle(sceneName, false);
    if (m_failed) co_return;

    m_sceneOperation = SceneManager::LoadSceneAsync(sceneName);
    m_sceneOperation->allowSceneActivation = false;
    while (!m_sceneOperation->isDone && m_sceneOperation->progress < kHeldProgress) co_await Wait::NextFrame();
    if (m_sceneOperation->failed) {
        m_failed = true;
        co_return;
    }
    StartShownWait(hold);
    co_await Wait::Seconds(hold);
    FadeScene::FadeOut();
    co_await Wait::Seconds(kFadePause);
    m_sceneOperation->allowSceneActivation = true;
    co_await Wait::Seconds(kFadePause);
    m_sceneDone = true;
    m_sceneOperation.reset();
    if (fadeInLast) FadeScene::FadeIn();
    CloseSceneBundle();
}

Routine MgrLevel::DownloadSceneBundle(std::string sceneName, bool logProgress) {
    if (!m_sceneRequest) m_sceneRequest = GetAssetBundle(m_streamingPrefix + sceneName + kBundleExtension);
    WebRequest& req = *m_sceneRequest;
    req.Send();
    while (!req.IsDone()) {
        if (logProgress) Log::Info("{0} load progress : {1}%", sceneName, req.GetDownloadProgress());
        co_await Wait::NextFrame();
    }
    if (req.GetResult() != WebResult::Success) {
        Log::Error("{} : {}", req.GetUrl(), req.GetError());
        m_failed = true;
        co_return;
    }
    Log::Info("{0} load over !", sceneName);
    m_sceneBundle = DownloadHandlerAssetBundle::GetContent(req);
    m_downloadDone = true;
    if (!m_sceneBundle || !m_sceneBundle->Contains("Scenes/" + sceneName)) {
        Log::Error("{} holds no scene \"{}\"", req.GetUrl(), sceneName);
        m_failed = true;
    }
}

Routine MgrLevel::LoadAsyncAndWait(std::string sceneName) {
    m_sceneOperation = SceneManager::LoadSceneAsync(sceneName);
    auto op = m_sceneOperation;
    // A frame loop rather than a predicate wait: a lambda that owns something must not be a
    // temporary of a co_await (the compiler destroys it twice).
    while (!op->isDone) co_await Wait::NextFrame();
    if (op->failed) m_failed = true;
    if (sceneName != kLoadingScene) m_sceneDone = true;
    m_sceneOperation.reset();
}

Routine MgrLevel::LoadBuildCopy(std::string sceneName) {
    Log::Warning("loading \"{}\" from the build instead of its scene bundle", sceneName);
    m_sceneRequest.reset();
    m_sceneOperation.reset();
    // Behind the white, as every load: cover the screen unless it is covered or being covered.
    FadeScene* fade = FadeScene::Instance();
    if (fade->direction < 0) {
        FadeScene::FadeOut();
        co_await Wait::Seconds(kFadePause);
    } else if (fade->color.a < 1) {
        co_await Wait::Seconds(kFadePause);
    }
    Teardown();
    m_failed = false;
    co_await LoadAsyncAndWait(sceneName);
    if (!m_failed) FadeScene::FadeIn();
}

Routine MgrLevel::Recover() {
    CloseSceneBundle();
    m_sceneRequest.reset();
    m_sceneOperation.reset();
    FadeScene* fade = FadeScene::Instance();
    if (!m_tornDown) {
        // The start scene is still whole: only uncover it.
        Log::Warning("staying on \"{}\": \"{}\" could not be loaded", m_startScene, m_targetScene);
        if (fade->color.a > 0 || fade->direction > 0) FadeScene::FadeIn();
        co_return;
    }
    Log::Warning("going back to \"{}\": \"{}\" could not be loaded", m_startScene, m_targetScene);
    // Cover the screen unless it is covered or being covered already (a second FadeOut would
    // start again from clear and flash).
    if (fade->direction < 0) {
        FadeScene::FadeOut();
        co_await Wait::Seconds(kFadePause);
    } else if (fade->color.a < 1) {
        co_await Wait::Seconds(kFadePause);
    }
    if (!m_startScene.empty()) {
        Teardown();
        m_failed = false;
        co_await LoadAsyncAndWait(m_startScene);
        if (m_failed) Log::Error("\"{}\" could not be loaded again", m_startScene);
    }
    FadeScene::FadeIn();
}

void MgrLevel::StartShownWait(float seconds) {
    m_waitStart = Time::GetTime();
    m_waitLength = seconds;
}

void MgrLevel::Teardown() {
    m_tornDown = true;
    if (MgrAudio* audio = App::Audio()) audio->ClearAll();
    if (MgrBundle* bundle = App::Bundle()) bundle->UnloadAll(true);
    // Pending clears of the loading flag run on: the flag stays set while this transition runs.
    if (MgrTool* tool = App::Tool()) tool->Reset();

    // Only the old scene's widgets: objects kept across scene changes keep theirs.
    std::vector<Ref<Component>> widgets;
    for (SceneObject* root : World::Get().AllRoots())
        if (root->GetSceneHandle() != World::kPersistentScene) CollectWidgets(root, widgets);
    Tweens::KillAll();
    for (auto& w : widgets)
        if (Component* c = w.Get()) World::Get().DestroyImmediate(c);

    ReleaseUnused();
}

void MgrLevel::CloseSceneBundle() {
    // The scene's objects stay; they just forget the bundle.
    if (m_sceneBundle) m_sceneBundle->Unload(false);
    m_sceneBundle.reset();
}

void MgrLevel::OnSceneLoaded(const std::string&) {
    ++m_pendingFlagClears;
    // Our own routine, not a delayed call of MgrTool: anybody may reset MgrTool (every teardown
    // does), and a clear it dropped would leave the flag set and every later request refused.
    StartRoutine(ClearFlagLater());
    ReleaseUnused();
}

Routine MgrLevel::ClearFlagLater() {
    co_await Wait::Seconds(kFlagClearDelay);
    m_pendingFlagClears = std::max(0, m_pendingFlagClears - 1);
    MaybeClearLoadingFlag();
}

void MgrLevel::MaybeClearLoadingFlag() {
    if (m_pendingFlagClears == 0 && !m_transitionRunning) m_loading = false;
}

float MgrLevel::DownloadProgress() const {
    if (m_downloadDone) return 1;
    return m_sceneRequest && m_sceneRequest->IsSent() ? m_sceneRequest->GetDownloadProgress() : 0;
}

float MgrLevel::SceneProgress() const {
    if (m_sceneDone) return 1;
    if (!m_sceneOperation) return 0;
    if (m_sceneOperation->isDone) return 1;
    // A held load stops at 0.9: that is as far as it goes before the switch.
    return std::min(1.0f, m_sceneOperation->progress / 0.9f);
}

float MgrLevel::Progress() const {
    if (!m_transitionRunning) return 1;
    float sum = 0;
    int parts = 0;
    if (m_showDownload) {
        sum += DownloadProgress();
        ++parts;
    }
    if (m_showScene) {
        sum += SceneProgress();
        ++parts;
    }
    if (m_showWait) {
        if (m_waitStart >= 0)
            sum += m_waitLength > 0 ? std::clamp((Time::GetTime() - m_waitStart) / m_waitLength, 0.0f, 1.0f) : 1.0f;
        ++parts;
    }
    const float p = parts ? sum / static_cast<float>(parts) : 0.0f;
    // Never backwards: a later step starting at 0 must not pull the bar back.
    m_progressShown = std::max(m_progressShown, p);
    return m_progressShown;
}

}  // namespace wr
