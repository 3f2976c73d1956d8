/*
 * Hands the frame's pointer events, in order, to the current GestureController, then has it flush
 * its drag moves. The controller is chosen once per frame and held through a Ref, because
 * listeners called along the way may disable or destroy it.
 */
#include "engine/gesture/GestureSystem.h"

#include "engine/gesture/GestureController.h"
#include "engine/gesture/Gestures.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace wr {

GestureSystem& GestureSystem::Instance() {
    static GestureSystem s;
    return s;
}

void GestureSystem::Reset() { Gestures::Clear(); }

void GestureSystem::BeginFrame() {
    const std::vector<PointerEvent>& events = Input::GetPointerEvents();
    if (events.empty()) return;
    Ref<GestureController> ctrl(GestureController::Current());
    if (!ctrl) return;
    // One time serves the whole batch: a finger that goes down and up in the same frame has a held
    // time of 0.
    const float now = Time::GetUnscaledTime();
    for (const PointerEvent& e : events) {
        GestureController* c = ctrl.Get();
        if (!c || !c->IsActiveAndEnabled()) return;  // a listener switched it off
        switch (e.kind) {
            case PointerEvent::Down:
                c->FingerDown(e.fingerId, e.position, now);
                break;
            case PointerEvent::Move:
                c->FingerMove(e.fingerId, e.position);
                break;
            case PointerEvent::Up:
                c->FingerUp(e.fingerId, e.position, now, false);
                break;
            case PointerEvent::Cancel:
                c->FingerUp(e.fingerId, e.position, now, true);
                break;
        }
    }
    // Flushed after the whole batch, so several moves of one finger merge into a single drag move.
    if (GestureController* c = ctrl.Get(); c && c->IsActiveAndEnabled()) c->FlushMoves();
}

WR_ENGINE_SYSTEM(GestureSystem)

}  // namespace wr
