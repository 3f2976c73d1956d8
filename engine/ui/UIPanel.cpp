/*
 * Keeps a list of the living panels and works out what each one inherits from the panels above it.
 * Clip and parent are cached per render epoch: the first query in an epoch runs Refresh, which
 * asks the parent for its clip and so refreshes the chain upwards. A clip region or transform
 * changed after that query takes effect here only when the epoch moves on.
 */
#include "engine/ui/UIPanel.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace wr {
namespace {
std::vector<UIPanel*>& Panels() {
    static std::vector<UIPanel*> v;
    return v;
}
uint64_t s_nextPanelSeq = 1;
}  // namespace

WR_REGISTER_COMPONENT(UIPanel) {
    t.Field("depth", &UIPanel::depth)
        .Field("alpha", &UIPanel::alpha)
        .Field("clipping", &UIPanel::clipping)
        .Field("clipRegion", &UIPanel::clipRegion)
        .Field("clipOffset", &UIPanel::clipOffset)
        .Field("sortingLayerName", &UIPanel::sortingLayerName)
        .Field("sortingOrder", &UIPanel::sortingOrder)
        .Field("renderQueue", &UIPanel::renderQueue);
}

UIPanel::UIPanel() : m_seq(s_nextPanelSeq++) {
    wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false;
    Panels().push_back(this);
}

UIPanel::~UIPanel() { std::erase(Panels(), this); }

const std::vector<UIPanel*>& UIPanel::GetList() { return Panels(); }

UIPanel* UIPanel::GetParentPanel() const {
    const Transform* p = GetGameObject() ? GetTransform().GetParent() : nullptr;
    return p ? p->GetGameObject()->GetComponentInParent<UIPanel>() : nullptr;
}

void UIPanel::Refresh() const {
    const uint64_t epoch = RenderSystem::Instance().Epoch();
    if (m_epoch == epoch) return;
    m_epoch = epoch;
    m_parent = GetParentPanel();
    const bool selfOn = IsEnabled();
    Rect2 parentClip;
    const bool parentHas = m_parent && m_parent->WorldClip(parentClip);
    m_hasClip = parentHas;
    m_clip = parentClip;
    if (selfOn && HasClipping()) {
        // With clipRegion {0, 0, 300, 200} and clipOffset (0, -50) the local rectangle is x
        // -150..150, y -150..50. A disabled panel skips this and passes on the clip from above.
        const float cx = clipRegion[0] + clipOffset.x, cy = clipRegion[1] + clipOffset.y;
        const float hw = clipRegion[2] * 0.5f, hh = clipRegion[3] * 0.5f;
        const Affine2 m = GetTransform().LocalToWorld();
        Rect2 own;
        own.Encapsulate(m.Apply({cx - hw, cy - hh}));
        own.Encapsulate(m.Apply({cx - hw, cy + hh}));
        own.Encapsulate(m.Apply({cx + hw, cy + hh}));
        own.Encapsulate(m.Apply({cx + hw, cy - hh}));
        m_clip = parentHas ? parentClip.Intersect(own) : own;
        m_hasClip = true;
    }
}

float UIPanel::GetFinalAlpha() const {
    // Alphas change often (fades): read fresh; only the panel above is remembered.
    Refresh();
    const UIPanel* up = m_parent.Get();
    // A disabled panel counts as 1 but still passes on the alpha above it: 0.5 under an enabled
    // 0.5 gives 0.25.
    return (IsEnabled() ? alpha : 1) * (up ? up->GetFinalAlpha() : 1);
}

bool UIPanel::WorldClip(Rect2& out) const {
    Refresh();
    // When nothing clips, out is left untouched, so callers must look at the result first.
    if (m_hasClip) out = m_clip;
    return m_hasClip;
}

bool UIPanel::IsVisible(Vec2 p) const {
    Rect2 clip;
    return !WorldClip(clip) || clip.Contains(p);
}

int UIPanel::SortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayerName); }

}  // namespace wr
