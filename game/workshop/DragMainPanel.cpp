#include "game/workshop/DragMainPanel.h"

#include "engine/render/Camera.h"
#include "engine/ui/UICamera.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(DragMainPanel) {
    t.Field("dragDirection", &DragMainPanel::dragDirection)
        .Field("dragTarget", &DragMainPanel::dragTarget)
        .Field("Tween", &DragMainPanel::Tween)
        .Field("canDrag", &DragMainPanel::canDrag)
        .Field("dragScale", &DragMainPanel::dragScale)
        .Field("minBorder", &DragMainPanel::minBorder)
        .Field("maxBorder", &DragMainPanel::maxBorder)
        .Field("bufferLength", &DragMainPanel::bufferLength)
        .Field("nearPoints", &DragMainPanel::nearPoints);
}

namespace {

// The object's own axes without its scale: what a direction is in its local frame.
Vec2 Rotate(Vec2 v, float deg) {
    const float r = deg * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

DragMainPanel::DragMainPanel() {
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

Vec2 DragMainPanel::MaskedScale() const {
    switch (dragDirection) {
        case DragDirection::Horizontal:
            return {dragScale.x, 0};
        case DragDirection::Vertical:
            return {0, dragScale.y};
        case DragDirection::Normal:
            break;
    }
    return dragScale;
}

Transform* DragMainPanel::Target() const { return dragTarget ? &dragTarget->GetTransform() : &GetTransform(); }

void DragMainPanel::Start() {
    if (!dragTarget) dragTarget = GetGameObject();
    if (!Tween) Tween = dragTarget->GetComponent<TweenPosition>();
    if (!Tween) {
        // A panel set up without a tween still needs one to slide back; it waits until played.
        Tween = dragTarget->AddComponent<TweenPosition>();
        Tween->SetEnabled(false);
        Tween->duration = 0.3f;
    }
    Tween->ignoreTimeScale = true;
    MinLimit = minBorder - Vec2{bufferLength, bufferLength};
    MaxLimit = maxBorder + Vec2{bufferLength, bufferLength};
    SoftLength = bufferLength * 1.1f;
    m_dragScale = MaskedScale();
}

void DragMainPanel::PlayTweenTo(Vec2 local) {
    if (!Tween) return;
    Tween->to = {local.x, local.y, 0};
    Tween->Restart();
    Tween->PlayForward();
}

void DragMainPanel::OnPress(bool isDown) {
    if (!canDrag) return;
    if (isDown) {
        if (Dragging) return;  // a second finger while one holds the panel
        TouchId = UICamera::GetCurrentTouchID();
        Dragging = true;
        DragStarted = false;
        if (Tween) Tween->SetEnabled(false);
        return;
    }
    if (!Dragging || TouchId != UICamera::GetCurrentTouchID() || !IsEnabled()) return;
    Dragging = false;
    const Vec3 pos = Target()->GetLocalPosition();
    if (Tween) Tween->from = pos;
    const Vec2 clamped{math::Clamp(pos.x, minBorder.x, maxBorder.x), math::Clamp(pos.y, minBorder.y, maxBorder.y)};
    if (clamped.x != pos.x || clamped.y != pos.y) PlayTweenTo(clamped);
    if (!nearPoints.empty()) {
        size_t best = 0;
        float bestDist = Vec2::Distance(pos.GetXY(), nearPoints[0]);
        for (size_t i = 1; i < nearPoints.size(); ++i) {
            const float d = Vec2::Distance(pos.GetXY(), nearPoints[i]);
            if (d < bestDist) {  // strictly nearer: the first point wins a tie
                best = i;
                bestDist = d;
            }
        }
        PlayTweenTo(nearPoints[best]);
    }
}

void DragMainPanel::OnDrag(Vec2) {
    if (!Dragging || TouchId != UICamera::GetCurrentTouchID() || !IsEnabled()) return;
    // The event system already counts a release as a click only when the finger moved little.
    Camera* cam = UICamera::GetCurrentCamera();
    const UICamera::MouseOrTouch* touch = UICamera::GetCurrentTouch();
    if (!cam || !touch) return;
    const Vec3 point = cam->ScreenToWorldPoint({touch->pos.x, touch->pos.y, 0});
    Vec3 move{};
    if (!DragStarted)
        DragStarted = true;  // the first event only sets where the finger is
    else
        move = point - LastPoint;
    LastPoint = point;
    if (move.x == 0 && move.y == 0) return;
    Transform* t = Target();
    const float deg = t->GetRotationDeg();
    Vec2 local = Rotate(move.GetXY(), -deg);
    local = {local.x * m_dragScale.x, local.y * m_dragScale.y};
    const Vec2 world = Rotate(local, deg);
    t->SetPosition(t->GetPosition() + Vec3(world));
}

void DragMainPanel::Update() {
    if (!canDrag) return;
    Transform* t = Target();
    CurrentPos = t->GetLocalPosition();
    // From the direction mask every frame: the full ratio inside the rectangle, damped beyond it,
    // and always 0 on an axis the direction does not move.
    m_dragScale = MaskedScale();
    if (bufferLength > 0) {
        auto damp = [this](float pos, float lo, float hi) {
            const float out = pos > hi ? pos - hi : (pos < lo ? lo - pos : 0);
            return 1 - math::Clamp01(out / SoftLength);
        };
        m_dragScale.x *= damp(CurrentPos.x, minBorder.x, maxBorder.x);
        m_dragScale.y *= damp(CurrentPos.y, minBorder.y, maxBorder.y);
    }
    t->SetLocalPosition(
        {math::Clamp(CurrentPos.x, MinLimit.x, MaxLimit.x), math::Clamp(CurrentPos.y, MinLimit.y, MaxLimit.y), 0});
}

}  // namespace wr
