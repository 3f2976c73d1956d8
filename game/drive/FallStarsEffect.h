#pragma once
// The falling-stars celebration under a vehicle button. The stars themselves come with the
// driving levels; until then the celebration only says that it was asked for.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectLoader.h"

namespace wr {

class FallStarsEffect : public Component {
    WR_COMPONENT(FallStarsEffect, Component)
public:
    /// The falling star template.
    PrefabRef Star;
    void SuccessEffect();
    /// How often the celebration was asked for (tests read it).
    int requests = 0;
};

}  // namespace wr
