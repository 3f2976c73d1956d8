#pragma once
// The closing sequence, on the object that carries the whole vehicle: once every step is done
// the body outline goes, stars flash, and after 3.5 s the vehicle drops onto the floor, its
// wheels turn, and it drives off to the left; past x -1200 its driving level is requested.

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace wr {

class CarDown : public Component {
    WR_COMPONENT(CarDown, Component)
public:
    /// Where the vehicle hangs during the assembly, local units.
    Vec3 birthPos{};
    /// How far the vehicle drops at the end.
    int32_t downMoveValue = 70;
    /// The fitted wheels turn.
    static inline bool WheelRotation = false;
    Vec3 StartPos{};
    /// Seconds since the end of the assembly.
    float Timer = 0;
    bool FlashStarted = false;
    bool PlayStartSound = true;

    static constexpr float kDropAfterSec = 3.5f;
    /// World units per second of the drive off.
    static constexpr float kDriveSpeed = 0.8f;
    static constexpr float kLeaveX = -1200;

    /// Puts the vehicle at birthPos; called by the workshop once the vehicle asset is made.
    void Init();

    void Start() override;
    void Update() override;

private:
    Routine DoneSound();
    bool m_warnedLevel = false;
};

}  // namespace wr
