#pragma once
// Keeps its object at a side or corner of the screen, for screens of any width: the UI root is
// always 768 design units high but as wide as the screen's aspect makes it. Children placed
// relative to the anchor stay the same distance from that edge.
//
//   {"name": "TopRight", "components": [{"type": "UIAnchor", "side": "TopRight"}], "children": [...]}

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace wr {

WR_ENUM(AnchorSide, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

class Camera;

class UIAnchor : public Component {
    WR_COMPONENT(UIAnchor, Component)
public:
    AnchorSide side = AnchorSide::Center;

    /// Moves the object onto its side of the screen now (Start and every LateUpdate do it).
    void Place();

    /// The fraction of the screen a side stands for: (0, 0) bottom left to (1, 1) top right.
    static Vec2 ViewportOf(AnchorSide side);

    void Start() override;
    void LateUpdate() override;

private:
    Camera* FindCamera() const;
};

}  // namespace wr
