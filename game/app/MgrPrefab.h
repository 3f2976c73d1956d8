#pragma once
// The view manager: opens the parental number gate over the current screen and destroys views
// with a release of the memory they held.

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
    /// The name the scene's UI root object must have for views to attach to it.
    static constexpr const char* kUIRootName = "UI Root";

    /// Destroys the view at the end of this frame (or `delay` seconds of game time later), then
    /// releases the assets nobody uses any more.
    void DestroyView(SceneObject* view, float delay = 0);

    /// Opens the number gate under the scene's UI root; `onPassed` runs when the gate is passed.
    /// Returns the new view, or null (nothing opened) when the template or the root is missing.
    SceneObject* OpenNumberGate(std::function<void()> onPassed);

    /// Adds an instance of the template as a child of parent: local position zero, no turn,
    /// scale one and the parent's layer. Null when the template cannot be built.
    static SceneObject* AddChild(SceneObject* parent, const std::shared_ptr<PrefabAsset>& prefab);

    /// Notes a view opened over the scene (the --trace line "view open PATH"); DestroyView
    /// names it again when it closes.
    void NoteOpened(SceneObject* view, const std::string& path);

private:
    void DestroyNow(const Ref<SceneObject>& view);
    std::vector<std::pair<Ref<SceneObject>, std::string>> m_open;
    Routine ReleaseAfterDestroy();
};

}  // namespace wr
