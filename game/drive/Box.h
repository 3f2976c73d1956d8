#pragma once
// A crate of a level. While no camera sees it, it costs nothing: its body is kinematic and asleep
// and its collider is off. A hard hit (relative x speed above 2) makes it fall through the ground
// and fade; a gentle touch by the vehicle makes it fade later; a gentle touch by anything else
// leaves it be.

#include "engine/physics/Collider2D.h"
#include "engine/scene/Component.h"

namespace wr {

class Rigidbody2D;
struct Collision2D;

class Box : public Component {
    WR_COMPONENT(Box, Component)
public:
    Box();

    static constexpr float kHardHitSpeed = 2;

    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnCollisionEnter2D(const Collision2D& c) override;

    /// True once a hit has decided the crate's end.
    bool IsLeaving() const { return m_leaving; }
    /// True once a hard hit has broken it.
    bool WasHardHit() const { return m_hardHit; }

private:
    void Rest();
    Rigidbody2D* m_body = nullptr;
    Ref<Collider2D> m_collider;
    bool m_leaving = false;
    bool m_hardHit = false;
};

}  // namespace wr
