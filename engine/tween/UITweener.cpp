/*
 * Runs a tween component as a progress factor between 0 and 1 that moves by frame time over
 * duration, is shaped by an easing or a curve, and reaches the subclass through OnUpdate. Enabling
 * puts the tweener in a shared run list that TickAll walks; disabling takes it out. Tick handles
 * the delay, the start hook and the style's rule at the ends, and hands a completed one-shot to
 * Finish.
 */
#include "engine/tween/UITweener.h"

#include "engine/anim/RunList.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <cmath>

namespace wr {

UITweener* UITweener::current = nullptr;

namespace {
// A share of the run, not seconds: with a duration of 2 it is worth 0.0002 s.
constexpr float kArriveSlack = 1e-4f;

RunList<UITweener>& Running() {
    static RunList<UITweener> list;
    return list;
}
}  // namespace

UITweener::UITweener() {
    // The tween system advances tweeners; the world need not call them.
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void UITweener::OnEnable() { Running().Add(this, m_runIndex); }

void UITweener::OnDisable() { Running().Remove(this, m_runIndex); }

// Leaves the delay and the started flag alone, so a running tween carries on from the new point.
void UITweener::SetTweenFactor(float f) {
    m_factor = math::Clamp01(f);
    Sample(m_factor, false);
}

void UITweener::Play(bool forward) {
    m_direction = forward ? 1 : -1;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    // Makes the next Tick reload the delay and call OnRunStart again. Must precede the Sample
    // below, during which TweenTransform asks RunStarted whether to take a new start.
    m_started = false;
    m_factor = m_direction < 0 ? 1.0f : 0.0f;
    Sample(m_factor, false);
}

void UITweener::Restart() {
    m_direction = 1;
    ResetToBeginning();
    SetEnabled(true);
}

void UITweener::Sample(float factor, bool isFinished) {
    const float t = math::Clamp01(factor);
    // Only the input is clamped; the blend may leave 0..1 and is passed on as it is.
    const float blend = animationCurve.IsEmpty() ? EaseValue(method, t) : animationCurve.Evaluate(t);
    OnUpdate(blend, isFinished);
}

void UITweener::BeginRun(float durationSec, float delaySec) {
    style = TweenStyle::Once;
    method = Ease::Linear;
    animationCurve.Clear();
    // Drops what an earlier use of the component left behind, so old callbacks do not fire for the
    // new run.
    callWhenFinished.clear();
    eventReceiver.Reset();
    onFinished.clear();
    duration = durationSec;
    delay = delaySec;
    m_direction = 1;
    m_factor = 0;
    m_started = false;
    SetEnabled(true);
}

void UITweener::Tick(float gameDeltaSec, float realDeltaSec) {
    float dt = ignoreTimeScale ? realDeltaSec : gameDeltaSec;
    if (!m_started) {
        m_started = true;
        m_delayLeft = delay;
        // Kept apart from m_started, which is already true during the delay, so the hook waits
        // until the delay is over.
        m_runStartPending = true;
    }
    if (m_delayLeft > 0) {
        m_delayLeft -= dt;
        if (m_delayLeft > 0) return;
        dt = -m_delayLeft;  // the part of this frame after the delay
        m_delayLeft = 0;
    }
    if (m_runStartPending) {
        m_runStartPending = false;
        OnRunStart();
    }
    // Without a duration one advance covers the whole run, so a one-shot finishes at once.
    const float step = duration > 0 ? dt / duration : 1.0f;
    m_factor += static_cast<float>(m_direction) * step;

    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            // Frame lengths add up with rounding: a hair short of the end is the end.
            if (m_factor >= 1 - kArriveSlack && m_direction > 0) {
                m_factor = 1;
                finished = true;
            } else if (m_factor <= kArriveSlack && m_direction < 0) {
                m_factor = 0;
                finished = true;
            }
            break;
        // 1.25 wraps to 0.25 and -0.25 to 0.75, while exactly 1 is kept and shows the end value.
        case TweenStyle::Loop:
            // Wraps within 0..1; a reverse loop runs from 1 down to 0 again and again.
            if (m_factor > 1 || m_factor < 0) m_factor -= std::floor(m_factor);
            break;
        case TweenStyle::PingPong:
            // Bounces off each end; a tiny duration may cross several ends in one frame.
            for (int guard = 0; guard < 8 && (m_factor > 1 || m_factor < 0); ++guard) {
                // Going forward, 2.5 becomes -0.5 and then 0.5; two flips leave the direction as
                // it was.
                m_factor = m_factor > 1 ? 2 - m_factor : -m_factor;
                m_direction = -m_direction;
            }
            m_factor = math::Clamp01(m_factor);
            break;
    }

    if (!finished) {
        Sample(m_factor, false);
        return;
    }
    Finish();
}

void UITweener::Finish() {
    Sample(m_factor, true);
    // Disabled first, so that a callback may play the tween again.
    SetEnabled(false);
    // A callback may destroy this tween. The reference then turns empty, and the members must not
    // be touched again.
    Ref<UITweener> self(this);
    UITweener* previous = current;
    current = this;
    const auto callbacks = onFinished;  // a callback may change the list
    for (const auto& cb : callbacks) {
        if (cb) cb();
        if (!self) break;
    }
    if (self && !callWhenFinished.empty()) {
        SceneObject* receiver = eventReceiver ? eventReceiver.Get() : GetGameObject();
        if (receiver) receiver->SendMessage(callWhenFinished);
    }
    // Puts back the outer tween when one finish ran inside another's callback.
    current = previous;
}

void UITweener::TickAll(float gameDeltaSec, float realDeltaSec) {
    Running().ForEach([&](UITweener* t) { t->Tick(gameDeltaSec, realDeltaSec); },
                      [](UITweener* t) -> int& { return t->m_runIndex; });
}

size_t UITweener::RunningCount() { return Running().Count(); }

WR_REGISTER_COMPONENT(UITweener) {
    t.Field("style", &UITweener::style)
        .Field("method", &UITweener::method)
        .Field("animationCurve", &UITweener::animationCurve)
        .Field("duration", &UITweener::duration)
        .Field("delay", &UITweener::delay)
        .Field("ignoreTimeScale", &UITweener::ignoreTimeScale)
        .Field("callWhenFinished", &UITweener::callWhenFinished)
        .Field("eventReceiver", &UITweener::eventReceiver);
}

}  // namespace wr
