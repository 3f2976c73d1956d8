#pragma once
// The full-screen white overlay that scene transitions fade through. One instance, made on first
// use as "Fade Scene", kept across scene changes and never destroyed; once uncovered it stays at
// opacity 0.

#include "engine/scene/Component.h"

namespace wr {

class FadeScene : public Component {
    WR_COMPONENT(FadeScene, Component)
public:
    FadeScene();

    /// Opacity units per second per immediate-mode call; with two calls a frame a fade takes
    /// about 1/6 s, well inside the 0.3 s pause that follows each FadeOut.
    static constexpr float kSpeed = 3.0f;

    /// Starts covering the screen: opacity from 0 towards 1.
    static void FadeOut();
    /// Starts uncovering it: opacity from 1 towards 0.
    static void FadeIn();
    /// The overlay, made on first use.
    static FadeScene* Instance();
    /// The overlay's current opacity; 0 when it has not been made yet.
    static float Opacity();

    /// White; a is the current opacity.
    Color color{1, 1, 1, 0};
    /// +1 fading to white, -1 fading from white.
    float direction = -1;

    void OnGUI() override;

private:
    void Begin(float opacity, float dir);
    static inline Ref<FadeScene> s_instance;
};

}  // namespace wr
