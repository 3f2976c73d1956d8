#pragma once
// Advances the animators and skeleton animations once a frame, after the tweens.

#include "engine/core/EngineSystem.h"

namespace wr {

class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Instance();
    const char* Name() const override { return "Animation"; }
    /// After the tween system (order 0), so an animated property wins over a tweened one.
    int Order() const override { return 10; }
    void AfterRoutines() override;
};

}  // namespace wr
