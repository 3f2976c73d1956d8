/*
 * Works out the scale at which ActiveHeight design units span 2 world units, and writes it onto
 * the root's own transform. The other measures derive from ActiveHeight, which reads the display
 * size at each call, so a resized screen is picked up by the next LateUpdate.
 */
#include "engine/ui/UIRoot.h"

#include "engine/platform/Display.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace wr {
namespace {
std::vector<UIRoot*>& Roots() {
    static std::vector<UIRoot*> v;
    return v;
}
}  // namespace

WR_REGISTER_COMPONENT(UIRoot) { t.Field("manualHeight", &UIRoot::manualHeight); }

UIRoot::UIRoot() {
    wantsUpdate = wantsFixedUpdate = false;
    Roots().push_back(this);
}

UIRoot::~UIRoot() { std::erase(Roots(), this); }

const std::vector<UIRoot*>& UIRoot::GetList() { return Roots(); }

float UIRoot::Scale() const { return 2.0f / ActiveHeight(); }

float UIRoot::ActiveHeight() const {
    // The layouts are made for 4:3; a narrower screen keeps their whole width.
    constexpr float kNarrowestAspect = 4.0f / 3.0f;
    // At least 1, so Scale never divides by zero.
    const float height = static_cast<float>(std::max(1, manualHeight));
    const float aspect = static_cast<float>(Display::GetWidth()) / static_cast<float>(Display::GetHeight());
    // On a 1000x1000 screen the aspect is 1, so 768 becomes 1024, and ActiveWidth is 1024 too.
    return aspect >= kNarrowestAspect ? height : height * kNarrowestAspect / aspect;
}

float UIRoot::ActiveWidth() const {
    return ActiveHeight() * static_cast<float>(Display::GetWidth()) / static_cast<float>(Display::GetHeight());
}

float UIRoot::PixelSizeAdjustment() const { return ActiveHeight() / static_cast<float>(Display::GetHeight()); }

void UIRoot::UpdateScale() {
    const float s = Scale();
    const Vec3 cur = GetTransform().GetLocalScale();
    // Leaves the transform alone while the scale is unchanged.
    if (cur.x != s || cur.y != s || cur.z != s) GetTransform().SetLocalScale({s, s, s});
}

void UIRoot::Awake() { UpdateScale(); }
void UIRoot::LateUpdate() { UpdateScale(); }

}  // namespace wr
