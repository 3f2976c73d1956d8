/*
 * Fills the effect object with star copies, waits 0.3 s, then throws them all with one AutoBomb
 * broadcast whose argument is their remaining life in seconds.
 */
#include "game/drive/FallStarsEffect.h"

#include "engine/core/Log.h"
#include "game/app/MgrPrefab.h"

namespace wr {

WR_REGISTER_COMPONENT(FallStarsEffect) {
    t.Field("Star", &FallStarsEffect::Star).Message("SuccessEffect", &FallStarsEffect::SuccessEffect);
}

FallStarsEffect::FallStarsEffect() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void FallStarsEffect::SuccessEffect() {
    ++requests;
    StartRoutine(Celebrate());
}

Routine FallStarsEffect::Celebrate() {
    std::shared_ptr<PrefabAsset> prefab = Star.Get();
    if (!prefab) Log::Error("{}: no falling star template", GetGameObject()->Path());
    // Without a template the loop makes nothing, and the routine still runs through its waits and
    // the broadcast.
    for (int i = 0; prefab && i < kStars; ++i) {
        SceneObject* star = MgrPrefab::AddChild(GetGameObject(), prefab);
        if (!star) break;
        star->GetTransform().SetLocalPosition(kStart);
    }
    co_await Wait::Seconds(0.3f);
    GetGameObject()->BroadcastMessage("AutoBomb", 2);
    co_await Wait::Seconds(1);
}

}  // namespace wr
