#pragma once
// The level camera: follows its target inside fixed bounds. The bounds are edited for the 4:3
// design aspect and narrow on wider screens, which show more of the level (400 local units per
// unit of aspect, on each side). Positions are local: camera and target share the level's units.

#include "engine/scene/Component.h"

namespace wr {

class CameraFollow : public Component {
    WR_COMPONENT(CameraFollow, Component)
public:
    CameraFollow();

    Vec2 DefaultResolution{1024, 768};
    float xSmooth = 1;
    float ySmooth = 1;
    Vec2 maxXAndY{};
    Vec2 minXAndY{};
    /// What the camera follows; nothing happens while it is unset.
    Ref<SceneObject> Target;

    void Start() override;
    void LateUpdate() override;

    /// The bounds after the aspect correction of Start.
    static void AdjustBounds(float aspect, Vec2 defaultResolution, Vec2& maxXAndY, Vec2& minXAndY);
};

}  // namespace wr
