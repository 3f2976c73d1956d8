/*
 * Interpolates an object's local scale, component by component, from the blend the base class
 * works out.
 */
#include "engine/tween/TweenScale.h"

namespace wr {

Vec3 TweenScale::GetValue() const { return GetTransform().GetLocalScale(); }
void TweenScale::SetValue(Vec3 v) { GetTransform().SetLocalScale(v); }

void TweenScale::OnUpdate(float blend, bool) { SetValue(from + (to - from) * blend); }

TweenScale* TweenScale::Begin(SceneObject* obj, float durationSec, Vec3 scale, float delaySec) {
    TweenScale* t = BeginOn<TweenScale>(obj, durationSec, delaySec);
    if (!t) return nullptr;
    // Read at the call, not after the delay, so a scale set during the delay is overwritten when
    // the run begins.
    t->from = t->GetValue();
    t->to = scale;
    if (durationSec <= 0 && delaySec <= 0) t->Sample(1, false);  // there at once; finishes on the next advance
    return t;
}

WR_REGISTER_COMPONENT(TweenScale) { t.Field("from", &TweenScale::from).Field("to", &TweenScale::to); }

}  // namespace wr
