/*
 * Shifts a belt strip left by the parts' own speed per frame while bRun is set; WrapX is the 1024
 * spacing stretched by the screen's width scale.
 */
#include "game/workshop/Move.h"

#include "game/workshop/AssembleView.h"

namespace wr {

WR_REGISTER_COMPONENT(Move) {}

void Move::Start() {
    WrapX = AssembleView::fWorldScaleW * 1024;
    if (GetTransform().GetLocalPosition().x == 1024) GetTransform().SetLocalPosition({WrapX, 0, 0});
}

void Move::Update() {
    if (!AssembleView::bRun) return;
    Vec3 p = GetTransform().GetLocalPosition();
    p.x -= AssembleView::fMoveYSpeed;
    if (p.x <= -WrapX) p.x = WrapX;
    GetTransform().SetLocalPosition(p);
}

}  // namespace wr
