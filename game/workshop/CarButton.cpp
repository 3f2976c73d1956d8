/*
 * Tints a vehicle's button by whether its level has been passed, and turns a tap into the choice
 * of that vehicle. Init uses the sprite that Awake looks up, so Awake has to run first for the
 * tint to show.
 */
#include "game/workshop/CarButton.h"

#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/util/MgrTool.h"
#include "game/workshop/SelectView.h"

namespace wr {

WR_REGISTER_COMPONENT(CarButton) { t.Field("Index", &CarButton::Index); }

const std::array<const char*, 18>& CarButton::SpokenNames() {
    static const std::array<const char*, 18> names = {
        "tractor",      "dumpers",       "road_vehicles", "sprts_car",     "forklift",    "f1car",
        "suv",          "old_car",       "Motorcycle",    "Monster_truck", "truck",       "Jeep",
        "pickup_truck", "garbage_truck", "fire_truck",    "bulldozer",     "mixer_truck", "policecar"};
    return names;
}

void CarButton::Awake() { sprite = GetComponent<UISprite>(); }

void CarButton::Init(int index) {
    Index = index;
    MgrData* data = App::Data();
    if (sprite) sprite->color = data && data->IsLevelPassed[index] ? Color::White() : NotBuiltColor();
    // Only the button of the current vehicle clears the flag, so the effect plays once and a later
    // Init does not repeat it until the flag is set again.
    if (data && data->EP_EndFlag && index == data->CurrentCar) {
        GetGameObject()->BroadcastMessage("SuccessEffect");
        data->EP_EndFlag = false;
    }
}

void CarButton::OnClick() {
    SelectView* view = _SelectView.Get();
    // The lock lives in the view, so buttons that share the view ignore further taps after the
    // first.
    if (!view || view->_ButtonLock) return;
    view->_ButtonLock = true;
    // Stored before the scene is requested, because the workshop reads CurrentCar to decide which
    // vehicle to build.
    if (MgrData* data = App::Data()) data->CurrentCar = Index;
    MgrAudio* audio = App::Audio();
    if (audio) audio->Play("play_press", false, 1, 1);
    if (MgrTool* tool = App::Tool()) tool->PressBounce(GetGameObject(), 0, false);
    // An Index without a spoken name skips only this sound; the workshop is still requested.
    if (audio && Index >= 0 && Index < static_cast<int>(SpokenNames().size()))
        audio->Play(SpokenNames()[static_cast<size_t>(Index)], false, 1, 1);
    if (MgrLevel* level = App::Level()) level->LoadScene("assemble", 2, SceneLoadType::LoadingCacheStreamFadeInAsync);
}

}  // namespace wr
