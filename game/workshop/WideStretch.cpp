#include "game/workshop/WideStretch.h"

#include "game/workshop/AssembleView.h"

namespace wr {

WR_REGISTER_COMPONENT(WideStretch) {}

void WideStretch::Start() {
    Vec3 s = transform().localScale();
    s.x *= AssembleView::fWorldScaleW;
    transform().SetLocalScale(s);
}

}  // namespace wr
