#pragma once
// A home button for the corner of a later screen. The first tap opens the little house (the
// closed look shrinks away, the open one grows in) and then either runs the actions bound in
// the scene or goes to _NextLevel. Taps in the first second of the scene do nothing, and a used
// button stays open and inert.

#include "engine/scene/Component.h"
#include "engine/ui/EventDelegate.h"

#include <string>

namespace wr {

class Home : public Component {
    WR_COMPONENT(Home, Component)
public:
    Ref<SceneObject> _LockSprite;
    /// Scale zero until the button is used.
    Ref<SceneObject> _UnlockSprite;
    std::string _NextLevel;
    /// When any action is bound, it replaces the scene load.
    EventList _Event;

    static constexpr float kStartBusySec = 1.0f;
    static constexpr float kTapBusySec = 0.5f;

    void Start() override;
    void OnPress(bool isDown) override;
    void OnClick() override;

    bool IsArmed() const { return m_armed; }
    bool IsBusy() const { return m_busy; }

private:
    void ClearBusyAfter(float seconds);
    bool m_armed = true;
    bool m_busy = true;
};

}  // namespace wr
