#pragma once
// The finish of a level. The vehicle reaching it: the crowd cheers, the confetti flies, the
// selection screen will celebrate this vehicle, and 3 s later it opens; the vehicle stops and no
// longer answers touches. It happens once per visit.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

class Collider2D;

class Target : public Component {
    WR_COMPONENT(Target, Component)
public:
    Target();

    /// The level's name for the analytics hook.
    std::string _LevelName;

    static constexpr float kReturnDelaySec = 3;

    void OnTriggerEnter2D(Collider2D* other) override;

    bool IsReached() const { return m_reached; }

private:
    bool m_reached = false;
};

}  // namespace wr
