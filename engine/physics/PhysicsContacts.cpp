// Contacts: recorded while Box2D steps, turned into events and delivered after the step.

#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Check.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace wr {

using detail::ColliderOf;
using detail::V2;

// ---------------------------------------------------------------------------------------------
// Contacts.

void PhysicsSystem::OnBegin(b2Contact* c) {
    // Runs while Box2D is stepping, so it only records and calls no component. Two colliders may
    // touch through several fixtures at once; all of these contacts are gathered in one Pair.
    Collider2D* ca = ColliderOf(c->GetFixtureA());
    Collider2D* cb = ColliderOf(c->GetFixtureB());
    if (!ca || !cb) return;
    b2Body* ba = c->GetFixtureA()->GetBody();
    b2Body* bb = c->GetFixtureB()->GetBody();
    // The lower id always comes first, so a contact reported as (9, 4) finds the same pair as (4,
    // 9). The bodies are swapped along with the colliders to keep the velocity below as B minus A.
    if (ca->GetId() > cb->GetId()) {
        std::swap(ca, cb);
        std::swap(ba, bb);
    }
    const PairKey key{ca->GetId(), cb->GetId()};
    auto [it, isNew] = m_pairs.try_emplace(key);
    Pair& p = it->second;
    // Recorded for every contact, repeats included; DeliverEvents removes the duplicates.
    m_changedPairs.push_back(key);
    if (isNew) {
        p.key = key;
        p.a = ca;
        p.b = cb;
        p.rbA = ca->m_phys ? ca->m_phys->rb : nullptr;
        p.rbB = cb->m_phys ? cb->m_phys->rb : nullptr;
        p.objA = ca->GetGameObject();
        p.objB = cb->GetGameObject();
        p.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    }
    // Only the first contact of a pair that was not touching counts as the impact. The velocity
    // must be taken now, because the solver changes it before the events go out.
    if (p.contacts.empty() && !p.wasTouching && !p.entered) {
        p.entered = true;
        p.enterRelVel = V2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
    }
    p.contacts.push_back(c);
}

void PhysicsSystem::OnEnd(b2Contact* c) {
    Collider2D* ca = ColliderOf(c->GetFixtureA());
    Collider2D* cb = ColliderOf(c->GetFixtureB());
    if (!ca || !cb) return;
    // Must order the ids as OnBegin does, or the lookup would miss the pair.
    if (ca->GetId() > cb->GetId()) std::swap(ca, cb);
    auto it = m_pairs.find({ca->GetId(), cb->GetId()});
    if (it == m_pairs.end()) return;
    // Box2D may free the contact after this call, so the pointer has to go now. The pair itself
    // stays, since its exit is still to be reported.
    std::erase(it->second.contacts, c);
    m_changedPairs.push_back(it->first);
}

// Describes the collision as the receiver sees it: sideA makes p.a the receiver and p.b the other
// side.
void PhysicsSystem::FillCollision(const Pair& p, bool sideA, EventKind kind, Collision2D& out, bool withContacts) {
    Collider2D* self = (sideA ? p.a : p.b).Get();
    Collider2D* other = (sideA ? p.b : p.a).Get();
    Rigidbody2D* rbSelf = (sideA ? p.rbA : p.rbB).Get();
    Rigidbody2D* rbOther = (sideA ? p.rbB : p.rbA).Get();
    out.collider = other;
    out.otherCollider = self;
    out.rigidbody = rbOther;
    out.otherRigidbody = rbSelf;
    out.gameObject = rbOther ? rbOther->GetGameObject() : (sideA ? p.objB : p.objA).Get();
    Vec2 rel;
    if (kind == EventKind::CollisionEnter) {
        rel = p.enterRelVel;
    } else {
        // A side without a body, such as static scenery, counts as standing still.
        auto vel = [](Rigidbody2D* rb) { return rb && rb->m_body ? V2(rb->m_body->GetLinearVelocity()) : Vec2{}; };
        rel = vel(p.rbB.Get()) - vel(p.rbA.Get());
    }
    // rel is B minus A. If A rests and B moves at (-3,0), then A is told (-3,0) and B is told
    // (3,0), each being the other side's velocity minus its own.
    out.relativeVelocity = sideA ? rel : -rel;
    out.contactCount = 0;
    if (kind == EventKind::CollisionExit || !withContacts) return;
    for (b2Contact* c : p.contacts) {
        if (!c->IsTouching()) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B; ours points at the receiver.
        const bool selfIsA = ColliderOf(c->GetFixtureA()) == self;
        const Vec2 n = selfIsA ? -V2(wm.normal) : V2(wm.normal);
        // The limit of kMaxContacts applies to the pair as a whole, so points from later contacts
        // are dropped once it is full.
        for (int i = 0; i < c->GetManifold()->pointCount && out.contactCount < Collision2D::kMaxContacts; ++i)
            out.contacts[static_cast<size_t>(out.contactCount++)] = {V2(wm.points[i]), n, wm.separations[i]};
    }
}

