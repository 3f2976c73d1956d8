#include "game/workshop/AssembleView.h"

#include "engine/app/Engine.h"
#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectLoader.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "game/app/FadeScene.h"
#include "game/app/MgrBundle.h"
#include "game/app/MgrLevel.h"
#include "game/data/MgrData.h"
#include "game/workshop/AS_BG_Change.h"
#include "game/workshop/Car.h"
#include "game/workshop/CarDown.h"
#include "game/workshop/PartShadow.h"

namespace wr {

WR_REGISTER_COMPONENT(AssembleView) {}

namespace {
/// How long the workshop keeps asking for the selection screen while another load runs.
constexpr float kGiveUpRetrySec = 10;
}  // namespace

void AssembleView::Awake() {
    const Engine& engine = Engine::Get();
    fWorldScaleH = static_cast<float>(engine.ScreenHeight()) / 768.0f;
    fWorldScaleW = static_cast<float>(engine.ScreenWidth()) / (fWorldScaleH * 1024.0f);
    assemblyState = AssemblyState::AssemblyState_Start;
    fMoveYSpeed = fWorldScaleW * 10;
    // Every visit starts clean, whatever the last one left behind.
    bRun = false;
    CarDown::WheelRotation = false;
    Car::ResetShared();
    PartShadow::CurrentPartShadow.clear();
}

void AssembleView::Start() { StartRoutine(Begin()); }

Routine AssembleView::Begin() {
    bRun = true;
    MgrData* data = App::Data();
    const int car = data ? data->CurrentCar : -1;
    if (!data || car < 0 || car >= static_cast<int>(data->CarNames.size())) {
        co_await GiveUp(fmt::format("the workshop has no vehicle {} (CurrentCar must be 0 to {})", car,
                                    data ? static_cast<int>(data->CarNames.size()) - 1 : -1));
        co_return;
    }
    const std::string name = data->CarNames[static_cast<size_t>(car)];
    // The copy is built a slice per frame while its bundle stays open: its atlas and its templates
    // are read from the bundle, and no frame of the build goes over the load budget.
    SceneObject* copy = nullptr;
    bool arrived = false;
    if (MgrBundle* bundles = App::Bundle())
        co_await bundles->InstantiateAsync(
            name, name, &GetTransform(),
            [&copy, &arrived](SceneObject* made) {
                arrived = true;
                copy = made;
            },
            true);
    if (!arrived) {
        co_await GiveUp(fmt::format("the vehicle bundle \"{}\" could not be read", name));
        co_return;
    }
    CarDown* down = copy ? copy->GetComponentInChildren<CarDown>(true) : nullptr;
    if (!down || !Car::theCar) {
        if (copy) World::Get().Destroy(copy);
        co_await GiveUp(fmt::format("the vehicle \"{}\" is damaged: {}", name,
                                    !copy   ? "it is not a template"
                                    : !down ? "it has no CarDown"
                                            : "it has no Car"));
        co_return;
    }
    copy->GetTransform().SetLocalScale({1, 1, 1});
    m_vehicle = Ref<SceneObject>(copy);
    down->Init();
    // The background loads beside the vehicle; the screen stays white until it is there too.
    Ref<AS_BG_Change> bg(World::Get().FindObjectOfType<AS_BG_Change>());
    for (int frame = 0; bg && bg->Loading() && frame < kBackgroundWaitFrames; ++frame) co_await Wait::NextFrame();
    FadeScene::FadeIn();
    co_await Wait::Seconds(kSettleSec);
}

Routine AssembleView::GiveUp(std::string why) {
    Log::Error("{}; back to \"{}\"", why, kSelectScene);
    m_abandoned = true;
    bRun = false;
    const float until = Time::GetTime() + kGiveUpRetrySec;
    // The transition that brought us here may still hold the loader for a moment. The screen is
    // white already, so the way back starts without a fade (a fade out would start from clear).
    while (Time::GetTime() < until) {
        MgrLevel* level = App::Level();
        if (level && level->LoadScene(kSelectScene, 0, SceneLoadType::LoadingFadeAsync, 0, false, true)) co_return;
        co_await Wait::NextFrame();
    }
    Log::Error("\"{}\" could not be requested", kSelectScene);
}

}  // namespace wr
