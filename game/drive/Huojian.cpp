/*
 * Reacts to a Player collider entering the trigger by boosting the level's current vehicle,
 * lighting its flame and removing the pickup.
 */
#include "game/drive/Huojian.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/drive/EPCar.h"
#include "game/drive/MS_Exp.h"

namespace wr {

WR_REGISTER_COMPONENT(Huojian) {}

Huojian::Huojian() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void Huojian::Awake() { m_sprite = GetComponent<UISprite>(); }

void Huojian::OnTriggerEnter2D(Collider2D* other) {
    SceneObject* o = other ? other->GetGameObject() : nullptr;
    // The wheels and the body each enter: one vehicle takes one rocket.
    if (!o || !o->CompareTag("Player") || m_used) return;
    MS_Exp* level = MS_Exp::Current();
    EPCar* car = level ? level->_EPCar.Get() : nullptr;
    if (!car || !car->_Rigidbody || car->_Rigidbody->GetVelocity().x < kMinSpeed) return;
    // Set only after every check has passed, so a vehicle that was too slow can still take the
    // rocket on a later entry. It also blocks further entries during the 0.3 s before the hidden
    // object is destroyed.
    m_used = true;
    car->RocketBoost();
    car->GetGameObject()->BroadcastMessage("Begin_HEffect");
    if (m_sprite) m_sprite->SetEnabled(false);
    World::Get().Destroy(GetGameObject(), 0.3f);
}

}  // namespace wr
