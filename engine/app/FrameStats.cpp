/*
 * Keeps one record per frame and one entry per scene load while recording is on, then condenses
 * them into percentiles and totals in a JSON file. Enable takes baselines of the running counters,
 * and EndFrame stores how far each has moved since the frame before. The order within a frame
 * matters: NoteLoads, then the scene switch that fires the hook, then EndFrame, which may close
 * the load. m_openLoad ties these steps together by naming the entry the current frame is charged
 * to. Write only reads the records and separates steady frames from loading ones.
 */
#include "engine/app/FrameStats.h"

#include "engine/app/Engine.h"
#include "engine/core/AllocCount.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"

#include <sys/resource.h>
#include <time.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace wr {
namespace {

/// Frames after a load before allocations count as steady: caches fill, pictures upload.
constexpr int kSettleFrames = 60;

// Nearest-rank percentile, so the result is a measured value and not a blend of two: with 5 values
// and q 0.5, ceil(2.5) - 1 is index 2, the middle one. The vector is a copy because sorting must
// not disturb the caller's order.
double Percentile(std::vector<float> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// over_16_7ms is a share from 0 to 1, not a count: 3 slow frames of 200 give 0.015. Empty input
// gives zeros instead of a division by zero.
nlohmann::json Spread(const std::vector<float>& ms) {
    const auto over = std::count_if(ms.begin(), ms.end(), [](float f) { return f > 1000.0f / 60.0f; });
    return {{"p50", Percentile(ms, 0.5)},
            {"p90", Percentile(ms, 0.9)},
            {"p99", Percentile(ms, 0.99)},
            {"max", ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end())},
            {"frames", ms.size()},
            {"over_16_7ms", ms.empty() ? 0.0 : static_cast<double>(over) / static_cast<double>(ms.size())}};
}

// A running total over all threads, useful only as a difference; with several threads busy it can
// grow faster than the wall clock.
double ProcessCpuSec() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakResidentMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

FrameStats& FrameStats::Get() {
    static FrameStats s;
    return s;
}

void FrameStats::Enable() {
    m_enabled = true;
    m_frames.clear();
    m_loads.clear();
    // Room for a long run, so that recording a frame does not itself allocate.
    m_frames.reserve(1 << 16);
    m_loads.reserve(64);
    m_openLoad = -1;
    m_loadingNow = false;
    m_framesAfter = 0;
    m_requestsBefore = false;
    // These baselines keep whatever happened before Enable out of the first frame's differences.
    m_lastAllocCount = alloc::Count();
    m_lastCpuSec = ProcessCpuSec();
    m_lastPictureTicks = Texture::PictureTicks();
    m_lastCreateTicks = Texture::CreateTicks();
    m_sceneNames.clear();
    m_sceneNames.reserve(64);
    // The old index means nothing once the names are cleared, so the active scene is entered
    // afresh.
    m_scene = SceneIndex(SceneManager::ActiveSceneName());
    if (!m_sceneLoadedHook)
        m_sceneLoadedHook = SceneManager::AddSceneLoaded([this](const std::string& name) {
            if (!m_enabled) return;
            // No entry is open when NoteLoads never saw this load in flight, so it gets one here.
            if (m_openLoad < 0) {
                m_loads.emplace_back().scene = name;
                m_openLoad = static_cast<int>(m_loads.size()) - 1;
            }
            // Replaces the name NoteLoads wrote when the load was first seen; the scene that went
            // live names the entry.
            m_loads[static_cast<size_t>(m_openLoad)].scene = name;
            m_scene = SceneIndex(name);
            // The frame after the switch runs the new scene's Start hooks and draws it first.
            m_framesAfter = 2;
        });
}

// Indices stay valid until the next Enable because names are only appended. An unnamed scene gets
// an index too.
int FrameStats::SceneIndex(const std::string& name) {
    auto it = std::find(m_sceneNames.begin(), m_sceneNames.end(), name);
    if (it == m_sceneNames.end()) it = m_sceneNames.insert(m_sceneNames.end(), name);
    return static_cast<int>(it - m_sceneNames.begin());
}

// Has to run every frame of a load, since EndFrame clears m_loadingNow. A load that starts while
// an entry is still open is merged into that entry.
void FrameStats::NoteLoads() {
    if (!m_enabled || SceneManager::LoadsInFlight() == 0) return;
    m_loadingNow = true;
    if (m_openLoad < 0) {
        m_loads.emplace_back().scene = SceneManager::LoadInFlightName(0);
        m_openLoad = static_cast<int>(m_loads.size()) - 1;
    }
}

void FrameStats::EndFrame(double workSec) {
    m_lastWorkSec = workSec;
    const double loadSec = m_frameLoadSec;
    // Cleared even when not recording, so that load time from before Enable does not pile up and
    // land in the first recorded frame.
    m_frameLoadSec = 0;
    if (!m_enabled) return;
    // Read before the vectors below can grow. Growth of a load's vectors falls into the next
    // frame's figure, which is a load or settling frame that Write leaves out.
    const uint64_t count = alloc::Count();
    Frame f{};
    f.workSec = static_cast<float>(workSec);
    const double cpu = ProcessCpuSec();
    f.cpuSec = static_cast<float>(cpu - m_lastCpuSec);
    m_lastCpuSec = cpu;
    f.allocations = static_cast<int>(count - m_lastAllocCount);
    m_lastAllocCount = count;
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t picture = Texture::PictureTicks(), create = Texture::CreateTicks();
    f.pictureSec = static_cast<float>(static_cast<double>(picture - m_lastPictureTicks) * tick);
    f.createSec = static_cast<float>(static_cast<double>(create - m_lastCreateTicks) * tick);
    m_lastPictureTicks = picture;
    m_lastCreateTicks = create;
    f.scene = m_scene;
    if (Engine::Get().DrawsThisFrame()) {
        const auto& rs = RenderSystem::Instance().LastStats();
        f.drawCalls = rs.drawCalls;
        f.pixels = static_cast<float>(rs.pixels);
    } else {
        // Marks a frame that was not drawn, so Write can skip it instead of counting it as zero
        // draw calls.
        f.drawCalls = -1;
    }
    // Taken before the entry may be closed below, so the last frame of a load still counts as
    // loading.
    f.loading = m_openLoad >= 0;
    // A download is work like a load: its frames make and read requests, and are counted apart.
    const bool requestsNow = WebRequest::RunningCount() + WebRequest::WaitingCount() > 0;
    // The frame in which the last request finishes ends with none running, but still counts
    // through m_requestsBefore.
    f.requesting = requestsNow || m_requestsBefore;
    m_requestsBefore = requestsNow;
    if (m_openLoad >= 0) {
        Load& l = m_loads[static_cast<size_t>(m_openLoad)];
        ++l.frames;
        l.totalSec += workSec;
        l.longestSec = std::max(l.longestSec, workSec);
        l.longestPictureSec = std::max(l.longestPictureSec, static_cast<double>(f.pictureSec));
        l.longestCreateSec = std::max(l.longestCreateSec, static_cast<double>(f.createSec));
        l.frameMs.push_back(static_cast<float>(workSec * 1000.0));
        l.loadTotalSec += loadSec;
        l.loadLongestSec = std::max(l.loadLongestSec, loadSec);
        l.loadMs.push_back(static_cast<float>(loadSec * 1000.0));
        if (m_framesAfter > 0) --m_framesAfter;
        // The hook sets m_framesAfter to 2: the switching frame lowers it to 1, the next one to 0,
        // and the entry closes unless another load is in flight.
        if (m_framesAfter == 0 && !m_loadingNow) m_openLoad = -1;
    }
    m_loadingNow = false;
    m_frames.push_back(f);
}

bool FrameStats::Write(const std::string& path) const {
    std::vector<float> all, steady, cpu, draws, pixels, creates;
    std::vector<std::vector<float>> byScene(m_sceneNames.size());
    std::vector<int> allocs, requestAllocs;
    // Starts as if already settled, so a run that begins without a load counts allocations from
    // its first frame.
    int sinceLoad = kSettleFrames;
    for (const Frame& f : m_frames) {
        const float ms = f.workSec * 1000.0f;
        all.push_back(ms);
        // Gathered before loading frames are skipped, because textures made during a load belong
        // in this figure.
        if (f.createSec > 0) creates.push_back(f.createSec * 1000.0f);
        sinceLoad = f.loading ? 0 : sinceLoad + 1;
        if (f.loading) continue;
        steady.push_back(ms);
        if (f.scene >= 0 && static_cast<size_t>(f.scene) < byScene.size()) byScene[static_cast<size_t>(f.scene)].push_back(ms);
        cpu.push_back(f.cpuSec * 1000.0f);
        if (f.drawCalls >= 0) {
            draws.push_back(static_cast<float>(f.drawCalls));
            pixels.push_back(f.pixels);
        }
        // The first 60 frames after a load bring sinceLoad to 1 through 60 and are left out; the
        // 61st is the first to count.
        if (sinceLoad > kSettleFrames) (f.requesting ? requestAllocs : allocs).push_back(f.allocations);
    }
    nlohmann::json j;
    j["frames"] = m_frames.size();
    j["work_ms"] = Spread(steady);
    j["work_all_ms"] = Spread(all);
    j["cpu_ms"] = Spread(cpu);
    nlohmann::json loads = nlohmann::json::array();
    for (const Load& l : m_loads)
        loads.push_back({{"scene", l.scene},
                         {"frames", l.frames},
                         {"total_ms", l.totalSec * 1000.0},
                         {"longest_frame_ms", l.longestSec * 1000.0},
                         {"longest_picture_frame_ms", l.longestPictureSec * 1000.0},
                         {"longest_texture_create_frame_ms", l.longestCreateSec * 1000.0},
                         {"frames_ms", l.frameMs},
                         {"load_total_ms", l.loadTotalSec * 1000.0},
                         {"load_longest_frame_ms", l.loadLongestSec * 1000.0},
                         {"load_frames_ms", l.loadMs}});
    j["loads"] = loads;
    // Steady frames by the scene they ended in, and the frames that made renderer textures.
    nlohmann::json scenes = nlohmann::json::object();
    // Scenes without a steady frame are left out.
    for (size_t i = 0; i < byScene.size(); ++i)
        if (!byScene[i].empty()) scenes[m_sceneNames[i].empty() ? "(none)" : m_sceneNames[i]] = Spread(byScene[i]);
    j["work_ms_by_scene"] = scenes;
    j["texture_create_ms"] = Spread(creates);
    j["peak_rss_mb"] = PeakResidentMb();
    j["screen_pixels"] = Engine::Get().ScreenWidth() * Engine::Get().ScreenHeight();
    // With vsync on, a frame's work includes the wait for the display's next refresh (a window only).
    SDL_RendererInfo info{};
    SDL_Renderer* r = Engine::Get().Renderer();
    j["vsync"] =
        Engine::Get().Window() && r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    j["draw_calls_per_frame"] = Percentile(draws, 0.5);
    j["pixels_per_frame"] = Percentile(pixels, 0.5);
    // Without counting the keys are absent, so a reader cannot take a missing measurement for zero
    // allocations.
    if (alloc::Counting()) {
        auto figures = [](const std::vector<int>& v) {
            double sum = 0;
            int most = 0;
            for (int a : v) {
                sum += a;
                most = std::max(most, a);
            }
            return nlohmann::json{
                {"mean", v.empty() ? 0.0 : sum / static_cast<double>(v.size())}, {"max", most}, {"frames", v.size()}};
        };
        j["allocations_per_frame"] = figures(allocs);
        j["allocations_per_frame_requesting"] = figures(requestAllocs);
    }
    std::ofstream out(path);
    out << j.dump(2) << "\n";
    // A stream that could not be opened ignores the write and still reads as failed here.
    if (!out) {
        Log::Error("cannot write the statistics to {}", path);
        return false;
    }
    return true;
}

}  // namespace wr
