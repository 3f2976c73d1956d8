/*
 * Drives both kinds of tween from one hook: components first, then value tweens, both given the
 * same game and real deltas read beforehand.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UITweener.h"

namespace wr {

TweenSystem& TweenSystem::Instance() {
    static TweenSystem s;
    return s;
}

void TweenSystem::Reset() { Tweens::KillAll(); }

void TweenSystem::AfterRoutines() {
    const float game = Time::GetDeltaTime();
    const float real = Time::GetUnscaledDeltaTime();
    UITweener::TickAll(game, real);
    Tweens::Tick(game, real);
}

WR_ENGINE_SYSTEM(TweenSystem)

}  // namespace wr
