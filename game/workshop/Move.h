#pragma once
// A conveyor belt strip: slides left with the parts while the conveyor runs and wraps round, so
// two strips (at x 0 and 1024) make an endless belt.

#include "engine/scene/Component.h"

namespace wr {

class Move : public Component {
    WR_COMPONENT(Move, Component)
public:
    float WrapX = 1024;
    void Start() override;
    void Update() override;
};

}  // namespace wr
