#pragma once
// Advances the tween components and the value tweens once a frame, after the routines.
// Reset (between tests) ends every value tween.

#include "engine/core/EngineSystem.h"

namespace wr {

class TweenSystem : public EngineSystem {
public:
    static TweenSystem& Instance();
    const char* Name() const override { return "Tween"; }
    void Reset() override;
    void AfterRoutines() override;
};

}  // namespace wr
