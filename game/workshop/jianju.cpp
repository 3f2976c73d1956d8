/*
 * Remembers the authored position at Start and recomputes x from it every frame, so the factor
 * never compounds.
 */
#include "game/workshop/jianju.h"

#include "game/workshop/AssembleView.h"

namespace wr {

WR_REGISTER_COMPONENT(jianju) {}

void jianju::Start() {
    DesignPos = GetTransform().GetLocalPosition();
    Place();
}

void jianju::Update() { Place(); }

void jianju::Place() { GetTransform().SetLocalPosition({DesignPos.x * AssembleView::fWorldScaleW, 0, 0}); }

}  // namespace wr
