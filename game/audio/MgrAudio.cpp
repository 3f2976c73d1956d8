/*
 * Plays clips in two ways. Play keeps one source per name in m_sources, where Pause, Stop and
 * ReleaseAfter find it again; PlayMult makes a separate object for each call, so the same clip can
 * overlap itself. Both hang their objects under containers that are made again when the old one
 * has ended, and both leave the clean-up of one-shot sounds to Schedule.
 */
#include "game/audio/MgrAudio.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/app/App.h"
#include "game/app/MgrResource.h"
#include "game/util/MgrTool.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrAudio) {}

namespace {

// The parameters are taken by value so that they live in the coroutine's frame across the wait.
Routine AfterDelay(double delaySec, bool realtime, std::function<void()> fn) {
    if (realtime)
        co_await Wait::RealSeconds(delaySec);
    else
        co_await Wait::Seconds(delaySec);
    if (fn) fn();
}

}  // namespace

std::shared_ptr<AudioClip> MgrAudio::LoadClip(const std::string& name) const {
    MgrResource* resource = App::Resource();
    return resource ? resource->Load<AudioClip>(name, ResourceRoot::AudioRoot) : nullptr;
}

// The reference is to the member itself, so a new container is remembered for the next call.
SceneObject* MgrAudio::Container(Ref<SceneObject>& remembered, const char* name) {
    // The remembered container ended with its scene: the current scene gets a new one.
    if (!remembered || remembered->IsDestroying()) remembered = World::Get().CreateObject(name);
    return remembered.Get();
}

void MgrAudio::Schedule(double delaySec, bool realtime, std::function<void()> fn) {
    if (MgrTool* tool = App::Tool()) {
        tool->DelayInvoke(static_cast<float>(delaySec), std::move(fn), realtime);
        return;
    }
    StartRoutine(AfterDelay(delaySec, realtime, std::move(fn)));  // no root: keep the clean-up anyway
}

// Loop, volume and pitch apply when the source is created; for a name that already has a live
// source they are ignored.
AudioSource* MgrAudio::Play(const std::string& name, bool loop, float volume, float pitch) {
    if (auto it = m_sources.find(name); it != m_sources.end()) {
        if (!it->second) {
            m_sources.erase(it);  // its object ended meanwhile: make a fresh one below
        } else {
            AudioSource* src = it->second.Get();
            if (!src->IsPlaying()) src->Play();  // a paused source resumes
            return src;
        }
    }
    std::shared_ptr<AudioClip> clip = LoadClip(name);
    WR_FAIL_IF_V(!clip, nullptr, "{}{}", kMissingClip, name);
    SceneObject* obj = World::Get().CreateObject("Audio:" + name, &Container(m_audioRoot, kAudioRootName)->GetTransform());
    auto* src = obj->AddComponent<AudioSource>();
    m_sources[name] = src;
    src->clip = clip;
    src->loop = loop;
    src->volume = volume;
    src->pitch = pitch;
    src->Play();
    if (!loop) {
        // Guards the name against an old timer: if this object has ended and a later Play has put
        // a new source under the same name, the timer must not release that one.
        Ref<SceneObject> alive = obj;
        Schedule(clip->GetLength(), false, [this, alive, name] {
            if (alive) ReleaseAfter(name, 0);
        });
    }
    return src;
}

AudioSource* MgrAudio::PlayMult(const std::string& name, float volume, float pitch, bool unscaled) {
    std::shared_ptr<AudioClip> clip = LoadClip(name);
    WR_FAIL_IF_V(!clip, nullptr, "{}{}", kMissingClip, name);
    // The unscaled flag chooses both the container and the clock for the clean-up, real time or
    // game time.
    SceneObject* parent = unscaled ? Container(m_audioRoot, kAudioRootName) : Container(m_multRoot, kMultRootName);
    SceneObject* obj = World::Get().CreateObject("MultAudio:" + name, &parent->GetTransform());
    auto* src = obj->AddComponent<AudioSource>();
    src->clip = clip;
    src->volume = volume;
    src->pitch = pitch;
    src->Play();
    Ref<SceneObject> alive = obj;
    // Captures the object and not the manager, so the clean-up does not depend on this component
    // still existing.
    Schedule(clip->GetLength(), unscaled, [alive] {
        try {
            if (alive) World::Get().Destroy(alive.Get());
        } catch (const std::exception& e) {
            Log::Error("{}", e.what());
        }
    });
    return src;
}

void MgrAudio::Pause(const std::string& name) {
    if (AudioSource* src = Find(name)) src->Pause();
}

void MgrAudio::Stop(const std::string& name) {
    if (AudioSource* src = Find(name)) src->Stop();
}

// The clock is chosen at the call: at time scale 0 the delay runs in real seconds, at 1 in game
// seconds, and a later change of scale does not switch it.
void MgrAudio::ReleaseAfter(const std::string& name, float delaySec) {
    // Under a paused or slowed game the release must still come on time.
    const bool realtime = Time::GetTimeScale() != 1.0f;
    Schedule(delaySec, realtime, [this, name] {
        // Looked up when the delay ends, so whichever source holds the name by then is released,
        // and a name already cleared is skipped.
        auto it = m_sources.find(name);
        if (it == m_sources.end()) return;
        if (AudioSource* src = it->second.Get()) World::Get().Destroy(src->GetGameObject());
        m_sources.erase(it);
    });
}

// Empties the table without destroying the objects; Pause and Stop no longer find them, and the
// next Play of a name makes a new source.
void MgrAudio::ClearAll() { m_sources.clear(); }

// Null stands both for an unknown name and for a source whose object has ended.
AudioSource* MgrAudio::Find(const std::string& name) const {
    auto it = m_sources.find(name);
    return it == m_sources.end() ? nullptr : it->second.Get();
}

}  // namespace wr
