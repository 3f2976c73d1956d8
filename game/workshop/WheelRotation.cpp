/*
 * Adds to the local rotation in proportion to frame time while the static CarDown flag is set.
 */
#include "game/workshop/WheelRotation.h"

#include "engine/time/Time.h"
#include "game/workshop/CarDown.h"

namespace wr {

WR_REGISTER_COMPONENT(WheelRotation) {}

void WheelRotation::Update() {
    if (!CarDown::WheelRotation) return;
    GetTransform().SetLocalRotationDeg(GetTransform().GetLocalRotationDeg() + kDegPerSec * Time::GetDeltaTime());
}

}  // namespace wr
