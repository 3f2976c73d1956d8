#pragma once
// Tweens the alpha of what draws the object: its UI widget, else its UI panel, else its sprite
// renderer (see AlphaTarget).

#include "engine/anim/AlphaTarget.h"
#include "engine/tween/UITweener.h"

namespace wr {

class TweenAlpha : public UITweener {
    WR_COMPONENT(TweenAlpha, UITweener)
public:
    float from = 1;
    float to = 1;

    /// The current alpha; 1 when the object has nothing with an alpha.
    float GetValue();
    void SetValue(float a);
    void SetStartToCurrentValue() { from = GetValue(); }
    void SetEndToCurrentValue() { to = GetValue(); }

    /// Fades obj from its current alpha to `alpha` over durationSec (adds the component when
    /// missing; resets it to a plain one-shot). With no duration it jumps there at once and
    /// finishes (callbacks included) on the next advance.
    static TweenAlpha* Begin(SceneObject* obj, float durationSec, float alpha, float delaySec = 0);

protected:
    void OnUpdate(float blend, bool isFinished) override;

private:
    const AlphaTarget& Target();
    AlphaTarget m_target;
};

}  // namespace wr
