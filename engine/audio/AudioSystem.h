#pragma once
// The audio system: plays AudioSource voices through SDL_mixer, or, when headless or when no
// device can be opened at all, through a virtual backend that plays nothing.
//
// Either way a voice's position follows the engine's real-time clock (virtual when headless):
// a 1 s clip started at t is playing until t + 1 s, whatever the time scale, so "is it playing"
// is the same answer with and without a sound card. Every start, pause, resume, stop and end is
// kept in an event list (tests read it) and printed as a --trace line.

#include "engine/core/EngineSystem.h"
#include "engine/core/Enum.h"

#include <string>
#include <vector>

namespace wr {

class AudioSource;

WR_ENUM(AudioBackend, None, Mixer, Virtual)
WR_ENUM(SoundEventKind, Start, Pause, Resume, Stop, End)

struct SoundEvent {
    SoundEventKind kind;
    std::string clip;    ///< the clip's name ("Audios/button_press")
    std::string object;  ///< the name of the source's object
    int channel;
    float time;  ///< real-time seconds (Time::unscaledTime)
};

class AudioSystem : public EngineSystem {
public:
    static AudioSystem& Instance();
    const char* Name() const override { return "Audio"; }
    int Order() const override { return 40; }

    void Init() override;
    void Shutdown() override;
    void Reset() override;
    void BeginFrame() override;

    AudioBackend GetBackend() const { return m_backend; }
    /// Changes the backend while running (a headless tool that wants to be heard; tests of the
    /// mixer path under SDL's dummy driver). Voices keep their clocks but lose their channels.
    /// Returns whether the asked backend is the one in use afterwards.
    bool SwitchBackend(AudioBackend wanted);
    /// True while SDL_mixer has a device (a real one or SDL's dummy driver).
    bool MixerOpen() const { return m_backend == AudioBackend::Mixer; }
    /// Mixer channels allocated now; grows when every one is busy, so sounds never cut each other.
    int ChannelCount() const { return static_cast<int>(m_channels.size()); }
    /// Voices that are playing or paused.
    int VoiceCount() const;
    /// Sound sources alive, playing or not.
    int SourceCount() const { return static_cast<int>(m_sources.size()); }

    /// The record of sound events that tests read. The game itself turns it off (the trace lines
    /// are written either way), so a long session does not carry it.
    void KeepEvents(bool keep) {
        m_keepEvents = keep;
        if (!keep) std::vector<SoundEvent>().swap(m_events);
    }
    const std::vector<SoundEvent>& Events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    /// How many events of that kind name the clip (its name, or its name without "Audios/").
    int CountEvents(SoundEventKind kind, const std::string& clip) const;

    static constexpr int kInitialChannels = 32;

    // For AudioSource.
    int AcquireChannel(AudioSource* src, float pitch, bool loop);  ///< starts the voice; -1 when none
    void ReleaseChannel(AudioSource* src, int channel);            ///< halts it if src still owns it
    void PauseChannel(AudioSource* src, int channel);
    void ResumeChannel(AudioSource* src, int channel);
    void SetChannelVolume(AudioSource* src, int channel, float volume);
    /// Notes an event; atTime < 0 means now.
    void Record(SoundEventKind kind, const AudioSource& src, double atTime = -1);
    void Register(AudioSource* src);
    void Unregister(AudioSource* src);

private:
    AudioSystem() = default;
    bool OpenMixer();
    bool OwnedBy(AudioSource* src, int channel) const;

    AudioBackend m_backend = AudioBackend::None;
    bool m_sdlAudio = false;
    std::vector<AudioSource*> m_channels;  // owner of each channel, or null
    std::vector<AudioSource*> m_sources;   // every live source
    std::vector<AudioSource*> m_snapshot;  // m_sources as BeginFrame walks them
    std::vector<SoundEvent> m_events;
    bool m_keepEvents = true;
};

}  // namespace wr
