#pragma once
// The view manager: opens views (full-screen templates of the resources folder) over the
// current screen, records each with the scene's back-key handler so the back key closes the
// topmost first, and destroys views with a release of the memory they held.
//
//   App::Prefab()->OpenNumberGate([] { ... });              // under the root named "UI Root"
//   App::Prefab()->OpenView("privacy_english");             // under the first UI root
//   App::Prefab()->OpenViewAtTop("Ad/AdView");              // at the top level of the scene
//
// Every way of opening a view goes through RegisterView; a view built some other way calls it
// itself.

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wr {

class UIRoot;

class MgrPrefab : public Component {
    WR_COMPONENT(MgrPrefab, Component)
public:
    MgrPrefab();

    /// The number gate's template in the resources folder.
    static constexpr const char* kNumberGatePath = "Lock/NumLockView";
    /// The name the scene's UI root object must have for the number gate to attach to it.
    static constexpr const char* kUIRootName = "UI Root";

    /// Destroys the view at the end of this frame (or `delay` seconds of game time later), then
    /// releases the assets nobody uses any more.
    void DestroyView(SceneObject* view, float delay = 0);

    /// Opens the number gate under the scene's UI root named "UI Root"; `onPassed` runs when the
    /// gate is passed. Returns the new view, or null (nothing opened, nothing run) when the
    /// template or the root is missing.
    SceneObject* OpenNumberGate(std::function<void()> onPassed);

    /// Opens the template at `path` as a child of the first UI root of the scene, whatever its
    /// name. Null when the template or a UI root is missing.
    SceneObject* OpenView(const std::string& path);
    /// Opens the template at `path` at the top level of the scene. Null without the template.
    SceneObject* OpenViewAtTop(const std::string& path);

    /// Closes a view now (DestroyView with no delay); every way a view goes away goes through here.
    static void CloseView(SceneObject* view);

    /// Records a view with the current scene's back-key handler, when the scene has one.
    static void RegisterView(SceneObject* view);

    /// Adds an instance of the template as a child of parent: local position zero, no turn,
    /// scale one and the parent's layer. Null when the template cannot be built.
    static SceneObject* AddChild(SceneObject* parent, const std::shared_ptr<PrefabAsset>& prefab);

    /// The live UI roots of the loaded scenes, in the order they were made.
    static std::vector<UIRoot*> LiveRoots();

    /// Notes a view opened over the scene (the --trace line "view open PATH"); DestroyView
    /// names it again when it closes.
    void NoteOpened(SceneObject* view, const std::string& path);

private:
    void DestroyNow(const Ref<SceneObject>& view);
    Routine ReleaseAfterDestroy();

    std::vector<std::pair<Ref<SceneObject>, std::string>> m_open;
};

}  // namespace wr
