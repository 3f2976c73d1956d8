#pragma once
// Feeds the frame's finger events from the input layer (touches and the mouse's left button,
// already numbered there) to the scene's GestureController, once a frame in the input step.

#include "engine/core/EngineSystem.h"

namespace wr {

class GestureSystem : public EngineSystem {
public:
    static GestureSystem& Instance();
    const char* Name() const override { return "Gesture"; }
    /// After the input system has read the frame's events (and after the UI's own handlers).
    int Order() const override { return 100; }

    void Reset() override;
    void BeginFrame() override;
};

}  // namespace wr
