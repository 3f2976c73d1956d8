#pragma once
// A conveyor roller: turns while the conveyor runs.

#include "engine/scene/Component.h"

namespace wr {

class Rotate : public Component {
    WR_COMPONENT(Rotate, Component)
public:
    /// Degrees per frame.
    static constexpr float kDegPerFrame = 2;
    void Update() override;
};

}  // namespace wr
