#pragma once
// Moves an object (its own by default) with the finger that drags it: the drag delta in screen
// pixels becomes world units through the camera that saw the press and moves the object's world
// position. movement limits the world axes: (1, 0) drags only sideways.

#include "engine/scene/Component.h"

namespace wr {

class UIDragObject : public Component {
    WR_COMPONENT(UIDragObject, Component)

public:
    UIDragObject();

    Ref<SceneObject> target;   ///< what moves; null: this object
    Vec2 movement{1, 1};       ///< multiplies the delta per axis
    bool bringToFront = true;  ///< a pressed widget draws above its siblings while dragged

    void OnPress(bool isDown) override;
    void OnDrag(Vec2 deltaPixels) override;

private:
    int m_savedDepth = 0;
    bool m_raised = false;
};

}  // namespace wr
