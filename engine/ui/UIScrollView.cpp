/*
 * Turns presses and drags into moves of the panel's object, with an opposite shift of the panel's
 * clipOffset. Press and Drag set the velocity and the spring flag; once no finger is down, Update
 * spends them frame by frame. Every scrolling move goes through MoveRelative, and RestrictOffset
 * tells how far the content is from where it should rest. UIDragScrollView only forwards its
 * events to a scroll view above it.
 */
#include "engine/ui/UIScrollView.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(UIScrollView) {
    t.Field("movement", &UIScrollView::movement)
        .Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel)
        .Field("disableDragIfFits", &UIScrollView::disableDragIfFits)
        .Field("momentumAmount", &UIScrollView::momentumAmount)
        .Field("dampenPerSec", &UIScrollView::dampenPerSec)
        .Field("springPerSec", &UIScrollView::springPerSec);
    t.Message("ResetPosition", &UIScrollView::ResetPosition);
}

WR_REGISTER_COMPONENT(UIDragScrollView) { t.Field("scrollView", &UIDragScrollView::scrollView); }

UIPanel* UIScrollView::GetPanel() const { return GetGameObject() ? GetGameObject()->GetComponent<UIPanel>() : nullptr; }

Rect2 UIScrollView::ContentBounds() const {
    Rect2 r;
    const Affine2 toLocal = GetTransform().WorldToLocal();
    for (UIWidget* w : GetGameObject()->GetComponentsInChildren<UIWidget>()) {
        // Widgets on the scroll view's own object are not content, and disabled ones do not count.
        if (w->GetGameObject() == GetGameObject() || !w->IsEnabled()) continue;
        Vec2 c[4];
        w->GetWorldCorners(c);
        for (const Vec2& p : c) r.Encapsulate(toLocal.Apply(p));
    }
    return r;
}

Rect2 UIScrollView::ClipBounds() const {
    const UIPanel* p = GetPanel();
    if (!p) return {};
    const float cx = p->clipRegion[0] + p->clipOffset.x, cy = p->clipRegion[1] + p->clipOffset.y;
    return {{cx - p->clipRegion[2] * 0.5f, cy - p->clipRegion[3] * 0.5f},
            {cx + p->clipRegion[2] * 0.5f, cy + p->clipRegion[3] * 0.5f}};
}

Vec2 UIScrollView::Mask(Vec2 v) const {
    if (movement == ScrollMovement::Horizontal) v.y = 0;
    if (movement == ScrollMovement::Vertical) v.x = 0;
    return v;
}

void UIScrollView::MoveRelative(Vec2 d) {
    UIPanel* p = GetPanel();
    if (!p || (d.x == 0 && d.y == 0)) return;
    Transform& t = GetTransform();
    t.SetPosition(t.GetPosition() + Vec3(t.LocalToWorld().ApplyVector(d)));
    // Must match the move above exactly, or the clip would drift on screen.
    p->clipOffset -= d;
}

// Each axis is solved alone, in panel units. With content y -500..100 and clip y -50..150 there is
// a gap of 50 at the top, so m.y = 50; moving by that brings the clip to -100..100, flush with the
// content's top.
Vec2 UIScrollView::RestrictOffset() const {
    const Rect2 c = ContentBounds(), k = ClipBounds();
    if (c.IsEmpty() || k.IsEmpty()) return {};
    Vec2 m{};
    // Moving the content by m moves the clip by -m in the panel's units.
    if (c.max.x - c.min.x <= k.max.x - k.min.x)
        m.x = k.min.x - c.min.x;
    else if (k.min.x < c.min.x)
        m.x = k.min.x - c.min.x;
    else if (k.max.x > c.max.x)
        m.x = k.max.x - c.max.x;
    // Content that fits is held against the top, as lists read.
    if (c.max.y - c.min.y <= k.max.y - k.min.y)
        m.y = k.max.y - c.max.y;
    else if (k.max.y > c.max.y)
        m.y = k.max.y - c.max.y;
    else if (k.min.y < c.min.y)
        m.y = k.min.y - c.min.y;
    return Mask(m);
}

void UIScrollView::RestrictWithinBounds(bool instant) {
    if (instant) {
        MoveRelative(RestrictOffset());
        m_springing = false;
    } else {
        // Only arms the spring; Update does the moving, and only while restrictWithinPanel is on.
        m_springing = true;
    }
}

void UIScrollView::ResetPosition() {
    UIPanel* p = GetPanel();
    if (!p) return;
    const Vec3 cur = GetTransform().GetLocalPosition();
    // Position and clip offset go back together, as Start recorded them; z keeps its current
    // value.
    GetTransform().SetLocalPosition({m_startPos.x, m_startPos.y, cur.z});
    p->clipOffset = m_startClip;
    m_velocity = {};
    m_springing = false;
}

