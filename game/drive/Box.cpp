/*
 * Switches a crate's physics on and off with its visibility and decides its end on collision.
 * Awake puts it to rest, and the visibility callbacks then toggle body and collider together. Two
 * flags keep repeated contacts from starting the same ending twice.
 */
#include "game/drive/Box.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenAlpha.h"

#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(Box) {}

Box::Box() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void Box::Awake() {
    m_body = GetComponent<Rigidbody2D>();
    m_collider = GetComponent<Collider2D>();
    Rest();
}

void Box::Rest() {
    if (m_body) {
        m_body->SetBodyType(RigidbodyType2D::Kinematic);
        m_body->Sleep();
    }
    if (m_collider) m_collider->SetEnabled(false);
}

void Box::OnBecameInvisible() { Rest(); }

void Box::OnBecameVisible() {
    if (m_body) m_body->SetBodyType(RigidbodyType2D::Dynamic);
    if (m_collider) m_collider->SetEnabled(true);
    if (m_body) m_body->WakeUp();
}

void Box::OnCollisionEnter2D(const Collision2D& c) {
    SceneObject* self = GetGameObject();
    if (std::fabs(c.relativeVelocity.x) > kHardHitSpeed) {
        // Tests m_hardHit, not m_leaving, so a crate already fading from a gentle touch can still
        // be broken and takes the shorter ending.
        if (m_hardHit) return;
        m_hardHit = m_leaving = true;
        TweenAlpha::Begin(self, 1, 0, 0.5f);
        // The collider goes 1.3 s before the crate, which leaves time to drop through the ground
        // while fading.
        if (m_collider) World::Get().Destroy(m_collider.Get(), 0.2f);
        World::Get().Destroy(self, 1.5f);
    } else if (c.gameObject && c.gameObject->CompareTag("Player")) {
        if (m_leaving) return;
        m_leaving = true;
        TweenAlpha::Begin(self, 1, 0, 2);
        World::Get().Destroy(self, 3);
    }
}

}  // namespace wr
