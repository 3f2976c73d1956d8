/*
 * Reads the game and the unscaled frame time once, then passes both to the animators first and the
 * skeleton animations second, so each picks its own clock.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/time/Time.h"

namespace wr {

AnimationSystem& AnimationSystem::Instance() {
    static AnimationSystem s;
    return s;
}

void AnimationSystem::AfterRoutines() {
    const float game = Time::GetDeltaTime();
    const float real = Time::GetUnscaledDeltaTime();
    Animator::TickAll(game, real);
    SkeletonAnimation::TickAll(game, real);
}

WR_ENGINE_SYSTEM(AnimationSystem)

}  // namespace wr
