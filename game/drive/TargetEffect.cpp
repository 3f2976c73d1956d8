#include "game/drive/TargetEffect.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UISprite.h"
#include "game/app/MgrPrefab.h"

#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(TargetEffect) {
    t.Field("TargetEffectItem", &TargetEffect::TargetEffectItem).Message("BeginTargetEffect", &TargetEffect::BeginTargetEffect);
}

TargetEffect::TargetEffect() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void TargetEffect::BeginTargetEffect() { StartRoutine(Burst()); }

Routine TargetEffect::Burst() {
    std::shared_ptr<PrefabAsset> prefab = TargetEffectItem.Get();
    if (!prefab) Log::Error("{}: no confetti piece template", GetGameObject()->Path());
    for (int i = 0; prefab && i < kPieces; ++i) {
        SceneObject* piece = MgrPrefab::AddChild(GetGameObject(), prefab);
        if (!piece) break;
        piece->GetTransform().SetLocalPosition(kStart);
        if (auto* sprite = piece->GetComponent<UISprite>()) sprite->MakePixelPerfect();
        // The shapes are drawn upright: each piece gets its own turn and spin, spread by the
        // golden angle rather than drawn from the game's random numbers.
        const float turn = std::fmod(static_cast<float>(i) * 137.508f, 360.0f);
        piece->GetTransform().SetLocalRotationDeg(turn);
        if (auto* body = piece->GetComponent<Rigidbody2D>()) body->SetAngularVelocity((turn - 180) * 2);
    }
    GetGameObject()->BroadcastMessage("AutoBomb", 2);
    co_await Wait::Seconds(0.3f);
}

}  // namespace wr
