#pragma once
// A frame animation of a UI sprite: the frames are the sprites of its atlas whose names start
// with m_Prefix, in ascending name order. Advances in game time while its object is active.

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "engine/ui/UISprite.h"

#include <string>
#include <vector>

namespace wr {

/// What happens after the last frame: nothing more (Null), the sprite turns transparent
/// (Empty), or the animation stops on its first frame (FirstFrame).
WR_ENUM(LastFrameType, Null, Empty, FirstFrame)

class SpriteAnimation : public Component {
    WR_COMPONENT(SpriteAnimation, Component)
public:
    SpriteAnimation();

    float m_Delay = 0;     ///< seconds before the first frame change after a play starts
    std::string m_Prefix;  ///< empty takes every sprite of the atlas
    bool m_Loop = true;
    bool m_AutoPlay = true;
    bool m_StartHide = false;
    bool m_PixelPerfect = false;  ///< resize to the image at every frame change
    LastFrameType m_LastFrameType = LastFrameType::Null;
    float m_DefaultDelta = 0.1f;       ///< seconds per frame when m_FixedDeltas is not given
    int32_t m_StartFrame = 0;          ///< where a forward play starts and a loop returns
    std::vector<float> m_FixedDeltas;  ///< seconds of each frame

    const std::string& Prefix() const { return m_Prefix; }
    /// A different prefix rebuilds the frame list.
    void SetPrefix(const std::string& prefix);
    bool IsPlaying() const { return m_playing; }
    /// The sprite is fully transparent.
    bool IsHidden() const;

    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Stop();
    void Pause() { m_playing = false; }
    void Resume() { m_playing = true; }
    void Show();
    void Hide();
    void SetFrame(int index);

    int GetFrameIndex() const { return m_index; }
    const std::vector<std::string>& GetFrames() const { return m_frames; }

    void Start() override;
    void Update() override;

private:
    UISprite* Sprite();
    void BuildFrameList();
    void ShowFrame(int index);
    float FrameDelay(int index) const;
    void SetAlpha(float a);
    Routine ShowAfter(float seconds);

    bool m_playing = false;
    int m_index = 0;
    Ref<UISprite> m_sprite;
    std::vector<std::string> m_frames;
    float m_elapsed = 0;
    bool m_forward = true;
};

}  // namespace wr
