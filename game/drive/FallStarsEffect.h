#pragma once
// The falling-stars celebration under a vehicle button of the selection row: the button of the
// vehicle that has just finished its level sends "SuccessEffect", and 30 stars burst up and out
// from the top of the card, fall and fade.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLoader.h"

namespace wr {

class FallStarsEffect : public Component {
    WR_COMPONENT(FallStarsEffect, Component)
public:
    FallStarsEffect();

    /// The falling star template.
    PrefabRef Star;

    static constexpr int kStars = 30;
    /// Where the stars start, local units of the effect: the card's top edge.
    static constexpr Vec3 kStart{0, 85, 0};

    void SuccessEffect();
    /// How often the celebration was asked for.
    int requests = 0;

private:
    Routine Celebrate();
};

}  // namespace wr
