#pragma once
// Scene dressing: drifts along its own right axis at a random speed and, past half of
// MoveWidth, jumps back to the other side with a new speed.

#include "engine/scene/Component.h"

namespace wr {

class CloudMove : public Component {
    WR_COMPONENT(CloudMove, Component)
public:
    CloudMove();

    int MoveWidth = 4096;    ///< local units of one full sweep
    float MinSpeed = 0.01f;  ///< units per second
    float MaxSpeed = 0.05f;

    float GetSpeed() const { return m_speed; }

    void Start() override;
    void Update() override;

private:
    float m_speed = 0;
};

}  // namespace wr
