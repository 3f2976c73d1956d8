#include "engine/tween/UITweener.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace wr {

UITweener* UITweener::current = nullptr;

namespace {
// Running tweeners in the order they started. Leaving empties a slot; the list is compacted
// before the next tick, so a tween may stop or start others from its callbacks.
std::vector<UITweener*>& Running() {
    static std::vector<UITweener*> v;
    return v;
}
bool s_dirty = false;
}  // namespace

UITweener::UITweener() {
    // The tween system advances tweeners; the world need not call them.
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void UITweener::OnEnable() {
    if (m_runIndex >= 0) return;
    m_runIndex = static_cast<int>(Running().size());
    Running().push_back(this);
}

void UITweener::OnDisable() {
    if (m_runIndex < 0) return;
    auto& v = Running();
    if (static_cast<size_t>(m_runIndex) < v.size() && v[m_runIndex] == this) v[m_runIndex] = nullptr;
    m_runIndex = -1;
    s_dirty = true;
}

void UITweener::SetTweenFactor(float f) {
    m_factor = math::Clamp01(f);
    Sample(m_factor, false);
}

void UITweener::Play(bool forward) {
    m_direction = forward ? 1 : -1;
    SetEnabled(true);
}

void UITweener::ResetToBeginning() {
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
    const float blend = animationCurve.empty() ? EaseValue(method, t) : animationCurve.Evaluate(t);
    OnUpdate(blend, isFinished);
}

void UITweener::BeginRun(float durationSec, float delaySec) {
    style = TweenStyle::Once;
    method = Ease::Linear;
    animationCurve.Clear();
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
        OnRunStart();
    }
    if (m_delayLeft > 0) {
        m_delayLeft -= dt;
        if (m_delayLeft > 0) return;
        dt = -m_delayLeft;  // the part of this frame after the delay
        m_delayLeft = 0;
    }
    const float step = duration > 0 ? dt / duration : 1.0f;
    m_factor += static_cast<float>(m_direction) * step;

    bool finished = false;
    switch (style) {
        case TweenStyle::Once:
            if (m_factor >= 1 && m_direction > 0) {
                m_factor = 1;
                finished = true;
            } else if (m_factor <= 0 && m_direction < 0) {
                m_factor = 0;
                finished = true;
            }
            break;
        case TweenStyle::Loop:
            // Wraps within 0..1; a reverse loop runs from 1 down to 0 again and again.
            if (m_factor > 1 || m_factor < 0) m_factor -= std::floor(m_factor);
            break;
        case TweenStyle::PingPong:
            // Bounces off each end; a tiny duration may cross several ends in one frame.
            for (int guard = 0; guard < 8 && (m_factor > 1 || m_factor < 0); ++guard) {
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
    Ref<UITweener> self(this);
    UITweener* previous = current;
    current = this;
    const auto callbacks = onFinished;  // a callback may change the list
    for (const auto& cb : callbacks) {
        if (cb) cb();
        if (!self) break;
    }
    if (self && !callWhenFinished.empty()) {
        SceneObject* receiver = eventReceiver ? eventReceiver.Get() : gameObject();
        if (receiver) receiver->SendMessage(callWhenFinished);
    }
    current = previous;
}

void UITweener::TickAll(float gameDeltaSec, float realDeltaSec) {
    auto& v = Running();
    if (s_dirty) {
        std::erase(v, nullptr);
        for (size_t i = 0; i < v.size(); ++i) v[i]->m_runIndex = static_cast<int>(i);
        s_dirty = false;
    }
    // Tweens started during this pass wait for the next frame.
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
        if (UITweener* t = v[i]) t->Tick(gameDeltaSec, realDeltaSec);
}

size_t UITweener::RunningCount() {
    size_t n = 0;
    for (UITweener* t : Running())
        if (t) ++n;
    return n;
}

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
