/*
 * Plays the atlas sprites that share a prefix as a frame animation. BuildFrameList collects the
 * names, Play sets direction and start index, and Update counts time and steps m_index while
 * m_playing is set. ShowFrame changes the image and SetAlpha the visibility, independently of each
 * other.
 */
#include "game/util/SpriteAnimation.h"

#include "engine/time/Time.h"
#include "engine/ui/UISprite.h"

namespace wr {

WR_REGISTER_COMPONENT(SpriteAnimation) {
    t.Field("m_Delay", &SpriteAnimation::m_Delay)
        .Field("m_Prefix", &SpriteAnimation::m_Prefix)
        .Field("m_Loop", &SpriteAnimation::m_Loop)
        .Field("m_AutoPlay", &SpriteAnimation::m_AutoPlay)
        .Field("m_StartHide", &SpriteAnimation::m_StartHide)
        .Field("m_PixelPerfect", &SpriteAnimation::m_PixelPerfect)
        .Field("m_LastFrameType", &SpriteAnimation::m_LastFrameType)
        .Field("m_DefaultDelta", &SpriteAnimation::m_DefaultDelta)
        .Field("m_StartFrame", &SpriteAnimation::m_StartFrame)
        .Field("m_FixedDeltas", &SpriteAnimation::m_FixedDeltas)
        .Message("Play", &SpriteAnimation::PlayForward)
        .Message("PlayReverse", &SpriteAnimation::PlayReverse)
        .Message("Stop", &SpriteAnimation::Stop)
        .Message("Pause", &SpriteAnimation::Pause)
        .Message("Resume", &SpriteAnimation::Resume)
        .Message("Show", &SpriteAnimation::Show)
        .Message("Hide", &SpriteAnimation::Hide)
        .Message("SetFrame", &SpriteAnimation::SetFrame);
}

SpriteAnimation::SpriteAnimation() {
    wantsFixedUpdate = false;
    wantsLateUpdate = false;
}

UISprite* SpriteAnimation::Sprite() {
    // Looked up on first use and kept; a failed lookup is tried again at the next call.
    if (!m_sprite) m_sprite = GetComponent<UISprite>();
    return m_sprite.Get();
}

void SpriteAnimation::BuildFrameList() {
    UISprite* s = Sprite();
    m_frames.clear();
    if (s && s->atlas) m_frames = s->atlas->NamesWithPrefix(m_Prefix);  // sorted ascending
    // Filled only while empty, so delays set in the scene survive, and a table built for one
    // prefix stays when SetPrefix changes to another.
    if (m_FixedDeltas.empty()) m_FixedDeltas.assign(m_frames.size(), m_DefaultDelta);
}

void SpriteAnimation::SetPrefix(const std::string& prefix) {
    if (prefix == m_Prefix) return;
    m_Prefix = prefix;
    BuildFrameList();
}

// Reads the kept reference without looking it up, so it is false until Sprite() has found the
// widget.
bool SpriteAnimation::IsHidden() const { return m_sprite && m_sprite->alpha <= 0; }

void SpriteAnimation::SetAlpha(float a) {
    if (UISprite* s = Sprite()) s->alpha = a;
}

void SpriteAnimation::Show() { SetAlpha(1); }
void SpriteAnimation::Hide() { SetAlpha(0); }

void SpriteAnimation::ShowFrame(int index) {
    UISprite* s = Sprite();
    // An index out of range leaves the current image in place.
    if (!s || index < 0 || index >= static_cast<int>(m_frames.size())) return;
    s->spriteName = m_frames[static_cast<size_t>(index)];
}

float SpriteAnimation::FrameDelay(int index) const {
    // A table shorter than the frame list falls back to the default for the frames it lacks.
    if (index >= 0 && index < static_cast<int>(m_FixedDeltas.size())) return m_FixedDeltas[static_cast<size_t>(index)];
    return m_DefaultDelta;
}

Routine SpriteAnimation::ShowAfter(float seconds) {
    co_await Wait::Seconds(seconds);
    Show();
}

void SpriteAnimation::Start() {
    BuildFrameList();
    // Both types end the playback after the last frame, so looping is forced off.
    if (m_LastFrameType == LastFrameType::Empty || m_LastFrameType == LastFrameType::FirstFrame) m_Loop = false;
    if (m_StartHide) SetAlpha(0);
    if (m_AutoPlay) Play(true);
}

void SpriteAnimation::Play(bool forward) {
    m_forward = forward;
    BuildFrameList();
    StartRoutine(ShowAfter(m_Delay));
    m_playing = true;
    // Starting below zero makes the first frame last m_Delay longer: with a delay of 0.3 s and a
    // frame time of 0.1 s, the first step comes after 0.4 s.
    m_elapsed = -m_Delay;
    // Forward restarts at m_StartFrame. Reverse carries on from the current index, and only from 0
    // does it jump to the last frame.
    if (forward)
        m_index = m_StartFrame;
    else if (m_index == 0)
        m_index = static_cast<int>(m_frames.size()) - 1;
    ShowFrame(m_index);
}

void SpriteAnimation::Stop() {
    m_playing = false;
    m_index = 0;
    ShowFrame(0);
}

// Freezes the animation on one frame and makes it visible, even if it was hidden.
void SpriteAnimation::SetFrame(int index) {
    m_playing = false;
    ShowFrame(index);
    SetAlpha(1);
    if (m_PixelPerfect)
        if (UISprite* s = Sprite()) s->MakePixelPerfect();
}

void SpriteAnimation::Update() {
    // With fewer than two frames there is nothing to step to.
    if (!m_playing || m_frames.size() < 2) return;
    m_elapsed += Time::GetDeltaTime();
    if (m_FixedDeltas.size() < 2 || m_elapsed <= FrameDelay(m_index)) return;
    // Time beyond the delay is dropped, so one Update moves at most one frame: 0.35 s against a
    // delay of 0.1 s still gives a single step.
    m_elapsed = 0;
    m_index += m_forward ? 1 : -1;
    if (m_index >= static_cast<int>(m_frames.size()) || m_index < 0) {
        if (m_LastFrameType == LastFrameType::FirstFrame)
            Stop();
        else if (m_LastFrameType == LastFrameType::Empty)
            SetAlpha(0);
        // Set after Stop, whose index of 0 it replaces: FirstFrame shows frame 0 while m_index
        // returns to m_StartFrame.
        m_index = m_StartFrame;
        m_playing = m_Loop;
    }
    // False once a run without looping has ended, so the picture is not reset to m_StartFrame; for
    // the other end types the last frame stays up.
    if (m_playing) {
        ShowFrame(m_index);
        if (m_PixelPerfect)
            if (UISprite* s = Sprite()) s->MakePixelPerfect();
    }
}

}  // namespace wr
