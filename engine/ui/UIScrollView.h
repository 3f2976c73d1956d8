#pragma once
// Scrolls the content of a clipping panel with the finger. It sits on the panel's object: a drag
// moves that object and shifts the panel's clip the other way, so the clip stays put on screen
// while the widgets below slide. On release the content keeps some momentum and springs back
// inside the clip. Drags reach it through its own collider or through UIDragScrollView on the
// items. Runs on real time, so it scrolls while the game's clock is stopped.

#include "engine/core/Enum.h"
#include "engine/render/Rect2.h"
#include "engine/scene/Component.h"

namespace wr {

class UIPanel;

WR_ENUM(ScrollMovement, Horizontal, Vertical, Unrestricted)

class UIScrollView : public Component {
    WR_COMPONENT(UIScrollView, Component)

public:
    ScrollMovement movement = ScrollMovement::Vertical;
    bool restrictWithinPanel = true;  ///< spring the content back inside the clip on release
    bool disableDragIfFits = false;   ///< content smaller than the clip does not move
    float momentumAmount = 35;        ///< how much of the release speed carries on; 0 stops at once
    float dampenPerSec = 9;           ///< how fast the carried speed fades
    float springPerSec = 13;          ///< how fast content outside the clip comes back

    /// The panel on the same object (null: the scroll view does nothing).
    UIPanel* GetPanel() const;
    /// Bounds of every widget below the panel, in the panel's local units.
    Rect2 ContentBounds() const;
    /// The clip rectangle in the panel's local units (it shifts as the content scrolls).
    Rect2 ClipBounds() const;
    /// Moves the content by a delta in the panel's local units (the clip stays on screen).
    void MoveRelative(Vec2 localDelta);
    /// The move that would bring the content back inside the clip (zero when it is inside).
    Vec2 RestrictOffset() const;
    /// Brings the content inside the clip, at once or springing over the next frames.
    void RestrictWithinBounds(bool instant);
    /// Puts the content back at its starting place and stops it.
    void ResetPosition();

    bool IsDragging() const { return m_pressed; }
    Vec2 GetCurrentMomentum() const { return m_velocity; }

    /// Press and drag, from its own collider or a UIDragScrollView.
    void Press(bool down);
    void Drag(Vec2 deltaPixels);

    void Start() override;
    void Update() override;
    void OnPress(bool isDown) override { Press(isDown); }
    void OnDrag(Vec2 delta) override { Drag(delta); }

private:
    Vec2 Mask(Vec2 v) const;
    Vec2 m_velocity{};  // panel-local units per second
    Vec2 m_startPos{};
    Vec2 m_startClip{};
    bool m_pressed = false;
    bool m_springing = false;
    int m_pressCount = 0;
};

/// On an item inside a scroll view: its presses and drags scroll the view (found above it
/// when scrollView is unset). The item still gets its own click.
class UIDragScrollView : public Component {
    WR_COMPONENT(UIDragScrollView, Component)

public:
    UIDragScrollView();
    Ref<UIScrollView> scrollView;

    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;

private:
    UIScrollView* Find();
};

}  // namespace wr
