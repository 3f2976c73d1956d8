/*
 * A press raises the depth of the target's widget and the release puts it back, while each drag
 * moves the target by the scaled finger delta.
 */
#include "engine/ui/UIDragObject.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"

namespace wr {

WR_REGISTER_COMPONENT(UIDragObject) {
    t.Field("target", &UIDragObject::target)
        .Field("movement", &UIDragObject::movement)
        .Field("bringToFront", &UIDragObject::bringToFront);
}

UIDragObject::UIDragObject() { wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false; }

void UIDragObject::OnPress(bool isDown) {
    if (!bringToFront) return;
    SceneObject* t = target ? target.Get() : GetGameObject();
    auto* w = t ? t->GetComponent<UIWidget>() : nullptr;
    if (!w) return;
    // The flag keeps a second press from saving the raised depth as the original one.
    if (isDown && !m_raised) {
        m_savedDepth = w->depth;
        w->depth += 1000;
        m_raised = true;
    } else if (!isDown && m_raised) {
        w->depth = m_savedDepth;
        m_raised = false;
    }
}

void UIDragObject::OnDrag(Vec2 delta) {
    SceneObject* t = target ? target.Get() : GetGameObject();
    Camera* cam = UICamera::GetCurrentCamera();
    // The current camera is set only while UICamera delivers an event, so a call from elsewhere
    // moves nothing.
    if (!t || !cam) return;
    const float ppu = cam->PixelsPerUnit();
    // A delta of (10, 4) at 2 pixels per unit with movement (1, 0) gives (5, 0).
    const Vec2 worldDelta{delta.x * movement.x / ppu, delta.y * movement.y / ppu};
    Transform& tr = t->GetTransform();
    tr.SetPosition(tr.GetPosition() + Vec3(worldDelta));
}

}  // namespace wr
