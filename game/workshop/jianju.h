#pragma once
// Spreads the workshop layout on screens wider than 4:3: keeps the object at its design x times
// the widening, always at y 0 of its parent.

#include "engine/scene/Component.h"

namespace wr {

class jianju : public Component {
    WR_COMPONENT(jianju, Component)
public:
    Vec3 DesignPos{};
    void Start() override;
    void Update() override;

private:
    void Place();
};

}  // namespace wr
