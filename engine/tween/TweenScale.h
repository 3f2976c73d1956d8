#pragma once
// Tweens an object's local scale from `from` to `to`.

#include "engine/tween/UITweener.h"

namespace wr {

class TweenScale : public UITweener {
    WR_COMPONENT(TweenScale, UITweener)
public:
    Vec3 from{1, 1, 1};
    Vec3 to{1, 1, 1};

    Vec3 GetValue() const;
    void SetValue(Vec3 v);
    void SetStartToCurrentValue() { from = GetValue(); }
    void SetEndToCurrentValue() { to = GetValue(); }

    /// Scales obj from its current scale to `scale` over durationSec (adds the component when
    /// missing; resets it to a plain one-shot). With no duration it jumps there at
    /// once and finishes (callbacks included) on the next advance.
    static TweenScale* Begin(SceneObject* obj, float durationSec, Vec3 scale, float delaySec = 0);

protected:
    void OnUpdate(float blend, bool isFinished) override;
};

}  // namespace wr
