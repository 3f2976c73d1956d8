/*
 * Adds 2 degrees per frame while bRun is set, whatever the frame rate.
 */
#include "game/workshop/Rotate.h"

#include "game/workshop/AssembleView.h"

namespace wr {

WR_REGISTER_COMPONENT(Rotate) {}

void Rotate::Update() {
    if (AssembleView::bRun) GetTransform().SetLocalRotationDeg(GetTransform().GetLocalRotationDeg() + kDegPerFrame);
}

}  // namespace wr
