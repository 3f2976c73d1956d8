/*
 * Builds the root object from the App asset on demand and hands out the long-lived services
 * through static references. Instance edits a copy of the asset and instantiates it; Awake then
 * registers the root, collects the managers and applies the build settings. Each service accessor
 * goes through Instance first, so asking for a service can build the whole root. The scene manager
 * is kept apart: a scene's own one registers itself through SetScene, and Scene makes a default
 * when none is alive.
 */
#include "game/app/App.h"

#include "engine/app/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "game/app/MgrBundle.h"
#include "game/app/MgrLanguage.h"
#include "game/app/MgrLevel.h"
#include "game/app/MgrPrefab.h"
#include "game/app/MgrResource.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/data/PrefKeys.h"
#include "game/promo/AdView.h"
#include "game/promo/AiAdPanel.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(App) {
    t.Field("_GestureInput", &App::_GestureInput)
        .Field("_DebugConsole", &App::_DebugConsole)
        .Field("_ExportType", &App::_ExportType)
        .Field("_AssetType", &App::_AssetType)
        .Field("_ExportModel", &App::_ExportModel)
        .Field("_AppID", &App::_AppID)
        .Field("_UseKidLock", &App::_UseKidLock)
        .Field("_CountryCode", &App::_CountryCode)
        .Field("_RateUrlApplePay", &App::_RateUrlApplePay)
        .Field("_RateUrlGoogleFree", &App::_RateUrlGoogleFree)
        .Field("_RateUrlAmazonFree", &App::_RateUrlAmazonFree)
        .Field("_RateUrlHuaWeiFree", &App::_RateUrlHuaWeiFree)
        .Field("_RateUrlGooglePaid", &App::_RateUrlGooglePaid)
        .Field("_RateUrlAmazonPaid", &App::_RateUrlAmazonPaid)
        .Field("_RateUrlHuaWeiPaid", &App::_RateUrlHuaWeiPaid);
}

WR_REGISTER_COMPONENT(MgrScene) {}

namespace {

/// Applies the run's --set overrides to the root asset: "Field" is a field of App,
/// "MgrData.Field" and "MgrLanguage.Field" fields of those children.
void ApplyOverrides(nlohmann::json& root) {
    // Options are read only from a running engine; otherwise the asset stays as it is.
    if (!Engine::Get().IsRunning()) return;
    // The try block is the loop's whole body, so an override that throws is logged and the
    // following ones still apply.
    for (const auto& [key, text] : Engine::Get().Options().sets) try {
            std::string objectName, field = key;
            if (const size_t dot = key.find('.'); dot != std::string::npos) {
                objectName = key.substr(0, dot);
                field = key.substr(dot + 1);
            }
            // The component to change must have the same name as its object: "MgrData.Field" looks
            // for a child named MgrData and in it a component of type MgrData. A key without a dot
            // goes to the App component of the root.
            const std::string type = objectName.empty() ? "App" : objectName;
            nlohmann::json value;
            try {
                // The text is read as JSON first, so "7" arrives as a number and "true" as a
                // boolean.
                value = nlohmann::json::parse(text);
            } catch (const std::exception&) {
                value = text;  // a bare word is a string ("Debug", "GooglePaid")
            }
            nlohmann::json* obj = &root;
            if (!objectName.empty()) {
                obj = nullptr;
                // If the asset has no "children", this adds a null entry and the loop runs zero
                // times; obj stays null and the warning below follows.
                for (auto& c : root["children"])
                    if (c.value("name", "") == objectName) obj = &c;
            }
            bool done = false;
            if (obj)
                for (auto& comp : (*obj)["components"])
                    if (comp.value("type", "") == type) {
                        // Writes the field even when the asset does not list it, so defaults can
                        // be overridden too.
                        comp[field] = value;
                        done = true;
                    }
            if (!done) Log::Warning("--set {}: no such object or component in the App asset", key);
        } catch (const std::exception& e) {
            Log::Warning("--set {}: {}", key, e.what());
        }
}

}  // namespace

App* App::Instance() {
    if (s_instance) return s_instance.Get();
    auto asset = Resources::Load<PrefabAsset>("App");
    WR_ERROR_IF_V(!asset, nullptr, "the App asset is missing from the resources folder");
    // A copy, so the overrides do not change the loaded asset.
    nlohmann::json data = asset->data;
    // Has to come before Instantiate: Awake already acts on fields such as _ExportModel.
    ApplyOverrides(data);
    SceneObject* o = ObjectLoader::Instantiate(data, asset->file);
    if (!o) return nullptr;
    o->SetName("App");
    // Awake sets s_instance itself; this covers a root whose Awake has not done so by now.
    if (!s_instance) s_instance = o->GetComponent<App>();
    return s_instance.Get();
}

// Instance runs first because it may be what fills the reference. The result is null when there is
// no root or the root lacks this manager; the accessors below work the same way.
MgrData* App::Data() { return Instance() ? s_data.Get() : nullptr; }
MgrLanguage* App::Language() { return Instance() ? s_language.Get() : nullptr; }
MgrTool* App::Tool() { return Instance() ? s_tool.Get() : nullptr; }
MgrResource* App::Resource() { return Instance() ? s_resource.Get() : nullptr; }
MgrBundle* App::Bundle() { return Instance() ? s_bundle.Get() : nullptr; }
MgrAudio* App::Audio() { return Instance() ? s_audio.Get() : nullptr; }
MgrPrefab* App::Prefab() { return Instance() ? s_prefab.Get() : nullptr; }
MgrLevel* App::Level() { return Instance() ? s_level.Get() : nullptr; }

