#include "engine/ui/UIAnchor.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRoot.h"

namespace wr {

WR_REGISTER_COMPONENT(UIAnchor) { t.Field("side", &UIAnchor::side).Field("offset", &UIAnchor::offset); }

UIAnchor::UIAnchor() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
}

void UIAnchor::Place() {
    const UIRoot* root = GetComponentInParent<UIRoot>();
    if (!root) return;
    const float halfW = root->ActiveWidth() / 2, halfH = root->ActiveHeight() / 2;
    float x = 0, y = 0;
    switch (side) {
        case UIAnchorSide::Left:
        case UIAnchorSide::TopLeft:
        case UIAnchorSide::BottomLeft:
            x = -halfW;
            break;
        case UIAnchorSide::Right:
        case UIAnchorSide::TopRight:
        case UIAnchorSide::BottomRight:
            x = halfW;
            break;
        default:
            break;
    }
    switch (side) {
        case UIAnchorSide::Top:
        case UIAnchorSide::TopLeft:
        case UIAnchorSide::TopRight:
            y = halfH;
            break;
        case UIAnchorSide::Bottom:
        case UIAnchorSide::BottomLeft:
        case UIAnchorSide::BottomRight:
            y = -halfH;
            break;
        default:
            break;
    }
    Transform& t = GetTransform();
    const Vec3 was = t.GetLocalPosition();
    t.SetLocalPosition({x + offset.x, y + offset.y, was.z});
}

}  // namespace wr
