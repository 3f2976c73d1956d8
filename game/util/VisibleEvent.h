#pragma once
// Relays the visibility notifications of the object's renderer to callbacks set in code.

#include "engine/scene/Component.h"

#include <functional>

namespace wr {

class VisibleEvent : public Component {
    WR_COMPONENT(VisibleEvent, Component)
public:
    VisibleEvent();

    std::function<void()> Event_BecameVisible;
    std::function<void()> Event_BecameInvisible;

    /// The object's VisibleEvent, added first when it has none.
    static VisibleEvent* Get(SceneObject* obj);

    void LateUpdate() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

}  // namespace wr
