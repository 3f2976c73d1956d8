/*
 * Builds two animation clips in code from a few numbers and hands them to the object's Animator,
 * which is added if absent. Awake picks the motion by kind, registers both states and starts
 * "Run". When something else plays "Idle", an event at the end of that clip calls Resume, which
 * goes back to "Run".
 */
#include "game/drive/DriveAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace wr {

WR_REGISTER_COMPONENT(DriveAnimation) {
    t.Field("kind", &DriveAnimation::kind)
        .Field("degPerSec", &DriveAnimation::degPerSec)
        .Field("fromDeg", &DriveAnimation::fromDeg)
        .Field("toDeg", &DriveAnimation::toDeg)
        .Field("seconds", &DriveAnimation::seconds)
        .Field("phase", &DriveAnimation::phase)
        .Message("Resume", &DriveAnimation::Resume);
}

namespace {

std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    return c;
}

void AddCurve(AnimationClip& c, ClipProperty property, AnimationCurve curve) {
    c.curves.push_back({"", property, std::move(curve)});
}

/// On for `on` seconds, then off as long, shifted by `phase` seconds.
void AddBlink(AnimationClip& c, float on, float phase) {
    // The double fmod brings any phase into 0 up to one cycle, negative ones too: with a cycle of
    // 1 s, -0.2 becomes 0.8.
    const float cycle = 2 * on;
    const float p = std::fmod(std::fmod(phase, cycle) + cycle, cycle);
    ClipActiveTrack track{"Picture", {}};
    // The state at time t is the state of the unshifted blink at t + p.
    auto lit = [&](float t) { return std::fmod(t + p, cycle) < on; };
    track.keys.push_back({0, lit(0)});
    // With on = 0.5 and phase = 0.2 the candidates are 0.3, 0.8 and 1.3; the last lies outside the
    // cycle, leaving on at 0, off at 0.3 and on again at 0.8. The state is sampled slightly after
    // each edge, because exactly on it rounding could give the old one.
    for (float edge : {on - p, cycle - p, on - p + cycle})
        if (edge > 0 && edge < cycle) track.keys.push_back({edge, lit(edge + 1e-4f)});
    std::sort(track.keys.begin(), track.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    c.actives.push_back(std::move(track));
}

}  // namespace

DriveAnimation::DriveAnimation() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

void DriveAnimation::Awake() {
    m_animator = GetComponent<Animator>();
    if (!m_animator) m_animator = GetGameObject()->AddComponent<Animator>();
    std::shared_ptr<AnimationClip> run, idle = MakeClip("Idle", kIdleSec, false);
    if (kind == "spin") {
        // One clip is one full turn: 90 degrees per second gives 4 s. The sign only chooses the
        // direction of the curve.
        const float turn = degPerSec != 0 ? 360.0f / std::fabs(degPerSec) : 1.0f;
        run = MakeClip("Run", turn, true);
        AddCurve(*run, ClipProperty::Rotation, AnimationCurve::Linear(0, 0, turn, degPerSec >= 0 ? 360.0f : -360.0f));
        AddCurve(*idle, ClipProperty::Rotation, AnimationCurve::Constant(0, kIdleSec, 0));
    } else if (kind == "swing") {
        const float s = seconds > 0 ? seconds : 1.0f;
        run = MakeClip("Run", 2 * s, true);
        AnimationCurve curve;
        curve.AddKey({0, fromDeg, 0, 0});
        curve.AddKey({s, toDeg, 0, 0});
        // The last key returns to fromDeg, so the loop closes without a jump.
        curve.AddKey({2 * s, fromDeg, 0, 0});
        AddCurve(*run, ClipProperty::Rotation, std::move(curve));
        AddCurve(*idle, ClipProperty::Rotation, AnimationCurve::Constant(0, kIdleSec, fromDeg));
    } else if (kind == "flash") {
        const float s = seconds > 0 ? seconds : 0.5f;
        run = MakeClip("Run", 2 * s, true);
        AddBlink(*run, s, phase);
        idle->actives.push_back({"Picture", {{0, false}}});
    } else {
        Log::Error("{}: unknown body animation \"{}\"", GetGameObject()->Path(), kind);
        // Leaves before any state is added, so an unknown kind gets neither "Run" nor "Idle".
        return;
    }
    idle->events.push_back({kIdleSec, "Resume", {}});
    m_animator->AddState("Run", run);
    m_animator->AddState("Idle", idle);
    m_animator->defaultState = "Run";
    m_animator->Play("Run");
}

void DriveAnimation::Resume() {
    // The state check keeps a Resume that arrives outside "Idle" from restarting the motion.
    if (m_animator && m_animator->IsInState("Idle")) m_animator->Play("Run");
}

}  // namespace wr
