#pragma once
// Value tweens: a number, a position, a scale or an alpha driven from a start to an end over some
// seconds, with an easing, a delay, loops and callbacks. Built on tweeny; advanced by the tween
// system once a frame after the routines, by game time unless made unscaled.
//
//   Tweens::Value(car, 0, -80000, 3, [this](float v) { ChangeSpeed(v); });
//   Tweens::Move(star, {0, 200, 0}, 0.5f).SetEase(Ease::QuadOut).OnComplete([] { ... });
//   Tweens::Fade(icon, 0, 0.3f).SetDelay(1).SetLoops(-1, LoopType::Yoyo);
//   Tweens::Kill(car);   // every tween of that object, without their completion callbacks
//
// A tween bound to an object (the one it moves, or SetTarget) ends silently, callbacks and all,
// as soon as that object is destroyed (Destroy: from that moment, not at the end of the frame);
// SetLink does the same for any other object or component.
// Start values of Move, Scale and Fade are read when the tween starts (after its delay).
// The default easing is Linear.

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>

namespace wr {

class Object;
class SceneObject;

WR_ENUM(LoopType, Restart, Yoyo)

namespace detail {
struct TweenRecord;
}

/// A handle on one value tween. Cheap to copy; calls on a tween that has ended do nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    /// Runs `loops` times in all (-1: for ever); Yoyo runs every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Real time instead of game time (keeps running at time scale 0).
    Tween& SetUnscaled(bool on = true);
    /// The object the tween belongs to: Tweens::Kill(obj) finds it, and it ends with obj.
    Tween& SetTarget(SceneObject* obj);
    /// Ends the tween silently once o (an object or a component) is destroyed.
    Tween& SetLink(Object* o);
    /// Called after every advance, once the new value is applied.
    Tween& OnUpdate(std::function<void()> fn);
    /// Called once when the last loop ends (not when killed, unless killed with complete).
    Tween& OnComplete(std::function<void()> fn);

    bool IsActive() const;
    /// Ends it; with complete, jumps to the end value and calls OnComplete first.
    void Kill(bool complete = false);

private:
    friend class Tweens;
    explicit Tween(std::weak_ptr<detail::TweenRecord> r) : m_rec(std::move(r)) {}
    std::weak_ptr<detail::TweenRecord> m_rec;
};

class Tweens {
public:
    /// A number from `from` to `to` over durationSec; onValue receives each new value.
    static Tween Value(float from, float to, float durationSec, std::function<void(float)> onValue);
    /// The same, belonging to target (killed with it and by Kill(target)).
    static Tween Value(SceneObject* target, float from, float to, float durationSec, std::function<void(float)> onValue);
    /// Local position of obj to `to`.
    static Tween Move(SceneObject* obj, Vec3 to, float durationSec);
    /// Local scale of obj to `to`.
    static Tween Scale(SceneObject* obj, Vec3 to, float durationSec);
    /// Alpha of what draws obj (widget, panel or sprite renderer) to `to`.
    static Tween Fade(SceneObject* obj, float to, float durationSec);

    /// Ends every tween of target; returns how many. With complete, each jumps to its end and
    /// calls its completion callback.
    static int Kill(SceneObject* target, bool complete = false);
    /// Ends every value tween; returns how many.
    static int KillAll(bool complete = false);
    static int Count();
    static bool IsTweening(SceneObject* target);

    /// Advances every tween by one frame; called by the tween system.
    static void Tick(float gameDeltaSec, float realDeltaSec);
};

}  // namespace wr
