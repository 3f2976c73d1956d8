#pragma once
// A body animation of a driven vehicle, made from the few numbers of its source: a group that
// spins for ever (the mixer's drum), swings back and forth (the dumper's bed, the fire engine's
// ladder) or blinks (the police car's lights). It gives the Animator on its object two states:
// "Run", the motion, and "Idle", the group at rest, which the brake plays; a second after the
// brake the motion comes back.
//
// The object sits on the pivot; the picture is its child "Picture", placed around it.

#include "engine/scene/Component.h"

#include <string>

namespace wr {

class Animator;

class DriveAnimation : public Component {
    WR_COMPONENT(DriveAnimation, Component)
public:
    DriveAnimation();

    /// "spin", "swing" or "flash".
    std::string kind = "spin";
    float degPerSec = 90;  ///< spin, counter-clockwise positive
    float fromDeg = 0;     ///< swing: rest angle
    float toDeg = 0;       ///< swing: the far end
    /// Swing: seconds from one end to the other. Flash: seconds on, then as many off.
    float seconds = 1;
    /// Flash: seconds into its cycle at the start (two lights taking turns).
    float phase = 0;

    /// How long the rest pose of "Idle" holds before the motion resumes.
    static constexpr float kIdleSec = 1;

    void Awake() override;
    void Resume();

private:
    Animator* m_animator = nullptr;
};

}  // namespace wr
