/*
 * Turns taps and animation events into particle bursts and press effects. A tap goes through the
 * shared MgrTool, which may decline it, and the particles follow its answer; an event named "Puff"
 * reaches its emitter directly. Neither component asks for per-frame updates.
 */
#include "game/debug/ToolkitShowcase.h"

#include "game/app/App.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(PressFeedback) {
    t.Field("feedback", &PressFeedback::feedback)
        .Field("realtime", &PressFeedback::realtime)
        .Field("burst", &PressFeedback::burst)
        .Field("burstCount", &PressFeedback::burstCount);
}

WR_REGISTER_COMPONENT(EmitOnEvent) { t.Field("emitter", &EmitOnEvent::emitter).Message("Puff", &EmitOnEvent::Puff); }

PressFeedback::PressFeedback() { wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false; }

void PressFeedback::OnClick() {
    MgrTool* tool = App::Tool();
    if (!tool) return;
    // Acceptance is read from IsShaking before and after the call: false then true means this tap
    // started the feedback. A tap during a running one already reads true here and emits nothing.
    const bool wasShaking = tool->IsShaking(GetGameObject());
    switch (feedback) {
        case PressKind::Bounce:
            tool->PressBounce(GetGameObject(), 0, realtime);
            break;
        case PressKind::Pulse:
            tool->PressPulse(GetGameObject(), 0, realtime);
            break;
        case PressKind::Nudge:
            tool->PressNudge(GetGameObject(), 0, realtime);
            break;
    }
    // Sparkle only when the tap was taken, so the guard shows.
    if (burst && !wasShaking && tool->IsShaking(GetGameObject())) burst->Emit(burstCount);
}

EmitOnEvent::EmitOnEvent() { wantsUpdate = wantsFixedUpdate = wantsLateUpdate = false; }

void EmitOnEvent::Puff(int count) {
    // A count of 0 or less still gives one particle.
    if (emitter) emitter->Emit(count > 0 ? count : 1);
}

}  // namespace wr
