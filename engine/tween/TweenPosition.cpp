/*
 * Moves an object along the straight line between two local positions, using the blend the base
 * class works out.
 */
#include "engine/tween/TweenPosition.h"

namespace wr {

Vec3 TweenPosition::GetValue() const { return GetTransform().GetLocalPosition(); }
void TweenPosition::SetValue(Vec3 v) { GetTransform().SetLocalPosition(v); }

// The blend is not clamped: from x 10 to 30, 0.25 gives 15 and an overshoot of 1.1 gives 32.
void TweenPosition::OnUpdate(float blend, bool) { SetValue(from + (to - from) * blend); }

TweenPosition* TweenPosition::Begin(SceneObject* obj, float durationSec, Vec3 pos, float delaySec) {
    TweenPosition* t = BeginOn<TweenPosition>(obj, durationSec, delaySec);
    if (!t) return nullptr;
    t->from = t->GetValue();
    t->to = pos;
    if (durationSec <= 0 && delaySec <= 0) t->Sample(1, false);  // there at once; finishes on the next advance
    return t;
}

WR_REGISTER_COMPONENT(TweenPosition) { t.Field("from", &TweenPosition::from).Field("to", &TweenPosition::to); }

}  // namespace wr
