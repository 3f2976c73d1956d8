#pragma once
// Tweens an object's local position from `from` to `to`.

#include "engine/tween/UITweener.h"

namespace wr {

class TweenPosition : public UITweener {
    WR_COMPONENT(TweenPosition, UITweener)
public:
    Vec3 from{};
    Vec3 to{};

    Vec3 GetValue() const;
    void SetValue(Vec3 v);
    void SetStartToCurrentValue() { from = GetValue(); }
    void SetEndToCurrentValue() { to = GetValue(); }

    /// Moves obj from where it is to local position `pos` over durationSec (adds the component
    /// when missing; resets it to a plain one-shot). With no duration it jumps there at
    /// once and finishes (callbacks included) on the next advance.
    static TweenPosition* Begin(SceneObject* obj, float durationSec, Vec3 pos, float delaySec = 0);

protected:
    void OnUpdate(float blend, bool isFinished) override;
};

}  // namespace wr
