/*
 * Runs the opening of a driving level as one routine: music, then the vehicle's load, then the
 * fade in. The load's callback makes the vehicle and passes it to Place, which connects it to the
 * start mark, the camera and _EPCar. Other level objects reach the vehicle through Current and
 * _EPCar, and both can be null.
 */
#include "game/drive/MS_Exp.h"

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/app/FadeScene.h"
#include "game/app/MgrBundle.h"
#include "game/app/MgrPrefab.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/drive/CameraFollow.h"
#include "game/drive/EPCar.h"

namespace wr {

WR_REGISTER_COMPONENT(MS_Exp) {
    t.Field("_ExpType", &MS_Exp::_ExpType)
        .Field("CarPos", &MS_Exp::CarPos)
        .Field("CarPlane", &MS_Exp::CarPlane)
        .Field("MyCamera", &MS_Exp::MyCamera);
}

MS_Exp::MS_Exp() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

std::string MS_Exp::MusicOf(ExpType type) {
    switch (type) {
        case ExpType::City:
            return "114_loop4";
        case ExpType::DongXue:
            return "114_loop1";
        case ExpType::Hill:
            return "114_loop2";
        case ExpType::Road:
            return "114_loop3";
    }
    // Reached when _ExpType holds a number outside the enum; Begin then plays nothing.
    return {};
}

std::string MS_Exp::MusicOfScene(const std::string& sceneName) {
    if (sceneName == "e_city") return MusicOf(ExpType::City);
    if (sceneName == "e_dongxue") return MusicOf(ExpType::DongXue);
    if (sceneName == "e_hill") return MusicOf(ExpType::Hill);
    if (sceneName == "e_road") return MusicOf(ExpType::Road);
    return {};
}

// Gives null when there is no scene manager or it is of another type, so callers test the result.
MS_Exp* MS_Exp::Current() { return dynamic_cast<MS_Exp*>(App::Scene()); }

void MS_Exp::Start() { StartRoutine(Begin()); }

Routine MS_Exp::Begin() {
    const std::string music = MusicOf(_ExpType);
    if (!music.empty())
        if (MgrAudio* audio = App::Audio()) audio->Play(music, true, 1, 1);

    MgrData* data = App::Data();
    // Without game data the index is -1, which the range test below turns into the logged error.
    const int car = data ? data->CurrentCar : -1;
    if (!data || car < 0 || car >= static_cast<int>(data->CarNames.size())) {
        Log::Error("the level has no vehicle {} to load", car);
    } else {
        const std::string name = "run_" + data->CarNames[static_cast<size_t>(car)];
        // The callback holds this flag and the name by reference; both live in the routine's
        // frame, which stays alive while the load is awaited.
        bool arrived = false;
        // The copy is made while the bundle is still open: its atlas comes from the bundle.
        if (MgrBundle* bundles = App::Bundle())
            co_await bundles->LoadAsset(
                name, name,
                [this, &arrived, &name](std::shared_ptr<Asset> a) {
                    // Set before the asset is examined, so an asset that arrives but is unusable
                    // logs its own error here and not the "could not be read" one as well.
                    arrived = true;
                    auto prefab = std::dynamic_pointer_cast<PrefabAsset>(a);
                    SceneObject* copy = prefab ? MgrPrefab::AddChild(CarPlane.Get(), prefab) : nullptr;
                    if (!copy)
                        Log::Error("the driven vehicle \"{}\" could not be made{}", name,
                                   CarPlane ? "" : ": the level has no CarPlane");
                    else
                        Place(copy);
                },
                true);
        if (!arrived) Log::Error("the driven vehicle \"{}\" could not be read", name);
    }
    // Whatever happened, the level does not stay white: the way back out must be seen.
    m_ready = true;
    FadeScene::FadeIn();
}

// A missing start mark, camera or CameraFollow just skips its step.
void MS_Exp::Place(SceneObject* vehicle) {
    m_vehicle = Ref<SceneObject>(vehicle);
    if (CarPos) vehicle->GetTransform().SetPosition(CarPos->GetTransform().GetPosition());
    if (MyCamera)
        if (auto* follow = MyCamera->GetComponent<CameraFollow>()) follow->Target = Ref<SceneObject>(vehicle);
    // Without an EPCar this stays null, and rocket pickups and speed boards then ignore the
    // vehicle.
    _EPCar = Ref<EPCar>(vehicle->GetComponent<EPCar>());
    if (!_EPCar) Log::Error("the driven vehicle \"{}\" has no EPCar", vehicle->GetName());
}

}  // namespace wr
