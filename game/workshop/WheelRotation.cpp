#include "game/workshop/WheelRotation.h"

#include "engine/time/Time.h"
#include "game/workshop/CarDown.h"

namespace wr {

WR_REGISTER_COMPONENT(WheelRotation) {}

void WheelRotation::Update() {
    if (!CarDown::WheelRotation) return;
    transform().SetLocalRotationDeg(transform().localRotationDeg() + kDegPerSec * Time::deltaTime());
}

}  // namespace wr
