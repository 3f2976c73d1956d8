// Scene objects built from an asset bundle, and scenes read from bundles: the scene layer's side
// of bundles, so that the bundle code itself knows nothing of scenes.

#include "engine/assets/Bundle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace wr {
namespace {

// Clears the bundle from the origins of o and its descendants; destroys the topmost ones built
// from it when asked (their children go with them).
void Forget(SceneObject* o, const AssetSource* bundle, bool destroy, bool underDestroyed) {
    if (const ObjectOrigin* org = o->Origin(); org && org->source == bundle) {
        auto copy = std::make_shared<ObjectOrigin>(*org);
        copy->source = nullptr;
        o->SetOrigin(std::move(copy));
        if (destroy && !underDestroyed && !o->IsDestroying()) {
            World::Get().Destroy(o);
            underDestroyed = true;
        }
    }
    for (Transform* c : o->GetTransform().GetChildren()) Forget(c->GetGameObject(), bundle, destroy, underDestroyed);
}

struct BundleHooks {
    BundleHooks() {
        SceneManager::AddProvider(&AssetBundle::FindScene);
        AssetBundle::AddCloseHook([](const AssetSource* bundle, bool destroy) {
            const std::vector<SceneObject*> roots = World::Get().AllRoots();
            for (SceneObject* root : roots) Forget(root, bundle, destroy, false);
        });
    }
} s_bundleHooks;

}  // namespace
}  // namespace wr
