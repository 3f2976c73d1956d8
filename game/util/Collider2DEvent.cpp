/*
 * Forwards six physics notifications to the matching std::function slots, passing along the owning
 * object. Callers obtain the component through Get and then fill the slots they need.
 */
#include "game/util/Collider2DEvent.h"

namespace wr {

WR_REGISTER_COMPONENT(Collider2DEvent) {}

Collider2DEvent::Collider2DEvent() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

Collider2DEvent* Collider2DEvent::Get(SceneObject* obj) {
    if (!obj) return nullptr;
    // Reusing the existing component means all callers share one set of slots: assigning a slot
    // replaces the callback set there before.
    if (auto* e = obj->GetComponent<Collider2DEvent>()) return e;
    return obj->AddComponent<Collider2DEvent>();
}

void Collider2DEvent::OnCollisionEnter2D(const Collision2D& c) {
    // Calling an empty std::function throws, so each relay tests its slot first.
    if (Event_ColliderEnter2D) Event_ColliderEnter2D(GetGameObject(), c);
}
void Collider2DEvent::OnCollisionStay2D(const Collision2D& c) {
    if (Event_ColliderStay2D) Event_ColliderStay2D(GetGameObject(), c);
}
void Collider2DEvent::OnCollisionExit2D(const Collision2D& c) {
    if (Event_ColliderExit2D) Event_ColliderExit2D(GetGameObject(), c);
}
void Collider2DEvent::OnTriggerEnter2D(Collider2D* other) {
    if (Event_TriggerEnter2D) Event_TriggerEnter2D(GetGameObject(), other);
}
void Collider2DEvent::OnTriggerStay2D(Collider2D* other) {
    if (Event_TriggerStay2D) Event_TriggerStay2D(GetGameObject(), other);
}
void Collider2DEvent::OnTriggerExit2D(Collider2D* other) {
    if (Event_TriggerExit2D) Event_TriggerExit2D(GetGameObject(), other);
}

}  // namespace wr