void PhysicsSystem::QueueEvents(Pair& p, bool fromRemoval) {
    auto add = [&](EventKind collisionKind, EventKind triggerKind) {
        const EventKind k = p.trigger ? triggerKind : collisionKind;
        // The event keeps a pointer to the pair, so the pair must stay in m_pairs until the queue
        // has been delivered. That is why ended pairs are only marked dead here. The last value
        // makes delivery require an active receiver, except when a removal caused the event.
        m_queue.push_back({&p, k, true, !fromRemoval});
        m_queue.push_back({&p, k, false, !fromRemoval});
    };
    if (fromRemoval) {
        // An exit is sent only if an earlier delivery left the pair touching, so no receiver gets
        // an exit without its enter.
        if (p.wasTouching) add(EventKind::CollisionExit, EventKind::TriggerExit);
        p.dead = true;
        m_deadPairs.push_back(p.key);
        return;
    }
    const bool touching = !p.contacts.empty();
    if (!p.wasTouching && touching) {
        add(EventKind::CollisionEnter, EventKind::TriggerEnter);
    } else if (p.wasTouching && touching) {
        // Bodies at rest report nothing until something wakes them.
        auto awake = [](const Ref<Rigidbody2D>& r) {
            const Rigidbody2D* rb = r.Get();
            return rb && rb->m_body && rb->m_body->IsAwake();
        };
        if (awake(p.rbA) || awake(p.rbB)) add(EventKind::CollisionStay, EventKind::TriggerStay);
    } else if (p.wasTouching && !touching) {
        add(EventKind::CollisionExit, EventKind::TriggerExit);
    } else if (p.entered) {
        // Touched and parted within one step.
        add(EventKind::CollisionEnter, EventKind::TriggerEnter);
        // Both events go out, so even a brief bounce is heard as a complete enter and exit.
        add(EventKind::CollisionExit, EventKind::TriggerExit);
    }
    // Becomes the previous state for the next delivery, which is why a pair must pass through here
    // only once per step.
    p.wasTouching = touching;
    p.entered = false;
    if (!touching) {
        p.dead = true;
        m_deadPairs.push_back(p.key);
    }
}

void PhysicsSystem::DeliverEvents() {
    // Only pairs whose contacts began or ended, and touching pairs of awake bodies, have anything
    // to tell; pairs at rest are not visited. Key order, as the pairs are kept, decides who hears first.
    m_deliverNow.swap(m_changedPairs);
    // The swap handed over the recorded keys, so changes noted during the callbacks collect in a
    // separate list for the next delivery.
    m_changedPairs.clear();
    if (m_world)
        for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsAwake()) continue;
            for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
                if (!e->contact->IsTouching()) continue;
                const Collider2D* ca = ColliderOf(e->contact->GetFixtureA());
                const Collider2D* cb = ColliderOf(e->contact->GetFixtureB());
                if (!ca || !cb) continue;
                // Orders the ids like the keys in m_pairs, lower first.
                m_deliverNow.push_back(std::minmax(ca->GetId(), cb->GetId()));
            }
        }
    std::sort(m_deliverNow.begin(), m_deliverNow.end());
    // A pair may be listed by its changes and again by each awake body. Handling it twice would
    // send an enter and then a stay in the same step.
    m_deliverNow.erase(std::unique(m_deliverNow.begin(), m_deliverNow.end()), m_deliverNow.end());
    for (const PairKey& key : m_deliverNow) {
        auto it = m_pairs.find(key);
        if (it == m_pairs.end() || it->second.dead) continue;
        Pair& p = it->second;
        // A pair whose collider has gone without telling us (should not happen) is dropped quietly.
        if (!p.a || !p.b) {
            m_pairs.erase(it);
            continue;
        }
        // The colliders may have moved to another body since the pair began.
        p.rbA = p.a->m_phys ? p.a->m_phys->rb : nullptr;
        p.rbB = p.b->m_phys ? p.b->m_phys->rb : nullptr;
        QueueEvents(p, false);
    }
    m_deliverNow.clear();
    Drain();
}

void PhysicsSystem::Drain() {
    // A callback can lead back here, and delivering inside a delivery would disturb the order of
    // events.
    if (m_draining) return;  // the outer drain picks up what was queued
    m_draining = true;
    // Receivers must outlive the callbacks, so immediate destroys are held until ApplyDeferred
    // carries them out.
    World::Get().HoldImmediateDestroys();
    for (;;) {
        DeliverQueue();
        // Applying changes can end contacts and queue more events, so the loop runs until a
        // delivery leaves neither changes nor destroys behind.
        if (m_deferred.empty() && !World::Get().HasHeldDestroys()) break;
        // What the callbacks asked for happens now; the events it causes are delivered next.
        ApplyDeferred();
    }
    World::Get().ReleaseImmediateDestroys();
    m_draining = false;
}

