/*
 * Scrolls the row of car buttons sideways by drag. Start works out the limits from the camera's
 * aspect, places the row and numbers the buttons; OnDragMove then keeps the row between those
 * limits. The gesture handlers exist only while the component is enabled.
 */
#include "game/workshop/SelectView.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/workshop/CarButton.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(SelectView) { t.Field("CarButtons", &SelectView::CarButtons).Field("SwipeSpeed", &SelectView::SwipeSpeed); }

// A wider screen leaves less to scroll. 4:3 gives 2048 and a limit of 380; 16:9 gives 2730 and 380
// - 204.6, floored to 175. At the cap of 3325 the result is -4, which makes MinX positive and
// turns dragging off.
int32_t SelectView::ScrollLimit(float cameraAspect) {
    const int wide = std::clamp(static_cast<int>(std::floor(cameraAspect * 1536.0f)), 2048, 3325);
    return static_cast<int32_t>(std::floor((wide - 2048) * -0.3 + 380));
}

void SelectView::Awake() {
    const int w = Engine::Get().ScreenWidth();
    DragScale = w > 0 ? 1024.0f / static_cast<float>(w) : 1.0f;
}

void SelectView::OnEnable() {
    m_move = Gestures::OnDragMove(this, [this](const DragEvent& e) { OnDragMove(e); });
    m_end = Gestures::OnDragEnd(this, [](const DragEvent&) {});
}

void SelectView::OnDisable() {
    // The move handler captures this, so it must not outlive the enabled state.
    Gestures::Remove(m_move);
    Gestures::Remove(m_end);
    m_move = m_end = 0;
}

void SelectView::Start() {
    const Camera* cam = Camera::GetMain();
    const int32_t a = ScrollLimit(cam ? cam->GetAspect() : 4.0f / 3.0f);
    MinX = -a;
    MaxX = a;
    if (MgrAudio* audio = App::Audio()) audio->Play("114_loop3", true, 1, 1);
    const Vec3 p = GetTransform().GetLocalPosition();
    GetTransform().SetLocalPosition({static_cast<float>(MaxX), p.y, 0});
    for (size_t i = 0; i < CarButtons.size(); ++i) {
        CarButton* button = CarButtons[i].Get();
        if (!button) {
            // An empty slot is skipped but keeps its index, so the later buttons' numbers do not
            // shift.
            Log::Warning("{}: CarButtons[{}] is empty", GetGameObject()->Path(), i);
            continue;
        }
        button->Init(static_cast<int>(i));
        button->_SelectView = Ref<SelectView>(this);
    }
}

void SelectView::OnDragMove(const DragEvent& e) {
    // Only a row wider than the screen moves.
    if (!(MinX < 0 && MaxX > 0)) return;
    // On a 2048 pixel wide screen DragScale is 0.5, so 100 pixels in a 0.02 s frame move the row
    // 0.1 world units.
    const float worldX = e.delta.x * DragScale * Time::GetDeltaTime() * 0.1f;
    const Vec2 step = GetTransform().GetRight() * worldX;
    const Vec3 world = GetTransform().GetPosition();
    GetTransform().SetPosition({world.x + step.x, world.y + step.y, world.z});
    // The step is made in world space, but the limits are local, so the position is read back
    // before clamping.
    Vec3 p = GetTransform().GetLocalPosition();
    if (p.x < static_cast<float>(MinX))
        p.x = static_cast<float>(MinX);
    else if (p.x > static_cast<float>(MaxX))
        p.x = static_cast<float>(MaxX);
    GetTransform().SetLocalPosition(p);
}

}  // namespace wr
