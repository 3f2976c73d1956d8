#pragma once
// The root of the running game: made from the "App" asset on first use, never destroyed,
// holding the long-lived services and the build settings.

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "game/app/ViewRegistry.h"

#include <string>

namespace wr {

WR_ENUM(ExportType, GoogleFree, GooglePaid, AmazonFree, AmazonPaid, HuaWeiFree, HuaWeiPaid, ApplePay)
WR_ENUM(AssetType, Resource, Bundle)
WR_ENUM(ExportModel, Release, Debug)

class MgrData;
class MgrLanguage;
class MgrTool;
class MgrResource;
class MgrBundle;
class MgrAudio;
class MgrPrefab;
class MgrLevel;
class MgrScene;

class App : public Component {
    WR_COMPONENT(App, Component)
public:
    PrefabRef _GestureInput;
    PrefabRef _DebugConsole;
    ExportType _ExportType = ExportType::GoogleFree;
    AssetType _AssetType = AssetType::Resource;
    ExportModel _ExportModel = ExportModel::Release;
    int32_t _AppID = 0;
    bool _UseKidLock = false;
    /// "CN" sends the Apple channel to the CN promotion server; empty by default.
    std::string _CountryCode;
    std::string _RateUrlApplePay;
    std::string _RateUrlGoogleFree;
    std::string _RateUrlAmazonFree;
    std::string _RateUrlHuaWeiFree;
    std::string _RateUrlGooglePaid;
    std::string _RateUrlAmazonPaid;
    std::string _RateUrlHuaWeiPaid;

    /// True when no "FirstRun" preference existed at start-up.
    static inline bool FirstRun = false;

    /// Makes the root on first use, then returns it.
    static App* Instance();
    static MgrData* Data();
    static MgrLanguage* Language();
    static MgrTool* Tool();
    static MgrResource* Resource();
    static MgrBundle* Bundle();
    static MgrAudio* Audio();
    static MgrPrefab* Prefab();
    static MgrLevel* Level();
    /// The current scene manager; a fresh default one when none is alive.
    static MgrScene* Scene();
    static void SetScene(MgrScene* scene);

    /// The first T on the root or its active descendants, or a new child object named after T.
    template <class T>
    static T* GetOrAddManager(SceneObject* parent) {
        if (T* found = parent->GetComponentInChildren<T>(false)) return found;
        SceneObject* o = World::Get().CreateObject(T::kTypeName);
        T* t = o->AddComponent<T>();
        o->GetTransform().SetParent(&parent->GetTransform(), false);
        return t;
    }

    void Awake() override;
    void Start() override;

private:
    void InitManagers();
    void ApplyFrameRate();
    void CheckFirstRun();
    void ApplyExportModel();

    static inline Ref<App> s_instance;
    static inline Ref<MgrData> s_data;
    static inline Ref<MgrLanguage> s_language;
    static inline Ref<MgrTool> s_tool;
    static inline Ref<MgrResource> s_resource;
    static inline Ref<MgrBundle> s_bundle;
    static inline Ref<MgrAudio> s_audio;
    static inline Ref<MgrPrefab> s_prefab;
    static inline Ref<MgrLevel> s_level;
    static inline Ref<MgrScene> s_scene;
};

/// Base of a scene's own manager; registers itself as the current one when it is made.
class MgrScene : public Component {
    WR_COMPONENT(MgrScene, Component)
public:
    void Awake() override;

    /// The scene's back-key handler, which records the views opened over the scene; null when
    /// the scene has none (or it is gone).
    ViewRegistry* GetViewRegistry() const;
    /// Called by the handler when it wakes; the component must also be a ViewRegistry.
    void SetViewRegistry(Component* registry);

private:
    friend class App;
    Ref<Component> m_viewRegistry;
};

}  // namespace wr