void PhysicsSystem::ApplyDeferred() {
    m_applyingDeferred = true;
    std::vector<Deferred> ops;
    // Taken out of the member first, so a change requested while these run goes into a fresh list
    // and does not disturb this loop.
    ops.swap(m_deferred);
    // Applied in the order requested, so a remove followed by an add of the same component ends
    // with it added.
    for (const Deferred& d : ops) {
        Component* c = d.target.Get();
        // Destroys wait for this moment too, so a component cannot go while its change waits.
        WR_ASSERT(c, "a physics component went away while its change waited for the step's end");
        if (!c) continue;
        switch (d.op) {
            case DeferredOp::AddBody:
                AddBody(static_cast<Rigidbody2D*>(c));
                break;
            case DeferredOp::RemoveBody:
                RemoveBody(static_cast<Rigidbody2D*>(c));
                break;
            case DeferredOp::AddCollider:
                AddCollider(static_cast<Collider2D*>(c));
                break;
            case DeferredOp::RemoveCollider:
                RemoveCollider(static_cast<Collider2D*>(c));
                break;
            case DeferredOp::AddJoint:
                AddJoint(static_cast<Joint2D*>(c));
                break;
            case DeferredOp::RemoveJoint:
                RemoveJoint(static_cast<Joint2D*>(c));
                break;
        }
    }
    // Comes after the loop, because the changes above still need their target components alive.
    World::Get().DestroyHeldNow();
    m_applyingDeferred = false;
}

void PhysicsSystem::DeliverQueue() {
    const Pair* lastPair = nullptr;
    EventKind lastKind{};
    Collision2D lastContacts;
    for (size_t i = 0; i < m_queue.size(); ++i) {
        // Copied and reached by index, so the event stays valid if the queue grows during a
        // callback.
        const Event e = m_queue[i];
        const Pair& p = *e.pair;
        const Ref<SceneObject>& ownRef = e.sideA ? p.objA : p.objB;
        const Ref<Rigidbody2D>& rbRef = e.sideA ? p.rbA : p.rbB;
        Collision2D col;
        Collider2D* other = nullptr;
        // Relies on the collision kinds being declared before the trigger kinds in EventKind.
        if (e.kind <= EventKind::CollisionExit) {
            // The second side of a pair sees the first side's contact points, normals turned round.
            const bool reuse = !e.sideA && lastPair == e.pair && lastKind == e.kind;
            // On reuse the contact points are not computed again; velocities and references are
            // still filled in for this side.
            FillCollision(p, e.sideA, e.kind, col, !reuse);
            if (reuse) {
                col.contactCount = lastContacts.contactCount;
                for (int k = 0; k < col.contactCount; ++k) {
                    col.contacts[static_cast<size_t>(k)] = lastContacts.contacts[static_cast<size_t>(k)];
                    col.contacts[static_cast<size_t>(k)].normal = -col.contacts[static_cast<size_t>(k)].normal;
                }
            } else if (e.sideA) {
                lastPair = e.pair;
                lastKind = e.kind;
                // Copied before any callback runs, so the second side gets the points as they were
                // first computed.
                lastContacts = col;
            }
        } else {
            other = (e.sideA ? p.b : p.a).Get();
        }
        // Two receivers per side: first the collider's own object, then the object holding its
        // body if that is a different one. A collider on a child object thus informs both the
        // child and the parent with the body.
        for (int r = 0; r < 2; ++r) {
            // The pair's references tell whether a callback destroyed a receiver meanwhile.
            auto receiver = [&]() -> SceneObject* {
                SceneObject* own = ownRef.Get();
                if (r == 0) return own;
                Rigidbody2D* rb = rbRef.Get();
                return rb && rb->GetGameObject() != own ? rb->GetGameObject() : nullptr;
            };
            SceneObject* o = receiver();
            // An exit caused by a removal skips the active check, since the object may have just
            // been switched off and should still hear that the contact ended.
            if (!o || !o->InWorld() || (e.requireActive && !o->IsActiveInHierarchy())) continue;
            // By index: a callback may add components; Destroy is deferred and leaves them in place.
            for (size_t k = 0; receiver() == o && k < o->GetAllComponents().size(); ++k) {
                // The loop asks for the receiver again before each component, so it stops as soon
                // as a callback has made the object go away.
                Component* c = o->GetAllComponents()[k].get();
                if (c->IsDestroying()) continue;
                switch (e.kind) {
                    case EventKind::CollisionEnter:
                        c->OnCollisionEnter2D(col);
                        break;
                    case EventKind::CollisionStay:
                        c->OnCollisionStay2D(col);
                        break;
                    case EventKind::CollisionExit:
                        c->OnCollisionExit2D(col);
                        break;
                    case EventKind::TriggerEnter:
                        c->OnTriggerEnter2D(other);
                        break;
                    case EventKind::TriggerStay:
                        c->OnTriggerStay2D(other);
                        break;
                    case EventKind::TriggerExit:
                        c->OnTriggerExit2D(other);
                        break;
                }
            }
        }
    }
    m_queue.clear();
    // Only now that no event points to them may the ended pairs be erased. A key that is listed
    // twice is simply not found the second time.
    for (const PairKey& key : m_deadPairs)
        if (auto it = m_pairs.find(key); it != m_pairs.end() && it->second.dead) m_pairs.erase(it);
    m_deadPairs.clear();
}

}  // namespace wr
