/*
 * Keeps a star hidden on a kinematic body from Awake on, until the AutoBomb message starts a
 * routine that shows it, throws it and fades it.
 */
#include "game/drive/FallStar.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/ui/UISprite.h"
#include "game/drive/TargetEffectItem.h"

namespace wr {

WR_REGISTER_COMPONENT(FallStar) { t.Field("names", &FallStar::names).Message("AutoBomb", &FallStar::AutoBomb); }

FallStar::FallStar() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void FallStar::Awake() {
    m_sprite = GetComponent<UISprite>();
    m_body = GetComponent<Rigidbody2D>();
    if (m_body) {
        m_body->SetBodyType(RigidbodyType2D::Kinematic);
        m_body->SetDrag(3);
        m_body->SetGravityScale(Random::Range(0.15f, 0.25f));
    }
    if (m_sprite) m_sprite->SetEnabled(false);
}

void FallStar::Start() { ShowRandomPicture(m_sprite, names, GetGameObject()); }

void FallStar::AutoBomb(float destroyTime) { StartRoutine(Bomb(destroyTime)); }

Routine FallStar::Bomb(float destroyTime) {
    if (m_sprite) m_sprite->SetEnabled(true);
    const int i = Random::Range(-80, 80);
    const int j = Random::Range(70, 150);
    if (m_body) {
        // The body turns dynamic before the force is added, since a kinematic body ignores forces.
        m_body->SetBodyType(RigidbodyType2D::Dynamic);
        m_body->AddForce({static_cast<float>(i), static_cast<float>(j)}, ForceMode2D::Force);
    }
    co_await Wait::Seconds(0.1f);
    // Destruction is scheduled here, 0.1 s in, with the fade still to come: a destroyTime of 2
    // removes the star at about 2.1 s, just as the fade from 1.6 s to 2.1 s ends.
    World::Get().Destroy(GetGameObject(), destroyTime);
    co_await Wait::Seconds(1.5f);
    TweenAlpha::Begin(GetGameObject(), 0.5f, 0);
}

}  // namespace wr
