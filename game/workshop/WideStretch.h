#pragma once
// Stretches a workshop picture that tiles (a conveyor belt strip) along x by how much wider than
// 4:3 the screen is, so two strips still meet where the belt wraps round.

#include "engine/scene/Component.h"

namespace wr {

class WideStretch : public Component {
    WR_COMPONENT(WideStretch, Component)
public:
    void Start() override;
};

}  // namespace wr
