#include "game/workshop/jianju.h"

#include "game/workshop/AssembleView.h"

namespace wr {

WR_REGISTER_COMPONENT(jianju) {}

void jianju::Start() {
    DesignPos = transform().localPosition();
    Place();
}

void jianju::Update() { Place(); }

void jianju::Place() { transform().SetLocalPosition({DesignPos.x * AssembleView::fWorldScaleW, 0, 0}); }

}  // namespace wr
