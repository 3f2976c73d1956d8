/*
 * Turns the chosen side into a viewport fraction, asks the camera for the world point there and
 * moves the object onto it, at Start and again in each LateUpdate.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRoot.h"

namespace wr {

WR_REGISTER_COMPONENT(UIAnchor) { t.Field("side", &UIAnchor::side); }

Vec2 UIAnchor::ViewportOf(AnchorSide s) {
    // BottomLeft is 6, column 0 and row 2, giving (0, 0); Right is 5, column 2 and row 1, giving
    // (1, 0.5).
    const int i = static_cast<int>(s);
    // The enumeration runs row by row from the top left.
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

Camera* UIAnchor::FindCamera() const {
    // The camera of this UI tree, else the main one.
    if (auto* root = GetComponentInParent<UIRoot>())
        if (Camera* cam = root->GetGameObject()->GetComponentInChildren<Camera>()) return cam;
    return Camera::GetMain();
}

void UIAnchor::Place() {
    Camera* cam = FindCamera();
    if (!cam) return;
    const Vec2 vp = ViewportOf(side);
    const Vec3 world = cam->ViewportToWorldPoint({vp.x, vp.y, 0});
    Transform& t = GetTransform();
    const Vec3 old = t.GetLocalPosition();
    Vec2 local{world.x, world.y};
    if (Transform* parent = t.GetParent()) local = parent->InverseTransformPoint(local);
    // Only x and y follow the screen. An unchanged position is not written again.
    if (local.x != old.x || local.y != old.y) t.SetLocalPosition({local.x, local.y, old.z});
}

void UIAnchor::Start() { Place(); }

void UIAnchor::LateUpdate() { Place(); }

}  // namespace wr
