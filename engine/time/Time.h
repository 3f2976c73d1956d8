#pragma once
// The engine's clocks. Game time runs at real time times the time scale;
// a headless run advances a virtual clock by a fixed frame length.

#include <cstdint>

namespace wr {

class Time {
public:
    /// Length of one physics step in game seconds.
    static constexpr float fixedDeltaTime = 0.02f;
    /// Longest game-time span one frame may cover; slower frames lose time instead of stepping more.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    static float GetTime() { return s_time; }                  ///< game seconds since start
    static float GetDeltaTime() { return s_deltaTime; }        ///< game seconds of this frame (fixed step inside FixedUpdate)
    static float GetUnscaledTime() { return s_unscaledTime; }  ///< real seconds since start (virtual when headless)
    static float GetUnscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float GetRealtimeSinceStartup() { return s_unscaledTime; }
    static float GetTimeSinceLevelLoad() { return s_time - s_levelLoadTime; }
    static float GetTimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static int64_t GetFrameCount() { return s_frameCount; }
    static bool IsInFixedTimeStep() { return s_inFixedStep; }

    // Driven by the frame loop only.
    static void BeginFrame(double realDeltaSec);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkLevelLoaded() { s_levelLoadTime = s_time; }
    static void Reset();
    /// Game seconds accumulated for fixed steps and not yet stepped.
    static double& FixedAccumulator() { return s_fixedAccumulator; }

private:
    static inline float s_time = 0;
    static inline float s_deltaTime = 0;
    static inline float s_frameDeltaTime = 0;
    static inline float s_unscaledTime = 0;
    static inline float s_unscaledDeltaTime = 0;
    static inline float s_levelLoadTime = 0;
    static inline float s_timeScale = 1;
    static inline int64_t s_frameCount = 0;
    static inline bool s_inFixedStep = false;
    static inline double s_fixedAccumulator = 0;
    static inline double s_timeD = 0;
    static inline double s_unscaledTimeD = 0;
};

}  // namespace wr
