/*
 * Turns the first Player contact with the finish trigger into the level's ending: sound, confetti
 * message, end flag, analytics event, delayed scene change and the car's Arrive action.
 */
#include "game/drive/Target.h"

#include "engine/physics/Collider2D.h"
#include "game/app/App.h"
#include "game/app/MgrLevel.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"
#include "game/util/AnalyticsHook.h"

namespace wr {

WR_REGISTER_COMPONENT(Target) { t.Field("_LevelName", &Target::_LevelName); }

Target::Target() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void Target::OnTriggerEnter2D(Collider2D* other) {
    SceneObject* o = other ? other->GetGameObject() : nullptr;
    // The wheels and the body enter in the same step: the first one finishes.
    if (!o || !o->CompareTag("Player") || m_reached) return;
    // Set before the effects start, so contacts later in the same step return at the check above.
    m_reached = true;
    if (MgrAudio* audio = App::Audio()) audio->Play("cheers", false, 1, 1);
    // TargetEffect registers this message and answers it by making the confetti pieces.
    GetGameObject()->BroadcastMessage("BeginTargetEffect");
    if (MgrData* data = App::Data()) data->EP_EndFlag = true;
    AnalyticsHook::LogEvent(_LevelName);
    if (MgrLevel* level = App::Level()) level->LoadScene("select", kReturnDelaySec, SceneLoadType::LoadingCacheStreamFadeAsync);
    if (Collider2D* own = GetComponent<Collider2D>()) own->SetEnabled(false);
    // Each manager is looked up on its own, so a missing one skips just its own part of the
    // ending.
    if (MS_Exp* scene = MS_Exp::Current())
        if (EPCar* car = scene->_EPCar.Get()) car->SetAction(CarAction::Arrive);
}

}  // namespace wr
