#include "game/workshop/CarDown.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/workshop/AssembleView.h"
#include "game/workshop/Car.h"

namespace wr {

WR_REGISTER_COMPONENT(CarDown) { t.Field("birthPos", &CarDown::birthPos).Field("downMoveValue", &CarDown::downMoveValue); }

void CarDown::Init() {
    WheelRotation = false;
    GetTransform().SetLocalPosition(birthPos);
    StartPos = birthPos;
}

void CarDown::Start() { Init(); }

Routine CarDown::DoneSound() {
    co_await Wait::Seconds(0.6f);
    if (MgrAudio* audio = App::Audio()) audio->Play("truck_done", false, 1, 1);
}

void CarDown::Update() {
    if (AssembleView::assemblyState != AssemblyState::AssemblyState_End) return;
    if (Car* car = Car::theCar; car && car->sprite) car->sprite->SetEnabled(false);
    Timer += Time::GetDeltaTime();
    if (!FlashStarted) {
        FlashStarted = true;
        GetGameObject()->BroadcastMessage("ShowFlashStars");
        StartRoutine(DoneSound());
    }
    if (Timer <= kDropAfterSec) return;

    Vec3 p = GetTransform().GetLocalPosition();
    p.y -= 1;
    GetTransform().SetLocalPosition(p);
    const float floor = StartPos.y - static_cast<float>(downMoveValue);
    if (p.y >= floor) return;
    WheelRotation = true;
    if (PlayStartSound) {
        PlayStartSound = false;
        if (MgrAudio* audio = App::Audio()) audio->Play("truck_start", false, 1, 1);
    }
    p.y = floor;
    GetTransform().SetLocalPosition(p);
    // Left along its own x axis, in world units.
    const Vec2 step = GetTransform().GetRight() * (-kDriveSpeed * Time::GetDeltaTime());
    const Vec3 world = GetTransform().GetPosition();
    GetTransform().SetPosition({world.x + step.x, world.y + step.y, world.z});
    if (GetTransform().GetLocalPosition().x >= kLeaveX) return;

    const MgrData* data = App::Data();
    const std::string level = data ? data->LevelSceneOf(data->CurrentCar) : std::string();
    // Asked again every frame until the scene changes; the loader refuses while it is busy.
    MgrLevel* levels = App::Level();
    if (level.empty()) {
        // A level id outside the table: back to the vehicle row rather than nowhere. The row
        // does not fade itself in, so the transition does.
        if (!m_warnedLevel) Log::Error("vehicle {} has no driving level; back to \"select\"", data ? data->CurrentCar : -1);
        m_warnedLevel = true;
        if (levels) levels->LoadScene("select", 0, SceneLoadType::LoadingCacheStreamFadeAsync);
        return;
    }
    if (levels) levels->LoadScene(level, 0, SceneLoadType::LoadingCacheStreamFadeInAsync);
}

}  // namespace wr
