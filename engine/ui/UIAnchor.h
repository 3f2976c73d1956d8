#pragma once
// Keeps its object at a side or corner of the screen, plus an offset in design units, whatever
// the screen's shape: the UI root fits the height, so only the x of the left and right sides
// changes with the aspect. Meant for direct children of a UI root (the root's centre is the
// screen's); placed again every frame, after the updates, so a resize is followed at once.
//
//   {"type": "UIAnchor", "side": "TopRight", "offset": [-80, -90]}

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace wr {

WR_ENUM(UIAnchorSide, Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight)

class UIAnchor : public Component {
    WR_COMPONENT(UIAnchor, Component)
public:
    UIAnchor();
    UIAnchorSide side = UIAnchorSide::Center;
    Vec2 offset{};  ///< design units from the side, x to the right and y up

    /// Moves the object now.
    void Place();

    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
};

}  // namespace wr
