#pragma once
// A part of the vehicle: rides in on the conveyor, is dragged by the child and snaps onto a
// matching outline (its own, or any free one of its kind for wheels and identical covers), where
// it is welded on and counts as fitted. Dropped anywhere else it slides back to the belt.

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace wr {

WR_ENUM(PartState, PartState_Wait, PartState_Move, PartState_Conveyor, PartState_TouchMove, PartState_Car)

class AudioSource;
class PartShadow;
class TweenPosition;
class TweenScale;
class TweenTransform;
class UISprite;

class Part : public Component {
    WR_COMPONENT(Part, Component)
public:
    bool IsWheel = false;
    /// Kept with the part; whether a fitted part turns is decided by the outlines.
    bool WheelRotation = false;
    bool SimilarCover = false;
    Ref<AudioSource> ConveyorSound;
    bool PlayConveyorSound = true;
    int32_t PartId = 0;
    /// The part's resting place on the conveyor, local units.
    Vec3 HomePos{};
    PartState State = PartState::PartState_Wait;
    Ref<TweenPosition> tweenPosition;
    Ref<TweenTransform> tweenTransform;
    Ref<TweenScale> tweenScale;
    Ref<UISprite> sprite;
    Ref<PartShadow> Shadow;
    /// How far the part has moved on the conveyor, negative to the left.
    float Travelled = 0;

    /// World distance within which a part snaps onto an outline (57.6 design units).
    static constexpr float kSnapDistance = 0.15f;
    /// How far a batch travels on the conveyor, in units of a 4:3 screen.
    static constexpr float kBeltTravel = 894;
    /// Smallest touch area, local units.
    static constexpr float kMinTouch = 120;

    void ReturnHome();
    void ScaleTo(float scale);
    void FlyToShadow();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPress(bool isDown) override;
    void OnDrag(Vec2 deltaPixels) override;

    /// The belt scale for a picture of that natural size.
    static float BeltScale(int width, int height);

private:
    void RestOnBelt();
    /// Fits the part when it is near a matching outline; true when it did.
    bool Snap(bool duringDrag);
    void FitShared(PartShadow* outline, bool duringDrag, bool wheel);
    void FitOwn(PartShadow* outline);
    void Weld(PartShadow* outline);
    bool m_warnedDepth = false;
};

}  // namespace wr
