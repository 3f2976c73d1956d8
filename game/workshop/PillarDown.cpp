/*
 * Waits for the assembly to end, then plays one sound, marks the current car as passed and lowers
 * the pillar. Timer advances only in the End state, so the delay counts from there. The sinking
 * goes by frames, not by seconds.
 */
#include "game/workshop/PillarDown.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/data/MgrData.h"
#include "game/workshop/AssembleView.h"

#include <algorithm>

namespace wr {

WR_REGISTER_COMPONENT(PillarDown) {}

void PillarDown::Awake() {
    sprite = GetComponent<UISprite>();
    StartPos = GetTransform().GetLocalPosition();
}

void PillarDown::Update() {
    if (AssembleView::assemblyState != AssemblyState::AssemblyState_End) return;
    Timer += Time::GetDeltaTime();
    if (Timer <= kSinkAfterSec) return;
    if (PlaySound) {
        PlaySound = false;
        if (MgrAudio* audio = App::Audio()) audio->Play("factory_conveyor2", false, 1, 1);
    }
    if (MgrData* data = App::Data()) {
        const int car = data->CurrentCar;
        // Marked every frame while the sequence runs; a mark already there is not written again.
        if (car >= 0 && car < static_cast<int>(data->CarNames.size()) && !data->IsLevelPassed[car])
            data->IsLevelPassed[car] = true;
    }
    Vec3 p = GetTransform().GetLocalPosition();
    if (p.y > StartPos.y - kSinkDepth) {
        // Position and fill shrink together: 100 units at 1 per frame take 100 frames, in which
        // the fill loses 0.7, from 1 to about 0.3.
        if (sprite) sprite->fillAmount = std::max(0.0f, sprite->fillAmount - 0.007f);
        p.y -= 1;
        GetTransform().SetLocalPosition(p);
    }
}

}  // namespace wr
