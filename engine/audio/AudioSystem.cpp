/*
 * Hands out playback channels to sound sources and keeps the record of what they did. With the
 * mixer backend a channel is a real SDL_mixer channel; otherwise it is just a slot in m_channels.
 * That table names the owner of each channel, and release, pause, resume and volume calls are
 * ignored unless the caller still owns the channel. BeginFrame refreshes the registered sources,
 * which then call back to acquire or release channels and to record events. Shutdown has to free
 * the clips' chunks while the mixer is still open.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace wr {

WR_ENGINE_SYSTEM(AudioSystem)

namespace {
// A long autoplay run must not grow the event list for ever; tests look at recent events.
constexpr size_t kMaxEvents = 20000;
constexpr int kChannelStep = 16;
}  // namespace

AudioSystem& AudioSystem::Instance() {
    static AudioSystem s;
    return s;
}

// On success both the SDL audio subsystem and the mixer are open; on failure both are closed
// again, so SwitchBackend can call this a second time with another driver. The 16-bit format asked
// for here is the one Resample works on.
bool AudioSystem::OpenMixer() {
    WR_FAIL_IF_V(SDL_InitSubSystem(SDL_INIT_AUDIO) != 0, false, "audio: {}", SDL_GetError());
    m_sdlAudio = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning("audio: cannot open a device: {}", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlAudio = false;
        return false;
    }
    // SDL_mixer returns the number it really allocated, and the owner table follows that number.
    const int n = Mix_AllocateChannels(kInitialChannels);
    m_channels.assign(static_cast<size_t>(std::max(n, 0)), nullptr);
    return true;
}

void AudioSystem::Init() {
    // Keeps a backend that was already chosen, for instance by an earlier SwitchBackend.
    if (m_backend != AudioBackend::None) return;
    SwitchBackend(Display::IsHeadless() ? AudioBackend::Virtual : AudioBackend::Mixer);
}

bool AudioSystem::SwitchBackend(AudioBackend wanted) {
    Shutdown();
    // Shutdown returns early for the virtual backend, so its channel table is emptied here.
    m_channels.clear();
    if (wanted == AudioBackend::Mixer) {
        if (OpenMixer()) {
            m_backend = AudioBackend::Mixer;
            return true;
        }
        // No sound card: SDL's dummy driver keeps the mixer (and the game) running in silence.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (OpenMixer()) {
            Log::Warning("audio: no sound device; playing to SDL's dummy driver");
            m_backend = AudioBackend::Mixer;
            return true;
        }
        Log::Warning("audio: no mixer at all; sounds are tracked but not heard");
    }
    m_backend = AudioBackend::Virtual;
    m_channels.assign(kInitialChannels, nullptr);
    // Reached with the mixer asked for only when both attempts failed, and then the result is
    // false.
    return wanted == AudioBackend::Virtual;
}

// The order matters: channels stop before their chunks are freed, and chunks are freed before the
// mixer closes.
void AudioSystem::Shutdown() {
    if (m_backend != AudioBackend::Mixer) return;  // the virtual backend has nothing to close
    Mix_HaltChannel(-1);
    AudioClip::ReleaseAllChunks();
    Mix_CloseAudio();
    Mix_Quit();
    if (m_sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_sdlAudio = false;
    // Voices still alive keep their clock; they no longer own a channel.
    m_channels.clear();
    m_backend = AudioBackend::None;
}

void AudioSystem::Reset() {
    if (m_backend == AudioBackend::Mixer) Mix_HaltChannel(-1);
    // Sources keep their old channel numbers, but they no longer own them, so their later calls on
    // those channels do nothing.
    std::fill(m_channels.begin(), m_channels.end(), nullptr);
    m_events.clear();
}

void AudioSystem::BeginFrame() {
    // A source's refresh may remove sources: walk a copy, kept between frames so it costs no allocation.
    m_snapshot.assign(m_sources.begin(), m_sources.end());
    // A source removed by an earlier refresh is found missing by its address alone and is skipped
    // without being touched. One added during the walk waits for the next frame.
    for (AudioSource* s : m_snapshot)
        if (std::find(m_sources.begin(), m_sources.end(), s) != m_sources.end()) s->Refresh();
}

int AudioSystem::VoiceCount() const {
    int n = 0;
    for (const AudioSource* s : m_sources)
        if (s->IsPlaying() || s->IsPaused()) ++n;
    return n;
}

// Guards against stale numbers: after a Reset, a backend switch or a takeover, a source may still
// hold a channel that is now free, gone or another's.
bool AudioSystem::OwnedBy(AudioSource* src, int channel) const {
    return channel >= 0 && channel < static_cast<int>(m_channels.size()) && m_channels[static_cast<size_t>(channel)] == src;
}

int AudioSystem::AcquireChannel(AudioSource* src, float pitch, bool loop) {
    if (m_backend == AudioBackend::Mixer) {
        Mix_Chunk* chunk = src->GetPlayingClip() ? src->GetPlayingClip()->Chunk(pitch) : nullptr;
        if (!chunk) return -1;  // nothing to hear; the voice still runs on the clock
        // Channel -1 asks for the first free one; a loop count of -1 repeats for ever and 0 plays
        // once.
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0) {
            // Every channel is busy: add more rather than cut a sound off.
            const int n = Mix_AllocateChannels(static_cast<int>(m_channels.size()) + kChannelStep);
            m_channels.resize(static_cast<size_t>(std::max(n, 0)), nullptr);
            ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        WR_FAIL_IF_V(ch < 0, -1, "audio: no channel for {}: {}", src->GetPlayingClip()->path, Mix_GetError());
        if (ch >= static_cast<int>(m_channels.size())) m_channels.resize(static_cast<size_t>(ch) + 1, nullptr);
        // The mixer may hand out a channel whose voice it finished a little before our clock
        // did; the new voice takes it over, and the old one will not halt it.
        m_channels[static_cast<size_t>(ch)] = src;
        return ch;
    }
    // Without the mixer the first unowned slot is taken. When all 32 are owned the table grows to
    // 48 and slot 32 is handed out.
    auto it = std::find(m_channels.begin(), m_channels.end(), nullptr);
    if (it == m_channels.end()) {
        m_channels.resize(m_channels.size() + kChannelStep, nullptr);
        it = std::find(m_channels.begin(), m_channels.end(), nullptr);
    }
    *it = src;
    return static_cast<int>(it - m_channels.begin());
}

// Halting only an owned channel keeps an old voice from cutting off a newer one that has taken its
// channel over.
void AudioSystem::ReleaseChannel(AudioSource* src, int channel) {
    if (!OwnedBy(src, channel)) return;
    if (m_backend == AudioBackend::Mixer) Mix_HaltChannel(channel);
    m_channels[static_cast<size_t>(channel)] = nullptr;
}

void AudioSystem::PauseChannel(AudioSource* src, int channel) {
    if (m_backend == AudioBackend::Mixer && OwnedBy(src, channel)) Mix_Pause(channel);
}

void AudioSystem::ResumeChannel(AudioSource* src, int channel) {
    if (m_backend == AudioBackend::Mixer && OwnedBy(src, channel)) Mix_Resume(channel);
}

// Expects 0 to 1, which AudioSource clamps to; 0.5 becomes 64 of the mixer's 128. A mixer channel
// keeps its volume from one sound to the next, so each new voice must set its own.
void AudioSystem::SetChannelVolume(AudioSource* src, int channel, float volume) {
    if (m_backend == AudioBackend::Mixer && OwnedBy(src, channel))
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void AudioSystem::Record(SoundEventKind kind, const AudioSource& src, double atTime) {
    SoundEvent e;
    e.kind = kind;
    // The playing clip comes first, since the clip field may have been changed after playback
    // started.
    const AudioClip* clip = src.GetPlayingClip() ? src.GetPlayingClip() : src.clip.get();
    e.clip = clip ? clip->path : std::string();
    e.object = src.GetGameObject() ? src.GetGameObject()->GetName() : std::string();
    e.channel = src.GetChannel();
    // An End event passes its computed time, which can lie a little before the frame that noticed
    // it.
    e.time = atTime >= 0 ? static_cast<float>(atTime) : Time::GetUnscaledTime();
    if (TraceEnabled()) {
        std::string word = EnumName(kind);
        word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        Trace(fmt::format("sound {} {} channel {} at {:.3f}s", word, e.clip, e.channel, e.time));
    }
    // Comes after the trace, so lines are still written when events are not kept.
    if (!m_keepEvents) return;
    // Drops the oldest half in one go, 20000 down to 10000, so the costly shift of the vector is
    // rare.
    if (m_events.size() >= kMaxEvents) m_events.erase(m_events.begin(), m_events.begin() + kMaxEvents / 2);
    m_events.push_back(std::move(e));
}

int AudioSystem::CountEvents(SoundEventKind kind, const std::string& clip) const {
    int n = 0;
    for (const SoundEvent& e : m_events) {
        if (e.kind != kind) continue;
        const size_t slash = e.clip.rfind('/');
        const std::string stem = slash == std::string::npos ? e.clip : e.clip.substr(slash + 1);
        // "button_press" and "Audios/button_press" both match the clip "Audios/button_press". An
        // event counts once even when both tests hold.
        if (e.clip == clip || stem == clip) ++n;
    }
    return n;
}

void AudioSystem::Register(AudioSource* src) { m_sources.push_back(src); }

// Clears the source from the owner table as well, so no channel is left pointing to a destroyed
// source. It does not halt anything; the source releases its voice before this.
void AudioSystem::Unregister(AudioSource* src) {
    std::erase(m_sources, src);
    for (auto& owner : m_channels)
        if (owner == src) owner = nullptr;
}

}  // namespace wr
