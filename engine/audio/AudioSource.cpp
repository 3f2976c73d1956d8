/*
 * Plays one clip by keeping a position on the unscaled clock and, when one is to be had, a channel
 * of the audio system. The position is m_pos plus the time since m_mark times the rate, so the
 * answers about playback come from the clock and not from the mixer. Play copies clip, pitch and
 * loop, and later changes to those fields wait for the next start. Refresh, called once per frame,
 * notices the end, starts a voice whose clip has finished decoding and passes on volume changes.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace wr {

WR_REGISTER_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Message("Play", &AudioSource::Play)
        .Message("Pause", &AudioSource::Pause)
        .Message("Stop", &AudioSource::Stop);
}

namespace {
// Clock values are floats: a voice that is due to end at t must read as ended at t.
constexpr double kEndSlackSec = 1e-4;
double Now() { return Time::GetUnscaledTime(); }
}  // namespace

AudioSource::AudioSource() { AudioSystem::Instance().Register(this); }

// Releases the voice first, while the channel is still recorded as owned by this source. No Stop
// event is recorded here.
AudioSource::~AudioSource() {
    ReleaseVoice();
    AudioSystem::Instance().Unregister(this);
}

// At rate 2, a voice marked at 0 s reads 0.5 s after 0.25 s of real time. The value is not wrapped
// for loops.
double AudioSource::Position() const { return m_pos + (Now() - m_mark) * m_rate; }

// A looping voice never ends by itself, and a paused one does not end while paused.
bool AudioSource::Ended() const {
    if (m_state != State::Playing || m_loop || !m_playingClip) return false;
    return Position() >= m_playingClip->GetLength() - kEndSlackSec;
}

bool AudioSource::IsPlaying() const { return m_state == State::Playing && !Ended(); }

float AudioSource::GetTime() const {
    if (m_state == State::Stopped || !m_playingClip || Ended()) return 0;
    double pos = m_state == State::Paused ? m_pos : Position();
    const double len = m_playingClip->GetLength();
    // 2.5 s into a looping 1 s clip reads as 0.5.
    if (m_loop && len > 0) pos = std::fmod(pos, len);
    return static_cast<float>(std::min(pos, len));
}

void AudioSource::ReleaseVoice() {
    if (m_channel >= 0) AudioSystem::Instance().ReleaseChannel(this, m_channel);
    m_channel = -1;
    m_waitingForDecode = false;
}

void AudioSource::Play() {
    WR_FAIL_IF(!clip, "{}: AudioSource has no clip to play", GetGameObject() ? GetGameObject()->Path() : std::string("?"));
    if (m_state == State::Paused) {
        UnPause();
        return;
    }
    Refresh();  // a voice that has just ended is recorded as ended before the new start
    // Restarting a voice that is still playing cuts it off without a Stop event; only the new
    // Start is recorded.
    ReleaseVoice();
    AudioSystem& sys = AudioSystem::Instance();
    m_playingClip = clip;
    // The rate divides in Refresh and Resample takes only positive pitches, so it is kept above
    // zero.
    m_rate = std::clamp(pitch, 0.01f, 100.0f);
    m_loop = loop;
    m_pos = 0;
    m_mark = Now();
    m_state = State::Playing;
    m_channel = sys.AcquireChannel(this, static_cast<float>(m_rate), m_loop);
    m_waitingForDecode = m_channel < 0 && m_playingClip->IsDecoding();
    m_appliedVolume = std::clamp(volume, 0.0f, 1.0f);
    sys.SetChannelVolume(this, m_channel, m_appliedVolume);
    sys.Record(SoundEventKind::Start, *this);
}

void AudioSource::Pause() {
    // A voice already past its end gets its End event here and is not paused.
    Refresh();
    if (m_state != State::Playing) return;
    m_pos = Position();
    m_state = State::Paused;
    AudioSystem::Instance().PauseChannel(this, m_channel);
    AudioSystem::Instance().Record(SoundEventKind::Pause, *this);
}

void AudioSource::UnPause() {
    if (m_state != State::Paused) return;
    // Only the mark moves; m_pos keeps the place, so the time spent paused does not count.
    m_mark = Now();
    m_state = State::Playing;
    AudioSystem::Instance().ResumeChannel(this, m_channel);
    AudioSystem::Instance().Record(SoundEventKind::Resume, *this);
}

void AudioSource::Stop() {
    Refresh();
    if (m_state == State::Stopped) return;
    // Recorded before the release, because the event reads the channel and the clip from this
    // source.
    AudioSystem::Instance().Record(SoundEventKind::Stop, *this);
    ReleaseVoice();
    m_state = State::Stopped;
    m_pos = 0;
    m_playingClip.reset();
}

void AudioSource::Refresh() {
    if (m_state != State::Playing) return;
    if (Ended()) {
        // The exact end, not the time of this frame: a 3 s clip resumed from 1 s at time 10 with
        // rate 2 ends at 10 + (3 - 1) / 2 = 11.
        const double endTime = m_mark + (m_playingClip->GetLength() - m_pos) / m_rate;
        AudioSystem::Instance().Record(SoundEventKind::End, *this, endTime);
        ReleaseVoice();
        m_state = State::Stopped;
        m_pos = 0;
        m_playingClip.reset();
        return;
    }
    if (m_waitingForDecode && !m_playingClip->IsDecoding()) {
        // Heard from now on, from its start: the clock ran on meanwhile, by a few frames.
        m_waitingForDecode = false;
        m_channel = AudioSystem::Instance().AcquireChannel(this, static_cast<float>(m_rate), m_loop);
        // Outside the 0 to 1 range, so the check below always sends the volume to the new channel.
        m_appliedVolume = -1;
    }
    const float v = std::clamp(volume, 0.0f, 1.0f);
    if (v != m_appliedVolume) {
        m_appliedVolume = v;
        AudioSystem::Instance().SetChannelVolume(this, m_channel, v);
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace wr
