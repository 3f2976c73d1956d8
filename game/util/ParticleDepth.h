#pragma once
// Draws the particles of the object's particle system at the depth of its sprite renderer.

#include "engine/scene/Component.h"

namespace wr {

class ParticleDepth : public Component {
    WR_COMPONENT(ParticleDepth, Component)
public:
    ParticleDepth();
    void Start() override;
};

}  // namespace wr
