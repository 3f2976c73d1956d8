#pragma once
// A round corner button (back, close, settings) of a later screen: it places its graphic and
// tap area in its corner, pulses when tapped and then runs the actions bound in the scene or
// goes to _NextLevel. Taps in the first second of the scene do nothing.

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventDelegate.h"

#include <string>

namespace wr {

class Collider2D;

WR_ENUM(ButtonSide, TopLeft, TopRight)

class AppUIButton : public Component {
    WR_COMPONENT(AppUIButton, Component)
public:
    ButtonSide _Side = ButtonSide::TopLeft;
    /// The visible button graphic.
    Ref<SceneObject> back;
    std::string _NextLevel;
    /// When any action is bound, it replaces the scene load.
    EventList _Event;

    /// How far the graphic and the tap area sit in from the corner, in design units.
    static constexpr float kInset = 57;
    static constexpr float kStartBusySec = 1.0f;
    static constexpr float kTapBusySec = 0.5f;

    void Start() override;
    void OnClick() override;

    bool IsBusy() const { return m_busy; }

private:
    void ClearBusyAfter(float seconds);
    bool m_busy = true;
    Ref<Collider2D> m_collider;
};

}  // namespace wr
