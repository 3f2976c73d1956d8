/*
 * Moves the camera towards its target after the frame's updates and holds it inside a rectangle.
 * Start corrects that rectangle once for the screen's aspect, and LateUpdate then reads the
 * corrected values.
 */
#include "game/drive/CameraFollow.h"

#include "engine/render/Camera.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(CameraFollow) {
    t.Field("DefaultResolution", &CameraFollow::DefaultResolution)
        .Field("xSmooth", &CameraFollow::xSmooth)
        .Field("ySmooth", &CameraFollow::ySmooth)
        .Field("maxXAndY", &CameraFollow::maxXAndY)
        .Field("minXAndY", &CameraFollow::minXAndY)
        .Field("Target", &CameraFollow::Target);
}

CameraFollow::CameraFollow() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
}

void CameraFollow::AdjustBounds(float aspect, Vec2 defaultResolution, Vec2& maxXAndY, Vec2& minXAndY) {
    const float design = defaultResolution.y != 0 ? defaultResolution.x / defaultResolution.y : 4.0f / 3.0f;
    // At 16:9 against 4:3 the difference is 0.444, so a maximum of 1000 becomes about 822 and a
    // minimum of -1000 about -822. A narrower screen widens the range instead. The change is made
    // in place, so a second call would shift the bounds again.
    maxXAndY.x += (aspect - design) * -400.0f;
    minXAndY.x += (aspect - design) * 400.0f;
}

void CameraFollow::Start() {
    const Camera* cam = GetComponent<Camera>();
    const float aspect = cam ? cam->GetAspect() : DefaultResolution.x / DefaultResolution.y;
    AdjustBounds(aspect, DefaultResolution, maxXAndY, minXAndY);
}

void CameraFollow::LateUpdate() {
    SceneObject* target = Target.Get();
    if (!target) return;
    Transform& t = GetTransform();
    const Vec3 from = t.GetLocalPosition();
    const Vec3 to = target->GetTransform().GetLocalPosition();
    const float since = Time::GetTime();
    float x = math::Lerp(from.x, to.x, std::clamp(since * xSmooth, 0.0f, 1.0f));
    float y = math::Lerp(from.y, to.y, std::clamp(since * ySmooth, 0.0f, 1.0f));
    // The minimum is applied last, so it wins if the two bounds ever cross.
    if (x > maxXAndY.x) x = maxXAndY.x;
    if (y > maxXAndY.y) y = maxXAndY.y;
    if (x < minXAndY.x) x = minXAndY.x;
    if (y < minXAndY.y) y = minXAndY.y;
    t.SetLocalPosition({x, y, from.z});
}

}  // namespace wr
