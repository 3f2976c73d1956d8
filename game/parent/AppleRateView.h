#pragma once
// The rate face in a corner of the title: a round face that changes its expression every few
// seconds. A parent's tap is counted (behind the number gate when the kid lock is on), and after
// three counted taps the face stays away for good.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace wr {

WR_ENUM(RateFace, Handsome, Kiss, laugh, playful, shy, sleep)

class AppleRateView : public Component {
    WR_COMPONENT(AppleRateView, Component)
public:
    RateFace aniType = RateFace::playful;
    /// The face; found among the children when not set.
    Ref<SkeletonAnimation> _SkeAni;
    std::string faceName = "playful_";
    float idleTime = 5;
    bool clicked = false;
    int32_t maxAppleTaps = 3;
    int32_t maxGoogleTaps = 3;
    /// Faces not drawn since the last refill.
    std::vector<int32_t> facePool;
    int32_t faceCount = 6;

    /// The animation prefix of a face ("Handsome_", "kiss_" ...).
    static std::string PrefixOf(RateFace face);
    /// Seconds of the tap animation before the tap is counted (real time).
    static constexpr float kCountAfterSec = 0.4f;

    /// A face from the pool, refilled with all of them when empty.
    RateFace NextFace();
    void SetFace(RateFace face);

    void Start() override;

private:
    Routine FaceLoop();
    void OnTap();
    RoutineHandle m_loop = 0;
};

}  // namespace wr
