#pragma once
// Listeners of the gesture kit. Events are callbacks, registered by a component (their owner):
//
//   void OnEnable() override  { m_drag = Gestures::OnDragMove(this, [this](const DragEvent& e) { Scroll(e.delta); }); }
//   void OnDisable() override { Gestures::Remove(m_drag); }
//
// A listener hears events only while its owner is enabled on an active object, and is dropped
// when its owner is destroyed; one without an owner (null) always hears. Events come from the
// scene's GestureController while it is enabled, during the frame's input step (before Start and
// Update), in this order for one finger: down, drag moves, then on lifting drag end, up, swipe.
// A listener may add or remove listeners from inside a callback; additions hear the next event.

#include "engine/gesture/GestureEvents.h"

#include <cstdint>
#include <functional>

namespace wr {

class Component;

using GestureListenerId = uint64_t;  ///< 0 is none

class Gestures {
public:
    static GestureListenerId OnFingerDown(Component* owner, std::function<void(const FingerDownEvent&)> fn);
    static GestureListenerId OnFingerUp(Component* owner, std::function<void(const FingerUpEvent&)> fn);
    static GestureListenerId OnDragMove(Component* owner, std::function<void(const DragEvent&)> fn);
    static GestureListenerId OnDragEnd(Component* owner, std::function<void(const DragEvent&)> fn);
    static GestureListenerId OnSwipe(Component* owner, std::function<void(const SwipeEvent&)> fn);

    static void Remove(GestureListenerId id);
    static void RemoveAll(Component* owner);
    static size_t ListenerCount();
    static void Clear();

    // Delivery, used by the controller.
    static void Emit(const FingerDownEvent& e);
    static void Emit(const FingerUpEvent& e);
    static void EmitDragMove(const DragEvent& e);
    static void EmitDragEnd(const DragEvent& e);
    static void Emit(const SwipeEvent& e);
};

}  // namespace wr
