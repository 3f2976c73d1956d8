/*
 * Turns back key presses into closing views or leaving the scene. Awake hands this component to
 * MgrScene as its view registry, RegisterView fills _ViewLists, and OnBackKey, reached from
 * Update, takes views from its end. Only a press that finds no live view gets as far as _BackType.
 */
#include "game/screens/QuitApp.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "game/app/App.h"
#include "game/app/MgrPrefab.h"
#include "game/app/ViewBase.h"
#include "game/screens/ConfirmView.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(QuitApp) {
    t.Field("_BackType", &QuitApp::_BackType)
        .Field("_LoadType", &QuitApp::_LoadType)
        .Field("LevelName", &QuitApp::LevelName)
        .Field("_ViewLists", &QuitApp::_ViewLists);
}

void QuitApp::Awake() {
    if (MgrScene* scene = App::Scene()) scene->SetViewRegistry(this);
}

void QuitApp::RegisterView(SceneObject* view) {
    // Appending keeps the newest view last, where OnBackKey looks for the topmost; null is
    // ignored.
    if (view) _ViewLists.emplace_back(view);
}

size_t QuitApp::OpenViewCount() const {
    return static_cast<size_t>(
        std::count_if(_ViewLists.begin(), _ViewLists.end(), [](const Ref<SceneObject>& v) { return v && !v->IsDestroying(); }));
}

void QuitApp::Update() {
    if (Input::BackKeyDown()) OnBackKey();
}

void QuitApp::OnBackKey() {
    Log::Info("back");
    // Views that closed themselves since the last press are skipped.
    std::erase_if(_ViewLists, [](const Ref<SceneObject>& v) { return !v || v->IsDestroying(); });
    if (!_ViewLists.empty()) {
        // The purge above left only live views, so the last one needs no null test.
        SceneObject* top = _ViewLists.back().Get();
        // Taken off before the close calls, so the view no longer counts as open while
        // OnBackKeyClose runs.
        _ViewLists.pop_back();
        if (auto* view = top->GetComponent<ViewBase>()) view->OnBackKeyClose();
        MgrPrefab::CloseView(top);
        return;
    }
    switch (_BackType) {
        case QuitType::Quit:
            Platform::Quit();
            break;
        case QuitType::EXP:
            OpenConfirmation();
            break;
        case QuitType::Defult:
        case QuitType::Title:
            if (MgrLevel* level = App::Level()) level->LoadScene(LevelName, 0, _LoadType);
            break;
    }
}

void QuitApp::OpenConfirmation() {
    // One confirmation at a time: if the world already has one, the press adds no other.
    if (World::Get().FindObjectOfType<ConfirmView>(true)) return;
    MgrPrefab* prefab = App::Prefab();
    SceneObject* view = prefab ? prefab->OpenView(ConfirmView::kPath) : nullptr;
    if (!view) return;
    // EXP loads nothing itself; the dialog is told where to go instead.
    if (auto* confirm = view->GetComponent<ConfirmView>()) confirm->_BackLevelName = LevelName;
}

}  // namespace wr
