#pragma once
// Relays the object's contact and trigger notifications to callbacks set in code, each given the
// object itself and the collision (or the other collider).

#include "engine/physics/Physics2D.h"
#include "engine/scene/Component.h"

#include <functional>

namespace wr {

class Collider2D;

class Collider2DEvent : public Component {
    WR_COMPONENT(Collider2DEvent, Component)
public:
    Collider2DEvent();

    using CollisionEvent = std::function<void(SceneObject*, const Collision2D&)>;
    using TriggerEvent = std::function<void(SceneObject*, Collider2D*)>;

    CollisionEvent Event_ColliderEnter2D;
    CollisionEvent Event_ColliderStay2D;
    CollisionEvent Event_ColliderExit2D;
    TriggerEvent Event_TriggerEnter2D;
    TriggerEvent Event_TriggerStay2D;
    TriggerEvent Event_TriggerExit2D;

    /// The object's Collider2DEvent, added first when it has none.
    static Collider2DEvent* Get(SceneObject* obj);

    void OnCollisionEnter2D(const Collision2D& c) override;
    void OnCollisionStay2D(const Collision2D& c) override;
    void OnCollisionExit2D(const Collision2D& c) override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
};

}  // namespace wr
