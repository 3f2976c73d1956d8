#pragma once
// The first scene of the build: the studio's brand sequence, timed to its five sounds, then on
// to the logo with no fade.

#include "engine/scene/Component.h"

namespace wr {

class SplashScreen : public Component {
    WR_COMPONENT(SplashScreen, Component)
public:
    /// The brand animation; inactive until the sequence starts.
    Ref<SceneObject> _Quorvale;

    void Start() override;

private:
    Routine Sequence();
};

}  // namespace wr
