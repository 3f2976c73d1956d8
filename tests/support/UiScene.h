#pragma once
// Builds small UI scenes in code for the rendering, widget and input tests: a UI root with its
// camera (orthographic size 1, so 768 design units fill the screen's height) and widgets on it.

#include "engine/core/Math.h"
#include "engine/render/Atlas.h"

#include <string>

namespace wr {
class Camera;
class SceneObject;
class UIPanel;
class UISprite;
}  // namespace wr

namespace wr::test {

struct UiScene {
    SceneObject* root = nullptr;  ///< carries the UIRoot
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    std::shared_ptr<Atlas> atlas;  ///< Atlases/common (white, panel, dot)

    /// A root at the origin with a camera (depth 10, clear to black) and a UICamera.
    static UiScene Make();

    /// A panel object under parent (the root when null).
    UIPanel* Panel(const std::string& name, int depth, SceneObject* parent = nullptr);
    /// A white sprite of w × h design units at pos (design units), tinted.
    UISprite* Sprite(const std::string& name, Vec2 pos, int w, int h, Color tint, int depth = 0, SceneObject* parent = nullptr);
    /// A sprite with a BoxCollider2D of its size.
    UISprite* Button(const std::string& name, Vec2 pos, int w, int h, Color tint, int depth = 0, SceneObject* parent = nullptr);
    /// Screen pixel of a design-unit position under the root.
    Vec2 Screen(Vec2 design) const;
};

}  // namespace wr::test
