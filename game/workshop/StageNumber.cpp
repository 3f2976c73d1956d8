#include "game/workshop/StageNumber.h"

#include "engine/core/Log.h"
#include "engine/ui/UISprite.h"

namespace wr {

WR_REGISTER_COMPONENT(StageNumber) { t.Field("Sprite", &StageNumber::Sprite).Field("SpriteNames", &StageNumber::SpriteNames); }

void StageNumber::Awake() {
    Number = 0;
    SetNumber(0);
}

void StageNumber::SetNumber(int n) {
    if (n < 0 || n >= static_cast<int>(SpriteNames.size())) {
        Log::Error("{}: no number picture {}", GetGameObject()->Path(), n);
        return;
    }
    Number = n;
    if (UISprite* s = Sprite.Get()) s->SetSprite(SpriteNames[static_cast<size_t>(n)]);
}

}  // namespace wr
