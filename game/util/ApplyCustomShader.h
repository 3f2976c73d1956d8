#pragma once
// Objects from a bundle carry the materials the bundle was built with; this swaps each material
// of the object's renderer for the application's own one of the same name, so that what draws is
// what this build ships (render queue, blend, tint).

#include "engine/scene/Component.h"

namespace wr {

class ApplyCustomShader : public Component {
    WR_COMPONENT(ApplyCustomShader, Component)
public:
    ApplyCustomShader();
    void Start() override;
};

}  // namespace wr
