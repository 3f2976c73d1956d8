/*
 * Advances the real and game clocks once per frame and swaps the delta time while a fixed step
 * runs.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace wr {

void Time::BeginFrame(double realDeltaSec) {
    realDeltaSec = std::max(0.0, realDeltaSec);
    ++s_frameCount;
    // Totals are summed in double, since small deltas would get lost in a large float.
    s_unscaledTimeD += realDeltaSec;
    s_unscaledTime = static_cast<float>(s_unscaledTimeD);
    s_unscaledDeltaTime = static_cast<float>(realDeltaSec);
    // The cap applies before the scale: 0.5 s at scale 2 gives 2/3 of a game second.
    const double gameDelta = std::min<double>(realDeltaSec, maximumDeltaTime) * s_timeScale;
    s_timeD += gameDelta;
    s_time = static_cast<float>(s_timeD);
    s_deltaTime = s_frameDeltaTime = static_cast<float>(gameDelta);
    s_fixedAccumulator += gameDelta;
}

void Time::BeginFixedStep() {
    s_inFixedStep = true;
    s_deltaTime = fixedDeltaTime;
}

void Time::EndFixedStep() {
    s_inFixedStep = false;
    s_deltaTime = s_frameDeltaTime;
}

void Time::Reset() {
    s_time = s_deltaTime = s_frameDeltaTime = s_unscaledTime = s_unscaledDeltaTime = s_levelLoadTime = 0;
    s_timeScale = 1;
    s_frameCount = 0;
    s_inFixedStep = false;
    s_fixedAccumulator = s_timeD = s_unscaledTimeD = 0;
}

}  // namespace wr
