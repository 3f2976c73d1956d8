#pragma once
// The vehicle selection row of the scene "select": 18 buttons in vehicle-index order, swiped
// sideways between limits that depend on the screen's aspect; the first tap of a visit chooses.

#include "engine/gesture/Gestures.h"
#include "engine/scene/Component.h"

#include <vector>

namespace wr {

class CarButton;

class SelectView : public Component {
    WR_COMPONENT(SelectView, Component)
public:
    /// Set by the first button tap; while set, further taps are ignored.
    bool _ButtonLock = false;
    std::vector<Ref<CarButton>> CarButtons;
    int32_t MinX = 0;
    int32_t MaxX = 0;
    /// Kept with the view; the swipe does not use it.
    int32_t SwipeSpeed = 400;
    /// 1024 / screen width in pixels.
    float DragScale = 1;

    /// The row's limit for a camera of that width-to-height ratio.
    static int32_t ScrollLimit(float cameraAspect);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnDragMove(const DragEvent& e);
    GestureListenerId m_move = 0;
    GestureListenerId m_end = 0;
};

}  // namespace wr
