/*
 * Runs delayed calls and button press feedback as routines on this component. A press goes through
 * StartPress, which refuses repeats and lists the object in _ShakeLists, then PressRoutine plays a
 * table of scale steps and takes it off the list. The list and the running routines must stay in
 * step, which is why Reset clears both.
 */
#include "game/util/MgrTool.h"

#include "engine/gesture/GestureController.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenScale.h"

#include <algorithm>
#include <iterator>

namespace wr {

WR_REGISTER_COMPONENT(MgrTool) {}

namespace {

// Each table ends at factor 1.0, so a feedback that runs through returns the object to its start
// scale. Steps take 0.45 s here, 0.34 s for kPulse and 0.2 s for kNudge.
constexpr MgrTool::PressStep kBounce[] = {{1.3f, 0.1f},  {0.9f, 0.09f},  {1.2f, 0.08f},
                                          {1.0f, 0.07f}, {1.05f, 0.06f}, {1.0f, 0.05f}};
constexpr MgrTool::PressStep kPulse[] = {{1.1f, 0.1f}, {0.9f, 0.09f}, {1.05f, 0.08f}, {1.0f, 0.07f}};
constexpr MgrTool::PressStep kNudge[] = {{1.1f, 0.1f}, {1.0f, 0.1f}};

Wait::Awaiter WaitFor(float seconds, bool realtime) { return realtime ? Wait::RealSeconds(seconds) : Wait::Seconds(seconds); }

}  // namespace

MgrTool::MgrTool() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void MgrTool::DelayInvoke(float seconds, Action action, bool realtime) {
    StartRoutine(DelayCall(
        seconds,
        [action = std::move(action)] {
            // DelayCall invokes its callable untested, so the wrapper filters out an empty Action.
            if (action) action();
        },
        realtime));
}

Wait::Awaiter MgrTool::DelayWait(float seconds, bool realtime) { return WaitFor(seconds, realtime); }

void MgrTool::PressBounce(SceneObject* obj, float delay, bool realtime) {
    StartPress(obj, delay, realtime, kBounce, std::size(kBounce));
}

void MgrTool::PressPulse(SceneObject* obj, float delay, bool realtime) {
    StartPress(obj, delay, realtime, kPulse, std::size(kPulse));
}

void MgrTool::PressNudge(SceneObject* obj, float delay, bool realtime) {
    StartPress(obj, delay, realtime, kNudge, std::size(kNudge));
}

bool MgrTool::IsShaking(const SceneObject* obj) const {
    return obj && std::any_of(_ShakeLists.begin(), _ShakeLists.end(), [obj](const Ref<SceneObject>& r) { return r == obj; });
}

void MgrTool::StartPress(SceneObject* obj, float delay, bool realtime, const PressStep* steps, size_t count) {
    if (!obj) return;
    // Covers feedback shorter than the guard: a nudge is over after 0.2 s, yet a repeat is refused
    // until 0.5 s. Only the last pressed object is remembered.
    if (m_lastPressed == obj && Time::GetTime() - m_lastPressTime < kPressGuardSec) return;
    if (IsShaking(obj)) return;
    // Listed before the delay begins, so a press during that wait is refused too.
    _ShakeLists.emplace_back(obj);
    StartRoutine(PressRoutine(Ref<SceneObject>(obj), delay, realtime, steps, count));
}

Routine MgrTool::PressRoutine(Ref<SceneObject> obj, float delay, bool realtime, const PressStep* steps, size_t count) {
    m_lastPressed = obj;
    m_lastPressTime = Time::GetTime();
    co_await WaitFor(delay, realtime);
    if (!obj) {
        // The object died during the delay; passing null purges just the dead entries.
        RemoveShake(nullptr);
        co_return;
    }
    // Read once, so the factors do not compound: a start scale of 2 bounces through 2.6, 1.8, 2.4,
    // 2, 2.1 and 2.
    const Vec3 s = obj->GetTransform().GetLocalScale();
    for (size_t i = 0; i < count; ++i) {
        // The object can be destroyed during any wait, so it is tested again before each step.
        if (!obj) break;
        if (TweenScale* t = TweenScale::Begin(obj.Get(), steps[i].seconds, s * steps[i].factor))
            t->ignoreTimeScale = realtime;  // a realtime press must also move while time stands still
        co_await WaitFor(steps[i].seconds, realtime);
    }
    RemoveShake(obj.Get());
}

void MgrTool::RemoveShake(const SceneObject* obj) {
    // Destroyed objects read as null: they leave the list along with the one asked for.
    std::erase_if(_ShakeLists, [obj](const Ref<SceneObject>& r) { return !r || r == obj; });
}

void MgrTool::SuspendGestures(bool flag) {
    if (!flag) return;
    if (auto* c = World::Get().FindObjectOfType<GestureController>(true); c && c->IsEnabled()) c->SetEnabled(false);
}

void MgrTool::ResumeGestures(bool flag) {
    if (!flag) return;
    if (auto* c = World::Get().FindObjectOfType<GestureController>(true); c && !c->IsEnabled()) c->SetEnabled(true);
}

void MgrTool::Reset() {
    // A feedback cut off here leaves its object at the scale it has now: its running step stops too.
    for (auto& r : _ShakeLists)
        if (r)
            if (TweenScale* t = r->GetComponent<TweenScale>()) t->SetEnabled(false);
    // Stopped routines never reach their RemoveShake; an entry left behind would make StartPress
    // refuse that object from then on.
    _ShakeLists.clear();
    StopAllRoutines();
}

}  // namespace wr
