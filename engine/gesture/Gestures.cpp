/*
 * Keeps the listeners of all gesture events in one list and calls those whose kind matches an
 * emitted event. Removing only marks an entry; Compact erases marked entries once no delivery is
 * running, so the indices used by Deliver stay valid even when callbacks remove listeners or emit
 * further events.
 */
#include "engine/gesture/Gestures.h"

#include "engine/scene/Component.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace wr {

// With a tolerance of 30, a move of (100,50) has an angle of about 27 and gives Right, while
// (100,100) has 45 and gives UpperRight.
SwipeDirection SwipeDirectionOf(Vec2 move, float toleranceDeg) {
    if (move.x == 0 && move.y == 0) return SwipeDirection::None;
    const float angle = std::atan2(move.y, move.x) * kRad2Deg;  // -180..180, 0 is right, 90 is up
    // At 45 the ranges of neighbouring axes meet and leave no room for diagonals; at 0 only exact
    // axis moves count as an axis.
    const float tol = math::Clamp(toleranceDeg, 0, 45);
    // The difference has to be wrapped for Left: an angle of -170 less 180 is -350, which is
    // really 10 degrees away.
    auto near = [&](float axis) { return std::fabs(math::WrapAngle(angle - axis)) <= tol; };
    if (near(0)) return SwipeDirection::Right;
    if (near(90)) return SwipeDirection::Up;
    if (near(180)) return SwipeDirection::Left;
    if (near(-90)) return SwipeDirection::Down;
    if (angle > 0) return angle < 90 ? SwipeDirection::UpperRight : SwipeDirection::UpperLeft;
    return angle > -90 ? SwipeDirection::LowerRight : SwipeDirection::LowerLeft;
}

namespace {

enum class Kind { Down, Up, DragMove, DragEnd, Swipe };

struct Listener {
    GestureListenerId id;
    Kind kind;
    Ref<Component> owner;
    // Tells a listener registered without an owner, which always hears, from one whose owner is
    // gone; the Ref is null in both cases.
    bool hasOwner;
    std::variant<std::function<void(const FingerDownEvent&)>, std::function<void(const FingerUpEvent&)>,
                 std::function<void(const DragEvent&)>, std::function<void(const SwipeEvent&)>>
        fn;
    bool removed = false;
};

struct Registry {
    std::vector<Listener> list;
    GestureListenerId next = 1;
    // Depth of nested deliveries; nothing is erased from the list until it is back to 0.
    int emitting = 0;
    bool dirty = false;
};

Registry& R() {
    static Registry r;
    return r;
}

// The kind must match the callback's event type, since Deliver picks the variant member by that
// type. Drag move and drag end share one type, so only the kind separates them.
template <class F>
GestureListenerId Add(Kind kind, Component* owner, F fn) {
    Registry& r = R();
    Listener l{r.next++, kind, Ref<Component>(owner), owner != nullptr, std::move(fn)};
    r.list.push_back(std::move(l));
    return r.list.back().id;
}

void Compact() {
    Registry& r = R();
    if (r.emitting || !r.dirty) return;
    std::erase_if(r.list, [](const Listener& l) { return l.removed || (l.hasOwner && !l.owner); });
    r.dirty = false;
}

template <class E>
void Deliver(Kind kind, const E& e) {
    Registry& r = R();
    ++r.emitting;
    // By index up to the count at the start: listeners added meanwhile hear the next event.
    const size_t n = r.list.size();
    for (size_t i = 0; i < n; ++i) {
        Listener& l = r.list[i];
        if (l.removed || l.kind != kind) continue;
        if (l.hasOwner) {
            Component* c = l.owner.Get();
            if (!c) {
                l.removed = true;
                r.dirty = true;
                continue;
            }
            // Skipped but kept: it hears again once its owner is active.
            if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
        }
        auto fn = std::get<std::function<void(const E&)>>(l.fn);  // a copy: the list may grow
        if (fn) fn(e);
    }
    --r.emitting;
    Compact();
}

}  // namespace

GestureListenerId Gestures::OnFingerDown(Component* owner, std::function<void(const FingerDownEvent&)> fn) {
    return Add(Kind::Down, owner, std::move(fn));
}
GestureListenerId Gestures::OnFingerUp(Component* owner, std::function<void(const FingerUpEvent&)> fn) {
    return Add(Kind::Up, owner, std::move(fn));
}
GestureListenerId Gestures::OnDragMove(Component* owner, std::function<void(const DragEvent&)> fn) {
    return Add(Kind::DragMove, owner, std::move(fn));
}
GestureListenerId Gestures::OnDragEnd(Component* owner, std::function<void(const DragEvent&)> fn) {
    return Add(Kind::DragEnd, owner, std::move(fn));
}
GestureListenerId Gestures::OnSwipe(Component* owner, std::function<void(const SwipeEvent&)> fn) {
    return Add(Kind::Swipe, owner, std::move(fn));
}

// Takes effect at once, even during a delivery: a marked listener not yet reached is passed over.
// An unknown id does nothing.
void Gestures::Remove(GestureListenerId id) {
    if (id == 0) return;
    for (Listener& l : R().list)
        if (l.id == id) {
            l.removed = true;
            R().dirty = true;
        }
    Compact();
}

// Listeners without an owner can't be removed this way, only by id or by Clear.
void Gestures::RemoveAll(Component* owner) {
    if (!owner) return;
    for (Listener& l : R().list)
        if (l.hasOwner && l.owner.Get() == owner) {
            l.removed = true;
            R().dirty = true;
        }
    Compact();
}

// Counts listeners whose owner is merely inactive, but not those marked or orphaned that still
// await Compact.
size_t Gestures::ListenerCount() {
    size_t n = 0;
    for (const Listener& l : R().list)
        if (!l.removed && (!l.hasOwner || l.owner)) ++n;
    return n;
}

// Ids go on counting afterwards, so an id kept from before never matches a newer listener.
void Gestures::Clear() {
    for (Listener& l : R().list) l.removed = true;
    R().dirty = true;
    Compact();
}

void Gestures::Emit(const FingerDownEvent& e) { Deliver(Kind::Down, e); }
void Gestures::Emit(const FingerUpEvent& e) { Deliver(Kind::Up, e); }
void Gestures::EmitDragMove(const DragEvent& e) { Deliver(Kind::DragMove, e); }
void Gestures::EmitDragEnd(const DragEvent& e) { Deliver(Kind::DragEnd, e); }
void Gestures::Emit(const SwipeEvent& e) { Deliver(Kind::Swipe, e); }

}  // namespace wr
