/*
 * Turns a widget's size, pivot and transform into the one rectangle that drawing, culling and the
 * box collider share. The panel found by GetPanel supplies the sort order, the outer alpha and the
 * clip, and without one each of these falls back to a default. Draw settles tint and clip first
 * and then leaves the picture itself to OnFill.
 */
#include "engine/ui/UIWidget.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIPanel.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(UIWidget) {
    t.Field("width", &UIWidget::width)
        .Field("height", &UIWidget::height)
        .Field("pivot", &UIWidget::pivot)
        .Field("depth", &UIWidget::depth)
        .Field("color", &UIWidget::color)
        .Field("alpha", &UIWidget::alpha)
        .Field("material", &UIWidget::material)
        .Field("autoResizeBoxCollider", &UIWidget::autoResizeBoxCollider);
    t.Message("MakePixelPerfect", &UIWidget::MakePixelPerfect);
}

void UIWidget::SetDimensions(int w, int h) {
    // Negative sizes become 0. The collider is not touched here; LateUpdate notices the change and
    // refits it.
    width = std::max(0, w);
    height = std::max(0, h);
}

Vec2 UIWidget::GetPivotOffset() const {
    switch (pivot) {
        case UIPivot::TopLeft:
            return {0, 1};
        case UIPivot::Top:
            return {0.5f, 1};
        case UIPivot::TopRight:
            return {1, 1};
        case UIPivot::Left:
            return {0, 0.5f};
        case UIPivot::Center:
            return {0.5f, 0.5f};
        case UIPivot::Right:
            return {1, 0.5f};
        case UIPivot::BottomLeft:
            return {0, 0};
        case UIPivot::Bottom:
            return {0.5f, 0};
        case UIPivot::BottomRight:
            return {1, 0};
    }
    return {0.5f, 0.5f};
}

Rect2 UIWidget::GetLocalRect() const {
    const Vec2 po = GetPivotOffset();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A 100 × 40 widget with pivot TopLeft, offset (0, 1), spans (0, -40) to (100, 0): the pivot
    // is the local origin.
    return {{-po.x * w, -po.y * h}, {(1 - po.x) * w, (1 - po.y) * h}};
}

void UIWidget::GetLocalCorners(Vec2 out[4]) const {
    const Rect2 r = GetLocalRect();
    out[0] = r.min;
    out[1] = {r.min.x, r.max.y};
    out[2] = r.max;
    out[3] = {r.max.x, r.min.y};
}

void UIWidget::GetWorldCorners(Vec2 out[4]) const {
    GetLocalCorners(out);
    const Affine2 m = GetTransform().LocalToWorld();
    for (int i = 0; i < 4; ++i) out[i] = m.Apply(out[i]);
}

UIPanel* UIWidget::GetPanel() const {
    const uint64_t epoch = RenderSystem::Instance().Epoch();
    // The parent search runs once per epoch of the render system, and its result, null included,
    // is kept until the epoch changes.
    if (m_panelEpoch != epoch) {
        m_panelEpoch = epoch;
        m_panel = GetGameObject() ? GetGameObject()->GetComponentInParent<UIPanel>() : nullptr;
    }
    return m_panel.Get();
}

float UIWidget::GetFinalAlpha() const {
    const UIPanel* p = GetPanel();
    return color.a * alpha * (p ? p->GetFinalAlpha() : 1);
}

bool UIWidget::IsInsideClip(Vec2 worldPoint) const {
    const UIPanel* p = GetPanel();
    return !p || p->IsVisible(worldPoint);
}

void UIWidget::Awake() {
    wantsLateUpdate = true;
    if (autoResizeBoxCollider) ResizeCollider();
}

void UIWidget::LateUpdate() {
    if (autoResizeBoxCollider && (width != m_colliderW || height != m_colliderH || pivot != m_colliderPivot)) ResizeCollider();
}

void UIWidget::ResizeCollider() {
    // Recorded before the box is looked up, so a widget without a collider does not search again
    // every frame. A box added later is fitted at the next change of size or pivot, or by calling
    // this directly.
    m_colliderW = width;
    m_colliderH = height;
    m_colliderPivot = pivot;
    auto* box = GetComponent<BoxCollider2D>();
    if (!box) return;
    const Rect2 r = GetLocalRect();
    box->offset = r.Center();
    box->size = r.Size();
    box->Refresh();
}

bool UIWidget::WorldBounds(Rect2& out) const {
    Vec2 c[4];
    GetWorldCorners(c);
    out = Rect2{};
    // A rotated widget gets the upright box around its four turned corners, which is larger than
    // the widget itself.
    for (const Vec2& p : c) out.Encapsulate(p);
    return true;
}

DrawKey UIWidget::SortKey() const {
    DrawKey k;
    if (const UIPanel* p = GetPanel()) {
        k.queue = p->renderQueue;
        k.layer = p->SortingLayerIndex();
        k.order = p->sortingOrder;
        k.panelDepth = p->depth;
        k.panelSeq = p->GetSequence();
    } else {
        k.layer = Renderer::DefaultLayerIndex();
    }
    // Comes after the panel's values because a material's queue overrides the panel's.
    if (material) k.queue = material->renderQueue;
    k.depth = depth;
    k.seq = GetSequence();
    return k;
}

bool UIWidget::VisibleTo(const Camera&) const {
    const UIPanel* p = GetPanel();
    Rect2 clip, b;
    // The test compares upright boxes, so a rotated widget may pass while none of it shows; the
    // pixel clip in Draw still cuts it.
    if (!p || !p->WorldClip(clip)) return true;
    return WorldBounds(b) && b.Overlaps(clip);
}

float UIWidget::GetDrawAlpha() const { return GetFinalAlpha() * (material ? material->color.a : 1); }

bool UIWidget::PixelClip(const DrawContext& ctx, SDL_Rect& out) const {
    const UIPanel* p = GetPanel();
    Rect2 clip;
    if (!p || !p->WorldClip(clip)) return false;
    // An empty clip must return true with a zero rectangle, which makes Draw skip the widget;
    // false would mean no clip at all.
    if (clip.IsEmpty()) {
        out = {0, 0, 0, 0};
        return true;
    }
    // The mapping may flip an axis, so the smaller and larger ends are picked again. Edges are
    // rounded, not the size: 10.4 to 20.6 becomes 10 to 21, 11 pixels wide, and neighbouring clips
    // keep a common edge.
    const Vec2 a = ctx.worldToPixels.Apply(clip.min), b = ctx.worldToPixels.Apply(clip.max);
    const int x0 = static_cast<int>(std::lround(std::min(a.x, b.x))), x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    const int y0 = static_cast<int>(std::lround(std::min(a.y, b.y))), y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void UIWidget::Draw(DrawContext& ctx) {
    Color tint = color;
    if (material) tint = tint * material->color;
    // Replaces the alpha instead of multiplying it: GetDrawAlpha already includes color.a and the
    // material's alpha, which would otherwise count twice.
    tint.a = GetDrawAlpha();
    if (tint.a <= 0.0005f) return;
    SDL_Rect clip;
    if (PixelClip(ctx, clip)) {
        if (clip.w <= 0 || clip.h <= 0) return;
        ctx.SetClip(&clip);
    } else {
        // Lifts any clip that an earlier widget left in the context.
        ctx.SetClip(nullptr);
    }
    OnFill(ctx, ctx.worldToPixels * GetTransform().LocalToWorld(), tint);
}

}  // namespace wr
