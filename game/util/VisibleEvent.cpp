/*
 * Passes the renderer's visible and invisible notifications on to two optional callbacks, as long
 * as the component is enabled and no quit has been requested.
 */
#include "game/util/VisibleEvent.h"

#include "engine/platform/Platform.h"

namespace wr {

WR_REGISTER_COMPONENT(VisibleEvent) {}

VisibleEvent::VisibleEvent() {
    wantsFixedUpdate = false;
    wantsUpdate = false;
}

VisibleEvent* VisibleEvent::Get(SceneObject* obj) {
    // A null object yields null. Callers asking for the same object share one component, so
    // setting a callback replaces the one set before.
    if (!obj) return nullptr;
    if (auto* e = obj->GetComponent<VisibleEvent>()) return e;
    return obj->AddComponent<VisibleEvent>();
}

void VisibleEvent::LateUpdate() {
    // Shutting down hides every renderer; nobody should hear about that.
    if (Platform::QuitRequested()) SetEnabled(false);
}

void VisibleEvent::OnBecameVisible() {
    if (Platform::QuitRequested() || !IsEnabled()) return;
    if (Event_BecameVisible) Event_BecameVisible();
}

void VisibleEvent::OnBecameInvisible() {
    if (Platform::QuitRequested() || !IsEnabled()) return;
    if (Event_BecameInvisible) Event_BecameInvisible();
}

}  // namespace wr
