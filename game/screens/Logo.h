#pragma once
// The game's logo screen: a truck drives in and the logo drops. Its animation calls
// PlayTruckCome when the truck starts and Load at its end; a tap leaves early, but not in the
// first half second.

#include "engine/scene/Component.h"

namespace wr {

class Logo : public Component {
    WR_COMPONENT(Logo, Component)
public:
    /// Seconds after the screen starts during which taps do nothing.
    static constexpr float kLockSec = 0.5f;

    void Start() override;
    void OnClick() override;

    /// Animation event at the end of the logo animation.
    void Load();
    /// Animation event: the truck starts driving in.
    void PlayTruckCome();

    bool IsLocked() const { return m_locked; }

private:
    bool m_locked = true;
};

}  // namespace wr
