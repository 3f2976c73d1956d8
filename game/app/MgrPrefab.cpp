/*
 * Turns view templates into live objects and takes them down again. Opening loads the template,
 * takes a parent from LiveRoots unless the view goes to the top level, instantiates it, then notes
 * it in m_open and registers it with the scene's back-key list. Closing ends in DestroyNow, which
 * drops the m_open entry, destroys the object and starts a routine that unloads unused assets one
 * frame later. m_open pairs a view with its path for the trace lines; it does not decide what may
 * be destroyed.
 */
#include "game/app/MgrPrefab.h"

#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "game/app/App.h"
#include "game/parent/NumLockView.h"
#include "game/util/MgrTool.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(MgrPrefab) {}

MgrPrefab::MgrPrefab() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

// The view is held through a Ref, so when the delay ends DestroyNow can tell that the object has
// gone in the meantime and do nothing. A zero or negative delay skips the timer and destroys
// within this call.
void MgrPrefab::DestroyView(SceneObject* view, float delay) {
    Ref<SceneObject> ref(view);
    if (delay <= 0) {
        DestroyNow(ref);
        return;
    }
    if (MgrTool* tool = App::Tool())
        tool->DelayInvoke(
            delay, [this, ref] { DestroyNow(ref); }, false);
}

void MgrPrefab::NoteOpened(SceneObject* view, const std::string& path) {
    if (!view) return;
    // Entries whose object ended without passing through DestroyNow, for instance along with its
    // scene, are dropped here, which keeps the list from growing across scenes.
    std::erase_if(m_open, [](const auto& v) { return !v.first; });
    m_open.emplace_back(Ref<SceneObject>(view), path);
    TraceAt("view open " + path);
}

void MgrPrefab::DestroyNow(const Ref<SceneObject>& view) {
    if (!view) return;
    // A view that was not noted matches no entry and is still destroyed below, just without a
    // trace line. The break must follow the erase, because the erase invalidates the iterator.
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if (it->first.Get() != view.Get()) continue;
        TraceAt("view closed " + it->second);
        m_open.erase(it);
        break;
    }
    World::Get().Destroy(view.Get());
    // The view goes at the end of this frame; what it alone held can be let go after that.
    StartRoutine(ReleaseAfterDestroy());
}

Routine MgrPrefab::ReleaseAfterDestroy() {
    co_await Wait::NextFrame();
    Resources::UnloadUnusedAssets();
}

SceneObject* MgrPrefab::AddChild(SceneObject* parent, const std::shared_ptr<PrefabAsset>& prefab) {
    if (!parent || !prefab) return nullptr;
    SceneObject* view = ObjectLoader::Instantiate(prefab, &parent->GetTransform());
    if (!view) return nullptr;
    Transform& t = view->GetTransform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotationDeg(0);
    t.SetLocalScale({1, 1, 1});
    // This sets the view's own object; AddView carries the layer on to the descendants.
    view->SetLayer(parent->GetLayer());
    return view;
}

namespace {

/// A view is drawn and tapped through its UI root's camera, so all of it goes on the root's layer
/// (a level's UI has a layer of its own, apart from the level its camera follows).
void SetLayerAllThrough(SceneObject* o, int layer) {
    o->SetLayer(layer);
    for (Transform* c : o->GetTransform().GetChildren()) SetLayerAllThrough(c->GetGameObject(), layer);
}

SceneObject* AddView(SceneObject* root, const std::shared_ptr<PrefabAsset>& prefab) {
    SceneObject* view = MgrPrefab::AddChild(root, prefab);
    if (view) SetLayerAllThrough(view, root->GetLayer());
    return view;
}

}  // namespace

// The partition is stable, so each group keeps its order. With a persistent root P listed before
// scene roots A and B, the result is A, B, P, and OpenView takes A; P comes first only when the
// scene has no live root of its own.
std::vector<UIRoot*> MgrPrefab::LiveRoots() {
    std::vector<UIRoot*> roots;
    for (UIRoot* r : UIRoot::GetList())
        if (r && r->GetGameObject() && r->GetGameObject()->InWorld() && !r->IsDestroying()) roots.push_back(r);
    // The scene's own roots first: a root kept across scenes (the promotion button's) is not the
    // scene's, and a view opened under it would not be drawn by the scene's UI camera.
    std::stable_partition(roots.begin(), roots.end(),
                          [](UIRoot* r) { return r->GetGameObject()->GetSceneHandle() != World::kPersistentScene; });
    return roots;
}

void MgrPrefab::CloseView(SceneObject* view) {
    // A view already being destroyed is left alone, so a second close does not start another
    // release.
    if (!view || view->IsDestroying()) return;
    if (MgrPrefab* prefab = App::Prefab())
        prefab->DestroyView(view, 0);
    else
        World::Get().Destroy(view);
}

void MgrPrefab::RegisterView(SceneObject* view) {
    if (!view) return;
    if (MgrScene* scene = App::Scene())
        if (ViewRegistry* views = scene->GetViewRegistry()) views->RegisterView(view);
}

SceneObject* MgrPrefab::OpenNumberGate(std::function<void()> onPassed) {
    auto prefab = Resources::Load<PrefabAsset>(kNumberGatePath);
    if (!prefab) return nullptr;
    const std::vector<UIRoot*> roots = LiveRoots();
    if (roots.empty()) {
        Log::Info("scenes is no UI Root !");
        return nullptr;
    }
    // The scene's own roots come first in this list, so a persistent root with the same name is
    // taken only when no scene root has it.
    for (UIRoot* r : roots) {
        if (r->GetGameObject()->GetName() != kUIRootName) continue;
        SceneObject* view = AddView(r->GetGameObject(), prefab);
        if (!view) return nullptr;
        NoteOpened(view, kNumberGatePath);
        // Each path through this pass returns, so onPassed is moved from at most once despite the
        // loop.
        if (auto* gate = view->GetComponent<NumLockView>()) gate->SetActions(std::move(onPassed), nullptr);
        RegisterView(view);
        return view;
    }
    Log::Info("sences is UIRoot name is not UI Root !");
    return nullptr;
}

SceneObject* MgrPrefab::OpenView(const std::string& path) {
    auto prefab = Resources::Load<PrefabAsset>(path);
    WR_FAIL_IF_V(!prefab, nullptr, "no view template \"{}\"", path);
    const std::vector<UIRoot*> roots = LiveRoots();
    if (roots.empty()) {
        Log::Info("scenes is no UI Root !");
        return nullptr;
    }
    SceneObject* view = AddView(roots.front()->GetGameObject(), prefab);
    // The view can be null here when the template could not be built; NoteOpened and RegisterView
    // both ignore null, and the caller gets the null back.
    NoteOpened(view, path);
    RegisterView(view);
    return view;
}

SceneObject* MgrPrefab::OpenViewAtTop(const std::string& path) {
    auto prefab = Resources::Load<PrefabAsset>(path);
    WR_FAIL_IF_V(!prefab, nullptr, "no view template \"{}\"", path);
    // With no parent there is no AddView step: nothing here resets the transform or changes the
    // layers.
    SceneObject* view = ObjectLoader::Instantiate(prefab);
    NoteOpened(view, path);
    RegisterView(view);
    return view;
}

}  // namespace wr
