#pragma once
// What the gesture kit reports. Positions are screen pixels with the origin at the bottom left
// and y up (as cameras take them); fingers are numbered from 0 in the order they touch, a
// lifted finger's number being reused by the next one (the mouse is a finger too).

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace wr {

WR_ENUM(SwipeDirection, None, Up, Down, Left, Right, UpperLeft, UpperRight, LowerLeft, LowerRight)

struct FingerDownEvent {
    int finger = 0;
    Vec2 position;
};

struct FingerUpEvent {
    int finger = 0;
    Vec2 position;
    float timeHeld = 0;  ///< real seconds since the finger went down
};

/// A drag move (once a frame while a dragging finger moves) or a drag end (when it lifts).
struct DragEvent {
    int finger = 0;
    Vec2 position;
    Vec2 delta;       ///< pixels since the previous drag event of this finger (a drag end: since the last move)
    Vec2 totalDelta;  ///< pixels since the finger went down
};

struct SwipeEvent {
    int finger = 0;
    Vec2 position;       ///< where the finger lifted
    Vec2 startPosition;  ///< where it went down
    SwipeDirection direction = SwipeDirection::None;
    float length = 0;  ///< pixels from start to end
    float durationSec = 0;
};

/// The direction of a move: within toleranceDeg of an axis it is that axis, otherwise the
/// diagonal between; None for no move at all.
SwipeDirection SwipeDirectionOf(Vec2 move, float toleranceDeg);

}  // namespace wr
