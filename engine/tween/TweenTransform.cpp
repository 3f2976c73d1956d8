/*
 * Blends an object's world position and rotation towards a target that may itself be moving. An
 * object flying from its own place needs a start captured once, by OnRunStart or by an early
 * sample; read live, the start would move along with the object. Everything else is read anew on
 * each OnUpdate.
 */
#include "engine/tween/TweenTransform.h"

namespace wr {

void TweenTransform::TakeStart() {
    m_startPos = GetTransform().GetPosition();
    m_startRotDeg = GetTransform().GetRotationDeg();
    m_haveStart = true;
}

void TweenTransform::OnRunStart() {
    if (!from || from.Get() == GetGameObject()) TakeStart();
}

void TweenTransform::OnUpdate(float blend, bool isFinished) {
    SceneObject* target = to.Get();
    if (!target) return;
    Vec3 p0;
    float r0;
    if (SceneObject* f = from.Get(); f && f != GetGameObject()) {
        p0 = f->GetTransform().GetPosition();
        r0 = f->GetTransform().GetRotationDeg();
    } else {
        // A sample before the run starts (a reset) takes the start from here too.
        if (!m_haveStart || !RunStarted()) TakeStart();
        p0 = m_startPos;
        r0 = m_startRotDeg;
    }
    const Transform& t1 = target->GetTransform();
    GetTransform().SetPosition(p0 + (t1.GetPosition() - p0) * blend);
    // The short way round.
    GetTransform().SetRotationDeg(r0 + math::WrapAngle(t1.GetRotationDeg() - r0) * blend);
    // Comes after the final pose is set; samples taken before the end pass false and never
    // reparent.
    if (isFinished && parentWhenFinished) GetTransform().SetParent(&target->GetTransform(), true);
}

TweenTransform* TweenTransform::Begin(SceneObject* obj, float durationSec, SceneObject* target, float delaySec) {
    TweenTransform* t = BeginOn<TweenTransform>(obj, durationSec, delaySec);
    if (!t) return nullptr;
    // Naming the object itself as the start makes OnRunStart capture its pose once the delay is
    // over.
    t->from = obj;
    t->to = target;
    return t;
}

WR_REGISTER_COMPONENT(TweenTransform) {
    t.Field("from", &TweenTransform::from)
        .Field("to", &TweenTransform::to)
        .Field("parentWhenFinished", &TweenTransform::parentWhenFinished);
}

}  // namespace wr
