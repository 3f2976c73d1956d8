#pragma once
// Turns a fitted wheel about its own axis while the departing vehicle's wheels turn.

#include "engine/scene/Component.h"

namespace wr {

class WheelRotation : public Component {
    WR_COMPONENT(WheelRotation, Component)
public:
    static constexpr float kDegPerSec = 150;
    void Update() override;
};

}  // namespace wr
