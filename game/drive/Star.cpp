/*
 * Ends a star in two stages. The first touch by a Player object hides it and hands the vehicle to
 * every StarItem below it; each arrival then lowers _ItemNum through SparkleArrived.
 * StarItem::Awake raises that count, so all sparkles must have registered before the first one
 * arrives.
 */
#include "game/drive/Star.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/UISprite.h"
#include "game/app/App.h"
#include "game/audio/MgrAudio.h"
#include "game/drive/EPCar.h"
#include "game/drive/StarItem.h"

namespace wr {

WR_REGISTER_COMPONENT(Star) {}

Star::Star() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void Star::Start() {
    m_sprite = GetComponent<UISprite>();
    Collected = false;
}

void Star::OnTriggerEnter2D(Collider2D* other) {
    SceneObject* o = other ? other->GetGameObject() : nullptr;
    if (!o || !o->CompareTag("Player") || Collected) return;
    Collected = true;
    if (m_sprite) m_sprite->SetEnabled(false);
    if (MgrAudio* audio = App::Audio()) audio->Play("race_sun01", false, 1, 1);
    // The vehicle is the object of the EPCar above what touched the star (a wheel or the body).
    EPCar* car = o->GetComponentInParent<EPCar>();
    SceneObject* vehicle = car ? car->GetGameObject() : o;
    for (StarItem* item : GetGameObject()->GetComponentsInChildren<StarItem>()) item->BeginAnim(vehicle);
}

void Star::SparkleArrived() {
    // With three sparkles the calls leave 2, 1 and 0, so the third one destroys the star.
    if (--_ItemNum == 0) World::Get().Destroy(GetGameObject(), 0.1f);
}

}  // namespace wr
