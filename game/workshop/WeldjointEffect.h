#pragma once
// Welding sparks under an outline: when its part is fitted, the frames name01, name02 ... play
// one every 0.1 s with the "welding" sound, and the sparks are gone after 0.6 s.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>

namespace wr {

class UISprite;

class WeldjointEffect : public Component {
    WR_COMPONENT(WeldjointEffect, Component)
public:
    /// Frame sprite names: {0} is the tens digit and {1} the units digit of the frame number.
    std::string sFormat = "name{0}{1}";
    int32_t iStart = 1;
    int32_t iCount = 12;
    float fWaitSecond = 0.1f;
    /// Seconds after which the effect object is destroyed.
    float continueTime = 0.6f;
    int32_t Frame = 1;

    void weldjointEffectBegin();

    void Awake() override;

private:
    Routine Frames();
    Ref<UISprite> m_sprite;
    bool m_begun = false;
};

}  // namespace wr
