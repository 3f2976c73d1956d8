#pragma once
// A component that plays one clip. Its position runs on the engine's real-time clock, so a
// sound keeps playing while the game's time scale is 0, and isPlaying is exact headless.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace wr {

class AudioSource : public Component {
    WR_COMPONENT(AudioSource, Component)
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    /// Taken when playback starts.
    bool loop = false;
    /// 0 to 1; follows changes while playing.
    float volume = 1;
    /// Playback rate (2 is an octave up and half as long); taken when playback starts. The mixer
    /// plays a resampled copy of the clip.
    float pitch = 1;
    /// Plays each time the component is enabled.
    bool playOnAwake = false;

    /// Starts from the beginning; a paused source resumes where it was instead.
    void Play();
    void Pause();
    void UnPause();
    /// Ends playback; the next Play starts from the beginning.
    void Stop();

    bool IsPlaying() const;
    bool IsPaused() const { return m_state == State::Paused; }
    /// Seconds into the clip (0 when stopped).
    float GetTime() const;
    /// The mixer or virtual channel of the voice; -1 when it has none.
    int GetChannel() const { return m_channel; }
    /// The clip being played (kept alive while its voice lasts).
    const AudioClip* GetPlayingClip() const { return m_playingClip.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Called by the audio system once per frame: ends finished voices, applies the volume.
    void Refresh();

private:
    enum class State { Stopped, Playing, Paused };
    double Position() const;  // seconds into the clip, not wrapped, while playing
    bool Ended() const;
    void ReleaseVoice();

    State m_state = State::Stopped;
    std::shared_ptr<AudioClip> m_playingClip;
    double m_pos = 0;   // clip seconds at the mark
    double m_mark = 0;  // real time when m_pos was taken
    double m_rate = 1;
    bool m_loop = false;
    int m_channel = -1;
    bool m_waitingForDecode = false;  // started while its clip was still decoding: no channel yet
    float m_appliedVolume = -1;
};

}  // namespace wr
