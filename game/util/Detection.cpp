/*
 * Decides whether the display is wide and applies fixed x positions by type. The public helpers
 * all rest on AspectRatio, which is computed anew for each call.
 */
#include "game/util/Detection.h"

#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace wr {

// 2400 x 1080 gives 2.22 and is wide; 2160 x 1080 gives exactly 2.0 and is not.
bool Detection::IsWideScreen() { return AspectRatio() > 2.0f; }

float Detection::AspectRatio() {
    if (Camera* cam = Camera::GetMain()) return cam->GetAspect();
    const int h = Engine::Get().ScreenHeight();
    // A height of 0 would divide by zero; 1.0 is returned instead, which counts as not wide.
    return h > 0 ? static_cast<float>(Engine::Get().ScreenWidth()) / static_cast<float>(h) : 1.0f;
}

bool Detection::WideX(DetectionType type, float& x) {
    switch (type) {
        case DetectionType::Home:
            x = 50;
            return true;
        case DetectionType::Ad:
            x = -170;
            return true;
        case DetectionType::AdClose:
            x = -432.3f;
            return true;
        case DetectionType::Rate:
            x = -3.5f;
            return true;
        case DetectionType::None:
            break;
    }
    return false;
}

void Detection::AdjustForWideScreen(SceneObject* obj, DetectionType type) {
    float x = 0;
    // WideX fills x here, and its false for None leaves the object where it is.
    if (!obj || !WideX(type, x) || !IsWideScreen()) return;
    Vec3 p = obj->GetTransform().GetLocalPosition();
    p.x = x;
    obj->GetTransform().SetLocalPosition(p);
}

void Detection::IfWideScreen(const std::function<void()>& action) {
    if (action && IsWideScreen()) action();
}

}  // namespace wr
