#pragma once
// Moves a few buttons on very wide screens (more than twice as wide as high), where the corner
// layout made for ordinary phones would crowd the edge. Static helpers only: no instances.

#include "engine/core/Enum.h"

#include <functional>

namespace wr {

class SceneObject;

WR_ENUM(DetectionType, None, Home, Ad, AdClose, Rate)

class Detection {
public:
    /// The main camera's aspect ratio (the screen's when there is no camera).
    static float AspectRatio();
    /// Wider than 2:1; exactly 2:1 is not wide.
    static bool IsWideScreen();

    /// On a wide screen, sets the object's local x to the value of its type (y and z stay).
    static void AdjustForWideScreen(SceneObject* obj, DetectionType type);
    /// On a wide screen, runs the action at once.
    static void IfWideScreen(const std::function<void()>& action);

    /// The local x a type gives on a wide screen; false for None.
    static bool WideX(DetectionType type, float& x);
};

}  // namespace wr
