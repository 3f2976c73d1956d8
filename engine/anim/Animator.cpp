/*
 * Turns named states into clip playback. Play or OnEnable picks a state, StartState loads its clip
 * on first use and hands it to the ClipPlayback member, and TickAll moves each enabled animator
 * forward through a shared run list. A Play call on a disabled animator is only noted, and the
 * next OnEnable uses it up.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/RunList.h"
#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace wr {

namespace {
RunList<Animator>& Running() {
    static RunList<Animator> list;
    return list;
}
}  // namespace

namespace {
// A state read from inside a bundle takes its clip from that bundle while it is open.
void LoadFromBundle(AnimatorState& s, const LoadContext& ctx) {
    // Other states are left without an asset, and LoadClip fetches theirs from the resources on
    // first use. The same happens when the bundle has no such clip.
    if (!ctx.source || ctx.source == &Resources::Folder() || s.clip.empty()) return;
    if (auto clip = std::dynamic_pointer_cast<AnimationClip>(Resources::LoadFrom(*ctx.source, "Animations/" + s.clip)))
        s.asset = clip;
}
}  // namespace

// Fields are written as they are read, so out may be partly filled when this returns false.
bool AnimatorState::FromJson(const nlohmann::json& j, AnimatorState& out, LoadContext& ctx, std::string& err) {
    if (j.is_string()) {
        out.name = out.clip = j.get<std::string>();
        LoadFromBundle(out, ctx);
        return true;
    }
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        err = "a state is a name or {\"name\": ..., \"clip\": ...}";
        return false;
    }
    out.name = j["name"].get<std::string>();
    out.clip = out.name;
    if (j.contains("clip")) {
        if (!j["clip"].is_string()) {
            err = "\"clip\" must be a string";
            return false;
        }
        out.clip = j["clip"].get<std::string>();
    }
    if (j.contains("speed")) {
        // Negative speeds are refused because playback only runs forward: ClipPlayback::Advance
        // counts a negative step as 0.
        if (!j["speed"].is_number() || j["speed"].get<float>() < 0) {
            err = "\"speed\" must be a number, 0 or more";
            return false;
        }
        out.speed = j["speed"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            err = "\"loop\" must be true or false";
            return false;
        }
        out.loop = j["loop"].get<bool>() ? 1 : 0;
    }
    LoadFromBundle(out, ctx);
    return true;
}

Animator::Animator() {
    wantsUpdate = false;
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

// The first state wins when names repeat. The pointer leads into the states vector, so adding a
// state can invalidate it.
AnimatorState* Animator::FindState(const std::string& stateName) {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& stateName) const {
    for (auto& s : states)
        if (s.name == stateName) return true;
    return false;
}

// Caches the clip in the state. After a failed load the clip name is cleared, so later calls
// return null without another load or log line.
const AnimationClip* Animator::LoadClip(AnimatorState& s) {
    if (!s.asset && !s.clip.empty()) {
        s.asset = Resources::Load<AnimationClip>("Animations/" + s.clip);
        if (!s.asset) {
            Log::Error("Animator on {}: no clip \"Animations/{}\" for state {}", GetGameObject()->Path(), s.clip, s.name);
            s.clip.clear();  // said once
        }
    }
    return s.asset.get();
}

float Animator::StateLength(const std::string& stateName) {
    AnimatorState* s = FindState(stateName);
    const AnimationClip* c = s ? LoadClip(*s) : nullptr;
    return c ? c->length : 0;
}

// Clearing the clip name leaves the given asset as the only source. A state that is replaced keeps
// its speed, and if it is playing, the old clip runs on until the state is started again.
void Animator::AddState(const std::string& stateName, std::shared_ptr<AnimationClip> clip, int loop) {
    AnimatorState* s = FindState(stateName);
    if (!s) {
        states.push_back({});
        s = &states.back();
        s->name = stateName;
    }
    s->clip.clear();
    s->asset = std::move(clip);
    s->loop = loop;
}

// The state becomes current even when its clip is missing. The speed is copied, so a later change
// to the state's speed counts from its next start.
void Animator::StartState(AnimatorState& s, float normalizedTime) {
    m_current = s.name;
    m_stateSpeed = s.speed;
    const AnimationClip* clip = LoadClip(s);
    if (!clip) {
        m_play.Stop();
        return;
    }
    const bool loop = s.loop < 0 ? clip->loop : s.loop == 1;
    // The fraction is turned into seconds: 0.25 of a 2 second clip starts at 0.5. A start at 1
    // shows the last pose of a one-shot, but wraps to time 0 in a loop.
    m_play.Start(this, GetGameObject(), s.asset, loop, math::Clamp01(normalizedTime) * clip->length);
    // The first pose shows at once; the first events fire on the next advance.
    m_play.Apply();
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    AnimatorState* s = FindState(stateName);
    WR_FAIL_IF(!s, "Animator on {}: no state \"{}\"", GetGameObject() ? GetGameObject()->Path() : "?", stateName);
    // The name was checked above, so only a known state is remembered. A later call replaces an
    // earlier one.
    if (!IsActiveAndEnabled()) {
        m_requested = stateName;
        m_requestedTime = normalizedTime;
        return;
    }
    StartState(*s, normalizedTime);
}

// Also drops a request made while disabled, so the next enable goes to the default state.
void Animator::Stop() {
    m_play.Stop();
    m_requested.clear();
}

void Animator::OnEnable() {
    Running().Add(this, m_runIndex);
    std::string name = m_requested;
    float at = m_requestedTime;
    // A request counts for one enable only; the one after it goes back to the default state.
    m_requested.clear();
    if (name.empty()) {
        name = !defaultState.empty() ? defaultState : (states.empty() ? std::string() : states.front().name);
        at = 0;
    }
    if (name.empty()) return;
    if (AnimatorState* s = FindState(name))
        StartState(*s, at);
    else
        Log::Warning("Animator on {}: no state \"{}\"", GetGameObject()->Path(), name);
}

void Animator::OnDisable() { Running().Remove(this, m_runIndex); }

void Animator::Tick(float gameDeltaSec, float realDeltaSec) {
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? realDeltaSec : gameDeltaSec;
    // The factors multiply: a 0.02 second frame at speed 2 in a state of speed 0.5 moves the clip
    // by 0.02.
    m_play.Advance(dt * speed * m_stateSpeed);
}

void Animator::TickAll(float gameDeltaSec, float realDeltaSec) {
    // The second function gives the list access to m_runIndex, the same slot that Add and Remove
    // are passed.
    Running().ForEach([&](Animator* a) { a->Tick(gameDeltaSec, realDeltaSec); },
                      [](Animator* a) -> int& { return a->m_runIndex; });
}

WR_REGISTER_COMPONENT(Animator) {
    t.Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed);
}

// Tries to load each clip known only by name, without storing it in the state. States with an
// asset, or with no clip name, are passed over.
void Animator::CheckAssets(std::vector<std::string>& problems) const {
    for (const AnimatorState& s : states)
        if (!s.asset && !s.clip.empty() && !Resources::Load<AnimationClip>("Animations/" + s.clip))
            problems.push_back("Animator.states: \"" + s.name + "\" plays \"" + s.clip + "\", which is not in Animations/");
}

}  // namespace wr
