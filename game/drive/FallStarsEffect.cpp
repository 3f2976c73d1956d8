#include "game/drive/FallStarsEffect.h"

#include "engine/core/Log.h"

namespace wr {

WR_REGISTER_COMPONENT(FallStarsEffect) {
    t.Field("Star", &FallStarsEffect::Star).Message("SuccessEffect", &FallStarsEffect::SuccessEffect);
}

void FallStarsEffect::SuccessEffect() {
    ++requests;
    Log::Info("{}: SuccessEffect", GetGameObject()->Path());
}

}  // namespace wr
