/*
 * Multiplies the authored x scale once, at Start, by the width factor that AssembleView holds.
 */
#include "game/workshop/WideStretch.h"

#include "game/workshop/AssembleView.h"

namespace wr {

WR_REGISTER_COMPONENT(WideStretch) {}

void WideStretch::Start() {
    Vec3 s = GetTransform().GetLocalScale();
    s.x *= AssembleView::fWorldScaleW;
    GetTransform().SetLocalScale(s);
}

}  // namespace wr
