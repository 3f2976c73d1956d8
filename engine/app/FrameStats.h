#pragma once
// Figures of a run for `--stats FILE`: the work time of each frame without the limiter's sleep,
// the frames of each scene load, draw calls, pixels filled, time on pictures, allocations and peak
// memory.

#include <cstdint>
#include <string>
#include <vector>

namespace wr {

class FrameStats {
public:
    static FrameStats& Get();

    /// Starts recording (clears what was recorded).
    void Enable();
    bool IsEnabled() const { return m_enabled; }

    /// Called by the frame loop before the scene activation of each frame.
    void NoteLoads();
    /// Called by the frame loop after each frame with its work time in seconds.
    void EndFrame(double workSec);
    /// Adds time the frame spent on scene loads themselves: background slices, the switch to the
    /// new scene, and its Start hooks.
    void AddLoadWork(double sec) { m_frameLoadSec += sec; }

    /// The work time of the last frame in seconds (kept whether recording or not).
    double LastWorkSec() const { return m_lastWorkSec; }

    /// Writes the figures as JSON; false after a log line when the file cannot be written.
    bool Write(const std::string& path) const;

    struct Load {
        std::string scene;
        int frames = 0;
        double totalSec = 0;
        double longestSec = 0;
        double longestPictureSec = 0;  ///< the most one frame of the load spent on pictures
        double longestCreateSec = 0;   ///< of that, making renderer textures
        std::vector<float> frameMs;    ///< each frame of the load, in order
        double loadTotalSec = 0;       ///< of which the load's own work (AddLoadWork)
        double loadLongestSec = 0;
        std::vector<float> loadMs;  ///< the load's own work in each of its frames
    };
    const std::vector<Load>& Loads() const { return m_loads; }

private:
    struct Frame {
        float workSec;
        float cpuSec;  // CPU time of all the process's threads (the rasteriser's included)
        float pixels;
        float pictureSec;  // unpacking pictures, making renderer textures and filling them
        float createSec;   // making renderer textures
        int scene;         // index into m_sceneNames of the scene active at its end (set when it loads)
        int drawCalls;
        int allocations;
        bool loading;
        bool requesting;  // a web request was on its way at the start or the end of the frame
    };
    bool m_enabled = false;
    double m_lastWorkSec = 0;
    uint64_t m_lastAllocCount = 0;
    double m_lastCpuSec = 0;
    double m_frameLoadSec = 0;
    uint64_t m_lastPictureTicks = 0;
    uint64_t m_lastCreateTicks = 0;
    std::vector<std::string> m_sceneNames;
    int m_scene = -1;  // index into m_sceneNames of the active scene
    int SceneIndex(const std::string& name);
    std::vector<Frame> m_frames;
    std::vector<Load> m_loads;
    int m_openLoad = -1;            // index into m_loads of the load this frame belongs to
    bool m_loadingNow = false;      // a scene load was in flight in this frame
    bool m_requestsBefore = false;  // web requests were on their way when the last frame ended
    int m_framesAfter = 0;          // frames of a finished load still counted to it (its first Start frame)
    int m_sceneLoadedHook = 0;
};

}  // namespace wr
