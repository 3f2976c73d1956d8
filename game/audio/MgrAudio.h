#pragma once
// Every sound and piece of music of the game, played by clip name ("button_press").
// The named channel keeps at most one source per name; the overlap channel makes a new one-shot
// source for each request. Sources live on objects under two containers of the current scene,
// "Audio Root" and "MultAudio Root", and end with that scene.

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wr {

class MgrAudio : public Component {
    WR_COMPONENT(MgrAudio, Component)
public:
    /// The named-channel source of that name, started (or resumed) unless it is playing already;
    /// null when the clip does not exist.
    AudioSource* Play(const std::string& name, bool loop, float volume, float pitch);
    /// A new one-shot source that is destroyed after the clip's length (counted in real time when
    /// unscaled); null when the clip does not exist.
    AudioSource* PlayMult(const std::string& name, float volume, float pitch, bool unscaled);
    AudioSource* PlayMult(const std::string& name, bool unscaled) { return PlayMult(name, 1, 1, unscaled); }
    void Pause(const std::string& name);
    /// Stops the named source; its entry stays, so a later Play starts it again.
    void Stop(const std::string& name);
    /// After the delay, destroys the named source's object and forgets the name.
    void ReleaseAfter(const std::string& name, float delaySec);
    /// Forgets every tracked source without stopping or destroying any (the scene teardown).
    void ClearAll();

    /// The named-channel entry, or null (also when its source has been destroyed).
    AudioSource* Find(const std::string& name) const;
    size_t TrackedCount() const { return m_sources.size(); }

    static constexpr const char* kAudioRootName = "Audio Root";
    static constexpr const char* kMultRootName = "MultAudio Root";
    static constexpr const char* kMissingClip = "There is no this audio clip : ";

private:
    std::shared_ptr<AudioClip> LoadClip(const std::string& name) const;
    SceneObject* Container(Ref<SceneObject>& remembered, const char* name);
    /// Runs fn after the delay with MgrTool's delayed call, so the scene teardown cancels it.
    void Schedule(double delaySec, bool realtime, std::function<void()> fn);

    std::map<std::string, Ref<AudioSource>> m_sources;
    Ref<SceneObject> m_audioRoot;
    Ref<SceneObject> m_multRoot;
};

}  // namespace wr
