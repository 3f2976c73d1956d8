#pragma once
// The outline of a part on the vehicle: where it belongs, which kind of part it takes, and the
// blinking that points the outlines of the current step out one after another.

#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class UISprite;
class TweenAlpha;

class PartShadow : public Component {
    WR_COMPONENT(PartShadow, Component)
public:
    int32_t PartId = 0;
    /// The outlines of the current step, in the order in which the step shows them.
    static inline std::vector<PartShadow*> CurrentPartShadow;
    bool IsWheel = false;
    bool WheelRotation = false;
    bool SimilarCover = false;
    Ref<TweenAlpha> tweenAlpha;
    /// Seconds of one blink half-cycle.
    float BlinkPeriod = 0.5f;
    /// Seconds into the current blink cycle.
    float BlinkTimer = 0;
    Ref<UISprite> sprite;

    /// Shows the outline solid and stops its blinking.
    void StopBlink();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace wr
