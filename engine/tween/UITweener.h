#pragma once
// The base of the tween components (position, scale, alpha, transform).
//
// Enabled means running: enabling the component plays it from where it stands, in the direction
// it was last played; a Once tween that reaches its end disables itself and then calls its finished
// callbacks (so a callback may play it again). Loop and PingPong tweens run until disabled.
// The tween system advances every running tweener once a frame after the routines, by game time,
// or by real time when ignoreTimeScale is set. The first advance happens in the frame the tween
// starts, so a tween of d seconds begun during a frame (an update, a routine, an input callback)
// has arrived when a d-second wait begun with it ends.
//
//   TweenScale::Begin(button, 0.1f, {1.3f, 1.3f, 1})->onFinished.push_back([] { ... });
//   auto* t = obj->GetComponent<TweenPosition>();
//   t->to = {0, 40, 0}; t->Restart();       // from the start, forward
//   t->PlayReverse();                        // back towards `from` from where it stands

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <string>
#include <vector>

namespace wr {

WR_ENUM(TweenStyle, Once, Loop, PingPong)

class UITweener : public Component {
    WR_COMPONENT(UITweener, Component)
public:
    UITweener();

    TweenStyle style = TweenStyle::Once;
    /// The easing of the progress; replaced by animationCurve when that has keys.
    Ease method = Ease::Linear;
    /// Maps progress 0..1 to the blend between from (0) and to (1); may overshoot.
    AnimationCurve animationCurve;
    float duration = 1;  ///< seconds of one run from `from` to `to`
    float delay = 0;     ///< seconds before the first advance after a start or a reset
    bool ignoreTimeScale = false;
    /// Sent by name (SendMessage) to eventReceiver, or to the own object when unset, on finish.
    std::string callWhenFinished;
    Ref<SceneObject> eventReceiver;

    /// Called, in order, each time a Once tween reaches its end.
    std::vector<std::function<void()>> onFinished;

    /// The tween whose finished callbacks are running now; null otherwise.
    static UITweener* current;

    /// Progress of the current run, 0 at `from` and 1 at `to`, before easing.
    float GetTweenFactor() const { return m_factor; }
    void SetTweenFactor(float f);
    /// +1 playing towards `to`, -1 towards `from`.
    int GetDirection() const { return m_direction; }

    /// Plays towards `to` (forward) or towards `from` from the current point; enables the tween.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    /// Reverses the direction of travel and plays.
    void Toggle() { Play(m_direction < 0); }
    /// Back to the start of the current direction (factor 0 forward, 1 reverse), delay included,
    /// and shows that value. Does not enable the tween.
    void ResetToBeginning();
    /// From `from` towards `to`, from the start, delay included; enables the tween.
    void Restart();
    /// Shows the value at progress f (eased) without changing the tween's state.
    void Sample(float factor, bool isFinished);

    /// Advances by one frame; called by the tween system.
    void Tick(float gameDeltaSec, float realDeltaSec);

    /// Running tweeners, for the tween system.
    static void TickAll(float gameDeltaSec, float realDeltaSec);
    static size_t RunningCount();

protected:
    /// Applies the eased blend (0 = from, 1 = to) to the object.
    virtual void OnUpdate(float blend, bool isFinished) = 0;
    /// Called on the first advance of a run (after the delay); TweenTransform takes its start here.
    virtual void OnRunStart() {}
    /// False between a reset (or a Begin) and the first advance of the run (delay included).
    bool RunStarted() const { return m_started; }

    /// Shared part of the Begin helpers: finds or adds the tween and sets it up as a fresh one-shot.
    template <class T>
    static T* BeginOn(SceneObject* obj, float durationSec, float delaySec = 0);
    void BeginRun(float durationSec, float delaySec);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Finish();
    float m_factor = 0;
    int m_direction = 1;
    bool m_started = false;
    bool m_runStartPending = false;
    float m_delayLeft = 0;
    int m_runIndex = -1;
};

template <class T>
T* UITweener::BeginOn(SceneObject* obj, float durationSec, float delaySec) {
    if (!obj) return nullptr;
    T* t = obj->GetComponent<T>();
    if (!t) t = obj->AddComponent<T>();
    t->BeginRun(durationSec, delaySec);
    return t;
}

}  // namespace wr
