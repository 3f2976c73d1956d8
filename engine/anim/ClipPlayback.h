#pragma once
// Plays one clip on an object tree: advances its time, writes the pose and calls the events the
// time passed. Shared by the animator and the skeleton runtime.
//
// Events: each event fires once when the time passes it, in time order: those in (previous, now]
// of a frame, plus those at exactly 0 on the first advance and after every wrap of a loop. An
// event sends its function name (SendMessage) to the animated object with its argument; a name
// no component there answers is logged once per playback.

#include "engine/anim/AlphaTarget.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/SpriteTarget.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace wr {

class SceneObject;

class ClipPlayback {
public:
    /// Starts clip on root at startSec; looping or not. Resolves the animated paths now.
    /// owner is the component holding this playback: events stop once it is destroyed.
    void Start(Object* owner, SceneObject* root, std::shared_ptr<const AnimationClip> clip, bool loop, float startSec = 0);
    void Stop();

    /// Moves the time on by dt (seconds, 0 or more), writes the pose, fires the events passed.
    /// A looping clip wraps at most once per call; a one-shot stops at its end and holds the pose.
    void Advance(float dt);
    /// Makes room for clips of up to these many tracks, so that starting one allocates nothing.
    void Reserve(size_t curves, size_t sprites, size_t actives);
    /// Writes the pose at the current time without firing anything.
    void Apply();

    bool IsPlaying() const { return m_clip && !m_finished; }
    bool IsFinished() const { return m_finished; }
    bool IsLooping() const { return m_loop; }
    float GetTime() const { return m_time; }
    float GetLength() const { return m_clip ? m_clip->length : 0; }
    const AnimationClip* GetClip() const { return m_clip.get(); }

    /// Called at every end: each loop cycle, and once at the end of a one-shot.
    std::function<void()> onComplete;

private:
    struct CurveBinding {
        Ref<SceneObject> obj;
        const ClipCurve* curve;
        AlphaTarget alpha;
    };
    struct SpriteBinding {
        Ref<SceneObject> obj;
        const ClipSpriteTrack* track;
        SpriteTarget sprite;
    };
    struct ActiveBinding {
        Ref<SceneObject> obj;
        const ClipActiveTrack* track;
    };
    // Returns false when a callback ended or replaced this playback.
    bool FireEvents(float from, float to, bool includeFrom);
    bool Fire(const AnimationEvent& ev);
    void CallComplete();

    Ref<Object> m_owner;
    Ref<SceneObject> m_root;
    std::shared_ptr<const AnimationClip> m_clip;
    bool m_loop = false;
    float m_time = 0;
    bool m_begun = false;
    bool m_finished = false;
    uint64_t m_generation = 0;
    std::vector<CurveBinding> m_curves;
    std::vector<SpriteBinding> m_sprites;
    std::vector<ActiveBinding> m_actives;
    std::vector<std::string> m_warned;
};

}  // namespace wr
