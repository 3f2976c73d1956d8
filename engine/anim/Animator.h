#pragma once
// Named states, each playing a keyframed clip from "Animations/<clip>.anim.json", one at a time.
// Enabled means playing: enabling the animator (re)starts its default state, unless Play asked
// for another one while it was off; disabling it freezes the pose. A looping state runs until
// another is played; a one-shot holds its last pose. Advanced once a frame after the tweens, by
// game time, or real time with updateMode UnscaledTime.
//
// Scene file:
//   {"type": "Animator", "defaultState": "Idle", "updateMode": "UnscaledTime",
//    "states": [{"name": "Idle", "clip": "Car/Idle"}, {"name": "Shake", "clip": "Ui/Shake", "loop": false}]}
// A state's loop defaults to its clip's; "speed" multiplies its time. A state given as a plain
// string names both the state and its clip. A file read from a bundle takes its clips from that
// bundle when it holds them, else from the resources folder.
//
// Events of the clip call a method by name on the animator's own object (see ClipPlayback).

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace wr {

WR_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

struct AnimatorState {
    std::string name;
    std::string clip;  ///< resource name under "Animations/"
    float speed = 1;
    int loop = -1;                         ///< -1: as the clip says; 0: once; 1: looping
    std::shared_ptr<AnimationClip> asset;  ///< loaded on first play, or given in code

    static bool FromJson(const nlohmann::json& j, AnimatorState& out, LoadContext& ctx, std::string& err);
};

class Animator : public Component {
    WR_COMPONENT(Animator, Component)
public:
    Animator();

    std::vector<AnimatorState> states;
    /// Played when the animator is enabled; empty means the first state.
    std::string defaultState;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1;

    /// Plays a state from normalizedTime (0..1 of its length); logs and does nothing for an
    /// unknown name. Playing the current state again restarts it.
    void Play(const std::string& stateName, float normalizedTime = 0);
    /// Stops playing; the pose stays as it is.
    void Stop();
    /// Adds (or replaces) a state with a clip given in code.
    void AddState(const std::string& stateName, std::shared_ptr<AnimationClip> clip, int loop = -1);

    bool HasState(const std::string& stateName) const;
    /// The state playing or last played; empty when none.
    const std::string& CurrentState() const { return m_current; }
    bool IsInState(const std::string& stateName) const { return m_current == stateName; }
    /// True while a state runs: always for a loop, until its end for a one-shot.
    bool IsPlaying() const { return m_play.IsPlaying(); }
    float CurrentTime() const { return m_play.GetTime(); }
    float CurrentLength() const { return m_play.GetLength(); }
    /// Length in seconds of a state's clip (0 when unknown), loading it if needed.
    float StateLength(const std::string& stateName);

    void Tick(float gameDeltaSec, float realDeltaSec);
    static void TickAll(float gameDeltaSec, float realDeltaSec);

protected:
    void OnEnable() override;
    void CheckAssets(std::vector<std::string>& problems) const override;
    void OnDisable() override;

private:
    AnimatorState* FindState(const std::string& stateName);
    const AnimationClip* LoadClip(AnimatorState& s);
    void StartState(AnimatorState& s, float normalizedTime);

    ClipPlayback m_play;
    std::string m_current;
    std::string m_requested;  // asked for while disabled
    float m_requestedTime = 0;
    float m_stateSpeed = 1;
    int m_runIndex = -1;
};

}  // namespace wr