MgrScene* App::Scene() {
    // The reference empties when a scene's manager is gone, and the next call then makes a plain
    // one, whose Awake fills s_scene through SetScene.
    if (s_scene) return s_scene.Get();
    SceneObject* o = World::Get().CreateObject("MgrScene");
    o->AddComponent<MgrScene>();  // registers itself
    return s_scene.Get();
}

void App::SetScene(MgrScene* scene) {
    WR_ERROR_IF(!scene, "MgrScene Error!");
    // Makes sure the root and its services exist as soon as a scene has a manager.
    Instance();
    // A scene's own manager may wake after its back-key handler, which then met a default
    // manager made on demand: the handler moves over to the scene's own one.
    if (MgrScene* old = s_scene.Get(); old && old != scene && !scene->GetViewRegistry())
        scene->m_viewRegistry = old->m_viewRegistry;
    // Must follow the handover above, which still reads the previous manager from s_scene.
    s_scene = scene;
}

void MgrScene::Awake() { App::SetScene(this); }

ViewRegistry* MgrScene::GetViewRegistry() const {
    Component* c = m_viewRegistry.Get();
    // A handler already being destroyed counts as gone, even while the reference still reaches it.
    return c && !c->IsDestroying() ? dynamic_cast<ViewRegistry*>(c) : nullptr;
}

void MgrScene::SetViewRegistry(Component* registry) {
    // Null passes this check and clears the link.
    WR_FAIL_IF(registry && !dynamic_cast<ViewRegistry*>(registry), "{} keeps no view list", registry->TypeName());
    m_viewRegistry = registry;
}

void App::Awake() {
    // A new root is a new run of the app: the promotion feed of an earlier run is forgotten.
    AdView::ResetShared();
    AiAdPanel::AdUrl.clear();
    // Set before InitManagers, so that a manager which asks for App while waking finds this root
    // instead of building a second one.
    if (!s_instance) s_instance = this;
    World::Get().DontDestroyOnLoad(GetGameObject());
    InitManagers();
    ApplyFrameRate();
    CheckFirstRun();
    ApplyExportModel();
    Log::Info("<color=#ff0000>{}</color>", "RELEASE");
}

void App::InitManagers() {
    SceneObject* root = GetGameObject();
    SceneObject* data = root->FindChild("MgrData");
    SceneObject* language = root->FindChild("MgrLanguage");
    // These two are expected as children in the asset and are not created when absent, so users of
    // s_data and s_language must allow for null. The managers below are found or made.
    s_data = data ? data->GetComponent<MgrData>() : nullptr;
    s_language = language ? language->GetComponent<MgrLanguage>() : nullptr;
    s_tool = GetOrAddManager<MgrTool>(root);
    s_resource = GetOrAddManager<MgrResource>(root);
    s_bundle = GetOrAddManager<MgrBundle>(root);
    s_audio = GetOrAddManager<MgrAudio>(root);
    s_prefab = GetOrAddManager<MgrPrefab>(root);
    s_level = GetOrAddManager<MgrLevel>(root);
}

void App::ApplyFrameRate() {
    if (Platform::IsMobile()) Platform::SetTargetFrameRate(60);
}

void App::CheckFirstRun() {
    // Only the presence of the key counts; its value is not read here. It is written at once, so a
    // second root in the same run already sees FirstRun as false.
    if (!PrefStore::HasKey(PrefKeys::FirstRun)) {
        FirstRun = true;
        PrefStore::SetString(PrefKeys::FirstRun, "false");
    } else {
        FirstRun = false;
    }
}

void App::ApplyExportModel() {
    // Made in both models, unlike the debug console.
    if (_GestureInput.IsSet()) ObjectLoader::Instantiate(_GestureInput.Get());
    if (_ExportModel == ExportModel::Debug) {
        if (s_language) s_language->type = LanguageSource::Player;
        if (_DebugConsole.IsSet())
            if (SceneObject* console = ObjectLoader::Instantiate(_DebugConsole.Get())) World::Get().DontDestroyOnLoad(console);
        Log::Info("<color=#DC00FFFF>Test Model !</color>");
        Log::SetEnabled(true);
    } else {
        if (s_language) s_language->type = LanguageSource::System;
        // Logged before the switch below, which may silence the log.
        Log::Info("<color=#DC00FFFF>Release Model !</color>");
        // --verbose keeps it on, so a tester sees what goes wrong in the build a child gets.
        Log::SetEnabled(Engine::Get().IsRunning() && Engine::Get().Options().verbose);
    }
}

void App::Start() {
    // Only these two channels sync the promotion feeds from the start.
    if (_ExportType == ExportType::GoogleFree || _ExportType == ExportType::AmazonFree) {
        // Null when the asset has no MgrData child; the feeds are then left alone.
        if (MgrData* d = Data()) {
            d->StartAdCache();
            d->StartAiAdCache();
        }
    }
}

}  // namespace wr
