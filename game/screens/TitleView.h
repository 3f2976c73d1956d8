#pragma once
// The title screen: its music, the English or the Chinese title (the Chinese one builds itself
// word by word), and the pulsing play button that leads to the vehicle selection.

#include "engine/scene/Component.h"

namespace wr {

class TitleView : public Component {
    WR_COMPONENT(TitleView, Component)
public:
    /// The play button: carries the pulsing TweenScale and a collider for taps.
    Ref<SceneObject> Play;
    Ref<SceneObject> _TitleEn;
    Ref<SceneObject> _TitleCn;
    /// Pieces of the Chinese title, each with an Animator that has an "Appear" state.
    Ref<SceneObject> _TitlePartA;
    Ref<SceneObject> _TitlePartB;
    Ref<SceneObject> _TitlePartC;
    Ref<SceneObject> _Wheel;

    /// Seconds between the steps of the Chinese title's appearance.
    static constexpr float kAppearStepSec = 0.3f;

    void Start() override;
    /// The play button's tap, wired in the scene: the first one bounces the button and leaves
    /// for the vehicle selection; later ones do nothing.
    void OnPlay();

    bool IsPressed() const { return m_pressed; }

private:
    bool m_pressed = false;
};

}  // namespace wr
