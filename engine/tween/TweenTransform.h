#pragma once
// Moves and turns an object onto another object's transform: world position and rotation blend
// from `from` to `to`. With `from` unset, or set to the object itself, the start is where the
// object stands when the run starts (after the delay), so "from me to there" flies in a straight
// line. A `from` that is another object is followed live, as is `to`.

#include "engine/tween/UITweener.h"

namespace wr {

class TweenTransform : public UITweener {
    WR_COMPONENT(TweenTransform, UITweener)
public:
    Ref<SceneObject> from;
    Ref<SceneObject> to;
    /// Makes the object a child of `to` (keeping where it is) when the run finishes.
    bool parentWhenFinished = false;

    /// Flies obj onto target over durationSec, from where obj is now.
    static TweenTransform* Begin(SceneObject* obj, float durationSec, SceneObject* target, float delaySec = 0);

protected:
    void OnUpdate(float blend, bool isFinished) override;
    void OnRunStart() override;

private:
    void TakeStart();
    Vec3 m_startPos{};
    float m_startRotDeg = 0;
    bool m_haveStart = false;
};

}  // namespace wr
