#pragma once
// Small shared facilities of every screen: the delayed call, the squash-and-stretch feedback of a
// pressed button with its guard against repeated presses, and switching the scene's gesture
// controller off and on. Lives on the application root, so its routines survive scene changes
// until Reset (called by every scene teardown) ends them.
//
//   App::Tool()->DelayInvoke(1.5f, [] { ... });
//   App::Tool()->PressBounce(button);            // the caller runs the button's action itself

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace wr {

class MgrTool : public Component {
    WR_COMPONENT(MgrTool, Component)
public:
    using Action = std::function<void()>;

    /// One step of a press feedback: scale to the start scale times `factor` over `seconds`.
    struct PressStep {
        float factor;
        float seconds;
    };

    /// Objects whose press feedback runs now; each at most once.
    std::vector<Ref<SceneObject>> _ShakeLists;

    /// Seconds a repeated press of the same object is refused for (game time).
    static constexpr float kPressGuardSec = 0.5f;

    MgrTool();

    /// Runs `action` (may be empty) after `seconds` of game time, or of real time when `realtime`.
    /// A wait of 0 still ends in the next frame. Reset drops a call that is still pending.
    void DelayInvoke(float seconds, Action action, bool realtime = false);
    /// The same for a callable of any kind, kept in the routine's own frame: no std::function is
    /// made, so a delayed call with captures allocates nothing once the routine pool has room.
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > &&(!std::is_same_v<std::decay_t<F>, Action>)void DelayInvoke(float seconds, F&& action, bool realtime = false) {
        StartRoutine(DelayCall(seconds, std::decay_t<F>(std::forward<F>(action)), realtime));
    }

    /// Press feedback: six, four and two scale steps after `delay` seconds.
    void PressBounce(SceneObject* obj, float delay = 0, bool realtime = false);
    void PressPulse(SceneObject* obj, float delay = 0, bool realtime = false);
    void PressNudge(SceneObject* obj, float delay = 0, bool realtime = false);

    /// With flag true: switches the current scene's gesture controller off (or on) when it is not yet.
    void SuspendGestures(bool flag);
    void ResumeGestures(bool flag);

    /// Empties _ShakeLists and stops every routine of MgrTool.
    void Reset();

    /// Whether the object's press feedback is running now.
    bool IsShaking(const SceneObject* obj) const;

private:
    void StartPress(SceneObject* obj, float delay, bool realtime, const PressStep* steps, size_t count);
    template <class F>
    static Routine DelayCall(float seconds, F action, bool realtime) {
        co_await DelayWait(seconds, realtime);
        action();
    }
    static Wait::Awaiter DelayWait(float seconds, bool realtime);
    Routine PressRoutine(Ref<SceneObject> obj, float delay, bool realtime, const PressStep* steps, size_t count);
    void RemoveShake(const SceneObject* obj);

    Ref<SceneObject> m_lastPressed;
    float m_lastPressTime = 0;
};

}  // namespace wr
