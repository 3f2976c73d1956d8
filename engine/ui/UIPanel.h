#pragma once
// A group of widgets drawn together: its depth orders it among panels, its alpha multiplies
// down to every widget below it (and through nested panels), and it may clip its widgets to a
// rectangle. The clip is drawn as a screen rectangle (SDL_RenderSetClipRect): on a rotated
// panel it is the bounding box of the rotated rectangle.

#include "engine/core/Enum.h"
#include "engine/render/Material.h"
#include "engine/render/Rect2.h"
#include "engine/scene/Component.h"

#include <array>
#include <string>
#include <vector>

namespace wr {

WR_ENUM(UIClipping, None, Clip)

class UIPanel : public Component {
    WR_COMPONENT(UIPanel, Component)

public:
    UIPanel();
    ~UIPanel() override;

    int depth = 0;
    float alpha = 1;
    UIClipping clipping = UIClipping::None;
    /// Clip rectangle in the panel's local units: centre x, centre y, width, height.
    std::array<float, 4> clipRegion{0, 0, 300, 200};
    /// Moves the clip rectangle (a scroll view moves the panel one way and the clip the other).
    Vec2 clipOffset{};
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    int renderQueue = Material::kDefaultQueue;

    /// Alpha times the alpha of every panel above it.
    float GetFinalAlpha() const;
    /// The nearest panel above this one, or null.
    UIPanel* GetParentPanel() const;
    bool HasClipping() const { return clipping != UIClipping::None; }
    /// Sets clipRegion (centre and size).
    void SetRect(float cx, float cy, float w, float h) { clipRegion = {cx, cy, w, h}; }
    /// The region its widgets may draw in, in world units: its own clip intersected with those
    /// of the panels above. False when nothing above or here clips.
    bool WorldClip(Rect2& out) const;
    /// Whether a world point lies inside every clip that applies here.
    bool IsVisible(Vec2 worldPoint) const;
    int SortingLayerIndex() const;
    uint64_t GetSequence() const { return m_seq; }

    static const std::vector<UIPanel*>& GetList();

private:
    uint64_t m_seq;
    mutable uint64_t m_epoch = 0;
    mutable bool m_hasClip = false;
    mutable Rect2 m_clip;
    mutable Ref<UIPanel> m_parent;
    void Refresh() const;
};

}  // namespace wr
