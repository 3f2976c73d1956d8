/*
 * Follows each raw finger in m_fingers from down to up and reports it through Gestures. A move
 * only updates the stored position and marks it; FlushMoves then sends one drag move per marked
 * finger. A lift sends its own pending move, then the drag end, the up and perhaps a swipe.
 * Listeners run inside these emits and may disable or destroy the controller, so code that goes on
 * after an emit first checks a Ref to itself.
 */
#include "engine/gesture/GestureController.h"

#include "engine/core/ScratchLists.h"
#include "engine/gesture/Gestures.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace wr {

// GestureSystem::BeginFrame drives this component, so it asks for none of the per-frame updates.
GestureController::GestureController() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

GestureController* GestureController::Current() {
    static std::vector<GestureController*> found;  // kept: asked on every frame of a touch
    World::Get().FindObjectsOfType(found);
    for (GestureController* c : found)
        if (c->IsActiveAndEnabled() && !c->IsDestroying()) return c;
    return nullptr;
}

GestureController::Finger* GestureController::Find(int finger) {
    for (Finger& f : m_fingers)
        if (f.index == finger) return &f;
    return nullptr;
}

int GestureController::FingerCount() const { return static_cast<int>(m_fingers.size()); }

bool GestureController::IsFingerDown(int finger) const {
    return std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.index == finger; });
}

// Sends no drag end or up. Later moves and lifts of these fingers fail in Find and are ignored.
void GestureController::OnDisable() { m_fingers.clear(); }

void GestureController::FingerDown(int finger, Vec2 pos, float now) {
    if (Find(finger)) return;  // a second down without an up: keep the first
    Finger f;
    f.index = finger;
    f.start = f.pos = f.lastSent = pos;
    f.downTime = now;
    m_fingers.push_back(f);
    Gestures::Emit(FingerDownEvent{finger, pos});
}

void GestureController::FingerMove(int finger, Vec2 pos) {
    Finger* f = Find(finger);
    if (!f) return;
    f->pos = pos;
    // Measured from the start point, and never reset while the finger is down: with a threshold of
    // 5, a move from (0,0) to (3,4) starts the drag, and going back to (0,0) keeps it.
    if (!f->dragging && Vec2::Distance(pos, f->start) >= dragThreshold) f->dragging = true;
    if (f->dragging && !(pos == f->lastSent)) f->movedSinceSent = true;
}

void GestureController::SendMove(Finger& f) {
    const DragEvent e{f.index, f.pos, f.pos - f.lastSent, f.pos - f.start};
    // Updated before the emit: a listener that disables the controller empties m_fingers, and f
    // would then refer to nothing.
    f.lastSent = f.pos;
    f.movedSinceSent = false;
    Gestures::EmitDragMove(e);
}

void GestureController::FlushMoves() {
    // Over a copy of the indices: a listener may switch the controller off meanwhile.
    static ScratchLists<int> s_moving;
    auto moving = s_moving.Take();
    for (const Finger& f : m_fingers)
        if (f.movedSinceSent) moving->push_back(f.index);
    Ref<GestureController> self(this);
    for (int idx : *moving) {
        if (!self || !IsActiveAndEnabled()) return;
        if (Finger* f = Find(idx); f && f->movedSinceSent) SendMove(*f);
    }
}

void GestureController::FingerUp(int finger, Vec2 pos, float now, bool cancelled) {
    Finger* found = Find(finger);
    if (!found) return;
    FingerMove(finger, pos);
    // Copied after FingerMove, so it holds the final position, and erased before any emit, so a
    // listener asking IsFingerDown already gets false.
    Finger f = *found;
    std::erase_if(m_fingers, [&](const Finger& x) { return x.index == finger; });

    Ref<GestureController> self(this);
    auto live = [&] { return self && IsActiveAndEnabled(); };
    if (f.dragging) {
        if (f.movedSinceSent) {
            const DragEvent move{f.index, f.pos, f.pos - f.lastSent, f.pos - f.start};
            f.lastSent = f.pos;
            Gestures::EmitDragMove(move);
            if (!live()) return;
        }
        // Any pending move has just been sent, so the delta here is zero.
        Gestures::EmitDragEnd(DragEvent{f.index, f.pos, f.pos - f.lastSent, f.pos - f.start});
        if (!live()) return;
    }
    const float held = now - f.downTime;
    Gestures::Emit(FingerUpEvent{f.index, f.pos, held});
    if (!live() || cancelled) return;

    const Vec2 move = f.pos - f.start;
    const float length = move.Length();
    // With the defaults, 60 pixels in 0.8 s is a swipe and 60 pixels in 1.2 s is not. Length is
    // the straight line from start to end, so a finger that returns to its start does not swipe.
    const bool quickEnough = swipeMaxDurationSec <= 0 || held <= swipeMaxDurationSec;
    if (length >= swipeMinDistance && quickEnough) {
        SwipeEvent s;
        s.finger = f.index;
        s.position = f.pos;
        s.startPosition = f.start;
        s.direction = SwipeDirectionOf(move, swipeDirectionToleranceDeg);
        s.length = length;
        s.durationSec = held;
        Gestures::Emit(s);
    }
}

WR_REGISTER_COMPONENT(GestureController) {
    t.Field("dragThreshold", &GestureController::dragThreshold)
        .Field("swipeMinDistance", &GestureController::swipeMinDistance)
        .Field("swipeMaxDurationSec", &GestureController::swipeMaxDurationSec)
        .Field("swipeDirectionToleranceDeg", &GestureController::swipeDirectionToleranceDeg);
}

}  // namespace wr
