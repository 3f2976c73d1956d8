#pragma once
// A star over the finished vehicle: hidden until "ShowFlashStars", then after a short random
// delay it appears at a random size, pulses three times and is gone.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace wr {

class UISprite;

class FlashStar : public Component {
    WR_COMPONENT(FlashStar, Component)
public:
    /// Seconds of each half of a pulse.
    float Duration = 0.25f;
    /// The pulse size factor (the pulse itself uses kPulse).
    float MaxSize = 1.3f;
    /// Length of the window in which the star starts.
    float ContinueTime = 2;
    Vec3 BaseScale{1, 1, 1};

    static constexpr float kPulse = 1.3f;

    /// The size factor for a random draw r in 0..1.
    static float SizeFor(float r);

    void ShowFlashStars();

    void Start() override;

private:
    Routine Flash();
    UISprite* Sprite() const;
};

}  // namespace wr