void UIScrollView::Start() {
    m_startPos = GetTransform().GetLocalPosition().GetXY();
    if (UIPanel* p = GetPanel()) m_startClip = p->clipOffset;
}

void UIScrollView::Press(bool down) {
    // Counts presses, since several fingers or items may hold the view at once: it stays pressed
    // until the last one lifts. A release without a press leaves the count at 0.
    m_pressCount = down ? m_pressCount + 1 : (m_pressCount > 0 ? m_pressCount - 1 : 0);
    m_pressed = m_pressCount > 0;
    if (down) {
        m_velocity = {};
        m_springing = false;
    } else if (!m_pressed) {
        // 35 keeps the release speed as it is; 17.5 would halve it.
        m_velocity = m_velocity * (momentumAmount / 35.0f);
        if (restrictWithinPanel) m_springing = true;
    }
}

void UIScrollView::Drag(Vec2 deltaPixels) {
    if (!GetPanel()) return;
    const Camera* cam = UICamera::GetCurrentCamera() ? UICamera::GetCurrentCamera() : Camera::GetMain();
    if (!cam) return;
    const Vec2 world = deltaPixels / cam->PixelsPerUnit();
    // Masked after the change to local units, so the movement axis is the panel's own, even when
    // it is rotated.
    Vec2 d = Mask(GetTransform().WorldToLocal().ApplyVector(world));
    if (disableDragIfFits) {
        const Rect2 c = ContentBounds(), k = ClipBounds();
        if (c.max.x - c.min.x <= k.max.x - k.min.x) d.x = 0;
        if (c.max.y - c.min.y <= k.max.y - k.min.y) d.y = 0;
    }
    // Beyond the edge the content follows the finger at half speed.
    if (restrictWithinPanel) {
        const Vec2 off = RestrictOffset();
        // The offset points back inside, so opposite signs mean the drag leads further out: off.y
        // = 50 with d.y = -10 moves only -5.
        if (off.x * d.x < 0) d.x *= 0.5f;
        if (off.y * d.y < 0) d.y *= 0.5f;
    }
    MoveRelative(d);
    // A tiny or zero frame time would make the speed below explode, so a 60th of a second stands
    // in.
    const float dt = Time::GetUnscaledDeltaTime() > 1e-4f ? Time::GetUnscaledDeltaTime() : 1.0f / 60.0f;
    // Averaging with the previous speed smooths uneven frames: from rest, 10 units in 1/60 s give
    // 300 units per second, not 600.
    m_velocity = Vec2::Lerp(m_velocity, d / dt, 0.5f);
}

void UIScrollView::Update() {
    if (m_pressed || !GetPanel()) return;
    const float dt = Time::GetUnscaledDeltaTime();
    if (dt <= 0) return;
    if (m_velocity.SqrLength() > 1) {
        MoveRelative(Mask(m_velocity * dt));
        // Out of bounds the carried speed dies quickly, so the spring can take over.
        const float rate = restrictWithinPanel && RestrictOffset().SqrLength() > 0 ? dampenPerSec * 3 : dampenPerSec;
        // Exponential decay makes the fade independent of the frame rate: at rate 9 about 41% of
        // the speed is left after 0.1 s, at 27 about 7%.
        m_velocity *= std::exp(-rate * dt);
    } else {
        m_velocity = {};
    }
    if (m_springing && restrictWithinPanel) {
        const Vec2 off = RestrictOffset();
        // Within half a unit the content snaps into place. The spring stays armed while speed
        // remains, as that could carry the content out again.
        if (off.SqrLength() < 0.25f) {
            MoveRelative(off);
            if (m_velocity.SqrLength() <= 1) m_springing = false;
        } else {
            // Closes a share of the gap each frame: about a fifth at 13 per second and 60 frames
            // per second.
            MoveRelative(off * (1 - std::exp(-springPerSec * dt)));
        }
    }
}

UIDragScrollView::UIDragScrollView() { wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false; }

UIScrollView* UIDragScrollView::Find() {
    if (!scrollView) {
        // The search starts at the parent and its result is kept; if it finds nothing, the next
        // press or drag searches again.
        const Transform* p = GetGameObject() ? GetTransform().GetParent() : nullptr;
        scrollView = p ? p->GetGameObject()->GetComponentInParent<UIScrollView>() : nullptr;
    }
    return scrollView.Get();
}

void UIDragScrollView::OnPress(bool isDown) {
    if (UIScrollView* s = Find()) s->Press(isDown);
}

void UIDragScrollView::OnDrag(Vec2 delta) {
    if (UIScrollView* s = Find()) s->Drag(delta);
}

}  // namespace wr
