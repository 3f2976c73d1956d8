/*
 * Shows one picture of a list by its index and remembers that index.
 */
#include "game/workshop/StageNumber.h"

#include "engine/core/Check.h"
#include "engine/ui/UISprite.h"

namespace wr {

WR_REGISTER_COMPONENT(StageNumber) { t.Field("Sprite", &StageNumber::Sprite).Field("SpriteNames", &StageNumber::SpriteNames); }

void StageNumber::Awake() {
    // Cleared separately because SetNumber refuses 0 when the list is empty and would leave Number
    // alone.
    Number = 0;
    SetNumber(0);
}

void StageNumber::SetNumber(int n) {
    WR_ERROR_IF(n < 0 || n >= static_cast<int>(SpriteNames.size()), "{}: no number picture {}", GetGameObject()->Path(), n);
    Number = n;
    if (UISprite* s = Sprite.Get()) s->SetSprite(SpriteNames[static_cast<size_t>(n)]);
}

}  // namespace wr
