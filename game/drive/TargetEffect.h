#pragma once
// The confetti of the finish: 80 pieces made under the effect object burst up and out at once.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectLoader.h"

namespace wr {

class TargetEffect : public Component {
    WR_COMPONENT(TargetEffect, Component)
public:
    TargetEffect();

    /// The confetti piece template.
    PrefabRef TargetEffectItem;

    static constexpr int kPieces = 80;
    /// Where the pieces start, local units of the effect.
    static constexpr Vec3 kStart{0, 30, 0};

    void BeginTargetEffect();

private:
    Routine Burst();
};

}  // namespace wr
