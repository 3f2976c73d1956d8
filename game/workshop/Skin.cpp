/*
 * Chooses the sprite once, at Start, from the current vehicle's index; a vehicle chosen later
 * leaves this picture as it is.
 */
#include "game/workshop/Skin.h"

#include "engine/core/Check.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/data/MgrData.h"

namespace wr {

WR_REGISTER_COMPONENT(Skin) { t.Field("spriteName", &Skin::spriteName); }

void Skin::Start() {
    const MgrData* data = App::Data();
    const int car = data ? data->CurrentCar : 0;
    const int group = car / 6;
    // Integer division truncates towards zero, so vehicle -3 would give group 0; the sign is
    // therefore tested on car itself.
    WR_ERROR_IF(car < 0 || group >= static_cast<int>(spriteName.size()),
                "{}: no picture for vehicle {} (group {}); the picture stays", GetGameObject()->Path(), car, group);
    if (UISprite* s = GetComponent<UISprite>()) {
        s->SetSprite(spriteName[static_cast<size_t>(group)]);
        s->MakePixelPerfect();
    }
}

}  // namespace wr
