/*
 * Fades an object by writing an interpolated alpha through a target it keeps. Begin resets the run
 * and then reads the live alpha as the start, so a new fade picks up where an interrupted one
 * stands.
 */
#include "engine/tween/TweenAlpha.h"

namespace wr {

// Looks the target up on first need, and again whenever the kept one is not valid.
const AlphaTarget& TweenAlpha::Target() {
    if (!m_target.IsValid()) m_target = AlphaTarget::Find(GetGameObject());
    return m_target;
}

float TweenAlpha::GetValue() { return Target().Get(); }
void TweenAlpha::SetValue(float a) { Target().Set(a); }

void TweenAlpha::OnUpdate(float blend, bool) { SetValue(from + (to - from) * blend); }

TweenAlpha* TweenAlpha::Begin(SceneObject* obj, float durationSec, float alpha, float delaySec) {
    TweenAlpha* t = BeginOn<TweenAlpha>(obj, durationSec, delaySec);
    if (!t) return nullptr;
    t->from = t->GetValue();
    t->to = alpha;
    if (durationSec <= 0 && delaySec <= 0) t->Sample(1, false);  // there at once; finishes on the next advance
    return t;
}

WR_REGISTER_COMPONENT(TweenAlpha) { t.Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to); }

}  // namespace wr
