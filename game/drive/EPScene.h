#pragma once
// A level's second music starter: plays the music that belongs to the active scene's name. A scene
// that carries both this and MS_Exp plays its music once (a looping named sound is not restarted).

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace wr {

class EPScene : public Component {
    WR_COMPONENT(EPScene, Component)
public:
    EPScene();

    Ref<SceneObject> CarPos;
    Ref<SceneObject> CarPlane;
    Ref<Camera> MyCamera;

    void Start() override;
};

}  // namespace wr
