#pragma once
// Makes a UI object draggable by one finger inside a rest rectangle, with a rubber-band margin
// beyond it that gets stiffer the further out the panel is pulled. On release the panel slides
// back into the rectangle, or to the nearest rest point when there are any, with its position
// tween (which runs in real time).

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenPosition.h"

#include <vector>

namespace wr {

WR_ENUM(DragDirection, Normal, Horizontal, Vertical)

class DragMainPanel : public Component {
    WR_COMPONENT(DragMainPanel, Component)
public:
    DragMainPanel();

    DragDirection dragDirection = DragDirection::Horizontal;
    Ref<SceneObject> dragTarget;  ///< what moves; this object when unset
    Ref<TweenPosition> Tween;     ///< dragTarget's position tween, found at start
    bool canDrag = false;
    Vec2 dragScale{1, 1};    ///< finger-to-panel ratio per axis
    Vec2 m_dragScale{1, 1};  ///< the ratio in effect (direction mask, rubber band)
    Vec3 CurrentPos{};
    Vec2 minBorder{0, 0};  ///< the rest rectangle, local units
    Vec2 maxBorder{0, 120};
    float bufferLength = 100;   ///< rubber-band margin beyond the rectangle
    float SoftLength = 110;     ///< damping distance
    Vec2 MinLimit{-100, -100};  ///< hard limits of the position
    Vec2 MaxLimit{100, 220};
    std::vector<Vec2> nearPoints;  ///< rest points for the snap on release
    int32_t TouchId = 0;
    bool Dragging = false;
    bool DragStarted = false;
    Vec3 LastPoint{};

    void Start() override;
    void Update() override;
    void OnPress(bool isDown) override;
    void OnDrag(Vec2 deltaPixels) override;

private:
    /// dragScale with the axes the direction does not move set to 0.
    Vec2 MaskedScale() const;
    Transform* Target() const;
    void PlayTweenTo(Vec2 local);
};

}  // namespace wr
