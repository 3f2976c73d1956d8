/*
 * Keeps a list of living cameras and converts between world, screen, viewport and renderer pixel
 * coordinates. The conversions draw on the display size, the rect that carves the viewport out of
 * it, and the scale from PixelsPerUnit, all worked out afresh on each call. Constructor and
 * destructor keep the list in step, and GetMain and GetAllCameras pick from it the cameras that
 * are in the world and enabled.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Display.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace wr {
namespace {

std::vector<Camera*>& Registry() {
    static std::vector<Camera*> v;
    return v;
}
uint64_t s_nextSeq = 1;

float ScreenW() { return static_cast<float>(Display::GetWidth()); }
float ScreenH() { return static_cast<float>(Display::GetHeight()); }

}  // namespace

WR_REGISTER_COMPONENT(Camera) {
    t.Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
}

// The sequence number records creation order and settles ties in depth.
Camera::Camera() : m_seq(s_nextSeq++) {
    wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false;
    Registry().push_back(this);
}

// The list holds plain pointers, so a destroyed camera must leave it, and s_current must not keep
// aiming at it.
Camera::~Camera() {
    std::erase(Registry(), this);
    if (s_current == this) s_current = nullptr;
}

// At least 1 pixel, so a viewport of no height does not make GetAspect divide by zero.
float Camera::GetPixelWidth() const { return std::max(1.0f, ScreenW() * rect[2]); }
float Camera::GetPixelHeight() const { return std::max(1.0f, ScreenH() * rect[3]); }
float Camera::GetAspect() const { return GetPixelWidth() / GetPixelHeight(); }

// A height of 720 pixels and size 5 give 720 / (2 * 5) = 72. The floor of 1e-6 keeps a zero size
// from dividing by zero and a negative one from mirroring the picture.
float Camera::PixelsPerUnit() const {
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return GetPixelHeight() / (2 * size);
}

Rect2 Camera::ViewRect() const {
    const Vec2 c = GetTransform().GetPosition().GetXY();
    const float h = orthographicSize, w = orthographicSize * GetAspect();
    return {{c.x - w, c.y - h}, {c.x + w, c.y + h}};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = GetTransform().GetPosition();
    const float ppu = PixelsPerUnit();
    return {ScreenW() * rect[0] + GetPixelWidth() * 0.5f + (world.x - c.x) * ppu,
            ScreenH() * rect[1] + GetPixelHeight() * 0.5f + (world.y - c.y) * ppu, world.z - c.z};
}

// Inverse of WorldToScreenPoint in x and y, so both must use the same offset and scale.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 c = GetTransform().GetPosition();
    const float ppu = PixelsPerUnit();
    return {c.x + (screen.x - ScreenW() * rect[0] - GetPixelWidth() * 0.5f) / ppu,
            c.y + (screen.y - ScreenH() * rect[1] - GetPixelHeight() * 0.5f) / ppu, c.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 s = WorldToScreenPoint(world);
    return {(s.x - ScreenW() * rect[0]) / GetPixelWidth(), (s.y - ScreenH() * rect[1]) / GetPixelHeight(), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint(
        {ScreenW() * rect[0] + viewport.x * GetPixelWidth(), ScreenH() * rect[1] + viewport.y * GetPixelHeight(), 0});
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    return {(screen.x - ScreenW() * rect[0]) / GetPixelWidth(), (screen.y - ScreenH() * rect[1]) / GetPixelHeight(), screen.z};
}

Affine2 Camera::WorldToPixels() const {
    const Vec3 c = GetTransform().GetPosition();
    const float ppu = PixelsPerUnit();
    // x' = ox + (x - cx) * ppu ; y' = oy - (y - cy) * ppu, with o the viewport centre on the pixel grid.
    const float ox = ScreenW() * rect[0] + GetPixelWidth() * 0.5f;
    // Turns the centre's height from y up to y down. On a 1280 × 720 display with the full rect,
    // size 5 and the camera at (2, 1), the offsets returned are 640 - 2 * 72 = 496 and 360 + 1 *
    // 72 = 432, so world (2, 1) lands on pixel (640, 360).
    const float oy = ScreenH() - (ScreenH() * rect[1] + GetPixelHeight() * 0.5f);
    return {ppu, 0, 0, -ppu, ox - c.x * ppu, oy + c.y * ppu};
}

std::vector<Camera*> Camera::GetAllCameras() {
    std::vector<Camera*> v;
    GetAllCameras(v);
    return v;
}

void Camera::GetAllCameras(std::vector<Camera*>& v) {
    v.clear();
    for (Camera* c : Registry())
        if (c->GetGameObject() && c->GetGameObject()->InWorld() && c->IsActiveAndEnabled()) v.push_back(c);
    std::sort(v.begin(), v.end(),
              [](Camera* a, Camera* b) { return a->depth != b->depth ? a->depth < b->depth : a->m_seq < b->m_seq; });
}

Camera* Camera::GetMain() {
    // The tagged one first; else the lowest in draw order (depth, then creation).
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->GetGameObject() || !c->GetGameObject()->InWorld() || !c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject()->CompareTag("MainCamera")) return c;
        // The same order as GetAllCameras, found in one pass without sorting.
        if (!first || c->depth < first->depth || (c->depth == first->depth && c->m_seq < first->m_seq)) first = c;
    }
    return first;
}

}  // namespace wr
