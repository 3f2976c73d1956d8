/*
 * Sets up SDL, the folders and the engine systems, runs the frames and takes everything down
 * again. Init opens either a window or, when headless, a memory surface with a software renderer,
 * and Frame does nothing until Init has succeeded. Each frame handles input, then starts, fixed
 * steps, updates and routines, late updates, drawing, destroys and scene switches, with the
 * registered systems called between these stages. Run repeats that until a quit request or a frame
 * or time limit, then writes the statistics and the screenshot and returns the exit code.
 */
#include "engine/app/Engine.h"

#include "engine/app/FrameStats.h"
#include "engine/app/InputScript.h"
#include "engine/assets/Resources.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Display.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

namespace wr {
namespace {

// ticks is an earlier reading of the performance counter, not a time in milliseconds.
double SecondsSince(uint64_t ticks) {
    return static_cast<double>(SDL_GetPerformanceCounter() - ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string ExeDir() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    // The trailing slash is gone because callers append "/Resources" and the like. When SDL cannot
    // tell the folder, the current one is used.
    return dir.empty() ? "." : dir;
}

// A relative folder would turn into a relative file:// address, which no request can open.
std::string Absolute(const std::string& dir) {
    std::error_code ec;
    const fs::path abs = fs::absolute(dir, ec);
    return ec ? dir : abs.lexically_normal().string();
}

template <class Fn>
void ForSystems(Fn fn) {
    // Systems are visited in list order at every stage, shutting down included.
    for (EngineSystem* s : EngineSystems()) fn(*s);
}

}  // namespace

// A Resources folder beside the executable wins. Otherwise the installed folder is taken relative
// to it: "/usr/bin" with "../share/game" gives "/usr/share/game", used only if that holds a
// Resources folder. When neither does, the executable's folder is returned.
std::string DataRoot(const std::string& exeDir, const std::string& installedDataDir) {
    std::error_code ec;
    if (fs::is_directory(exeDir + "/Resources", ec) || installedDataDir.empty()) return exeDir;
    std::string installed = (fs::path(exeDir) / installedDataDir).lexically_normal().string();
    while (installed.size() > 1 && installed.back() == '/') installed.pop_back();
    return fs::is_directory(installed + "/Resources", ec) ? installed : exeDir;
}

Engine& Engine::Get() {
    static Engine e;
    return e;
}

const std::vector<EngineSystem*>& Engine::Systems() const { return EngineSystems(); }

void Engine::SetSeed(uint32_t seed) {
    // Both generators are seeded, so code drawing from either repeats its numbers for the same
    // seed.
    Random::Seed(seed);
    std::srand(seed);
}

bool Engine::Init(const EngineOptions& opts) {
    // A second Init starts from nothing: the running engine is shut down first.
    if (m_initialised) Shutdown();
    // Known before the run rather than after it.
    if (!opts.screenshot.empty()) {
        const std::string why = ScreenshotPathProblem(opts.screenshot);
        WR_ERROR_IF_V(!why.empty(), false, "cannot write the screenshot {}: {}", opts.screenshot, why);
    }
    m_opts = opts;
    SceneManager::wallClockSlices = !opts.headless || opts.realtime;
    Texture::SetStripLimit(opts.stripLimit);
    m_width = opts.width;
    m_height = opts.height;
    SetTraceEnabled(opts.trace);
    SetTraceClock([] { return static_cast<double>(Time::GetUnscaledTime()); });
    WebRequest::SetUserAgent(opts.identity.userAgent);
    Time::Reset();
    Platform::Reset();
    SetSeed(opts.seed);

    if (opts.headless) {
        // SDL picks its drivers when a subsystem starts, so the hints have to come before
        // SDL_InitSubSystem. The dummy drivers need no display and no sound device.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        Platform::SetOpenUrlEnabled(false);
    } else {
        Platform::SetOpenUrlEnabled(true);
    }
    WR_ERROR_IF_V(SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0, false,
                  "SDL video: {}", SDL_GetError());
    m_sdlVideo = true;

    if (opts.headless) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ARGB8888);
        // The renderer draws straight into m_surface, which must outlive it. A failed surface
        // gives a null renderer, so the one check below covers both.
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        WR_ERROR_IF_V(!m_renderer, false, "software renderer: {}", SDL_GetError());
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m_window = SDL_CreateWindow(opts.identity.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_width,
                                    m_height, flags);
        WR_ERROR_IF_V(!m_window, false, "cannot open a window: {}", SDL_GetError());
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without an accelerated renderer the software one is used. It is created without vsync,
        // so the limiter in Run does the pacing.
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        WR_ERROR_IF_V(!m_renderer, false, "cannot create a renderer: {}", SDL_GetError());
        // The window was asked for in screen units, but the engine works in pixels: a window of
        // 800 by 600 on a display with a scale of 2 makes these 1600 by 1200.
        SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height);
    }
    // Display has the size and the renderer before the systems' Init further down.
    SyncDisplay();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);

    // Folders: resources and bundles beside the executable or in its install's data folder, saved
    // data per user.
    const std::string exe = ExeDir();
    const std::string root = DataRoot(exe, opts.identity.installedDataDir);
    Resources::SetRoot(opts.resourcesDir.empty() ? root + "/Resources" : Absolute(opts.resourcesDir));
    Platform::SetStreamingAssetsPath(opts.streamingDir.empty() ? root + "/StreamingAssets" : Absolute(opts.streamingDir));
    std::string data = opts.dataDir;
    if (data.empty()) {
        // SDL makes the per-user folder and returns a string that must go back through SDL_free.
        // Without an application name, or when SDL fails, saves go beside the executable.
        char* pref = opts.identity.application.empty()
                         ? nullptr
                         : SDL_GetPrefPath(opts.identity.organisation.c_str(), opts.identity.application.c_str());
        if (pref) {
            data = pref;
            SDL_free(pref);
        } else {
            data = exe + "/SaveData";
        }
    }
    std::error_code ec;
    fs::create_directories(data, ec);
    Platform::SetPersistentDataPath(data);
    // Opened after the data path is set, since the file lives there, and before the systems start.
    PrefStore::Open(Platform::GetPersistentDataPath() + "/prefs.sqlite");

    // A desktop has no reachability answer of its own: it is reachable unless told otherwise.
    if (opts.offline) Platform::SetInternetReachability(NetworkReachability::NotReachable);
    if (!opts.systemLanguage.empty()) {
        const SystemLanguage language = Platform::LanguageFromLocale(opts.systemLanguage);
        if (language == SystemLanguage::Unknown)
            Log::Warning("unknown system language \"{}\" (the game sees Unknown); known codes: {}", opts.systemLanguage,
                         Platform::LanguageCodes());
        Platform::SetSystemLanguage(language);
    }
    if (!opts.platform.empty()) {
        // The enum's own names are tried first; "iOS" is accepted as a second name for
        // IPhonePlayer.
        if (auto p = EnumFromName<RuntimePlatform>(opts.platform))
            Platform::SetPlatform(*p);
        else if (opts.platform == "iOS")
            Platform::SetPlatform(RuntimePlatform::IPhonePlayer);
        else
            Log::Warning("unknown platform \"{}\"", opts.platform);
    }

    // Set before the input script is loaded: Shutdown returns at once while this is false, and a
    // bad script relies on it to undo everything above.
    m_initialised = true;
    ForSystems([](EngineSystem& s) { s.Init(); });
    if (!opts.input.empty() && !LoadInputScript(opts.input)) {
        Shutdown();
        return false;
    }
    return true;
}

bool Engine::LoadInputScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<InputEvent> events;
    std::string error;
    // A file that did not open leaves the stream failed. An empty file does not: it sets the fail
    // bit of text only, so it goes on to the parser as an empty script.
    if (!in)
        error = "cannot be read";
    else
        ParseInputScript(text.str(), events, error);
    if (!error.empty()) {
        // Printed whether or not the log is on: the run stops here.
        std::fprintf(stderr, "wrenchroll: input %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    InputScriptPlayer::Instance().Load(std::move(events), file);
    return true;
}

void Engine::Shutdown() {
    if (!m_initialised) return;
    // Routines and scene objects go first, while the systems they may use are still up.
    RoutineScheduler::Instance().StopAll();
    World::Get().Reset();
    SceneManager::Reset();
    // Two passes, so that no system is reset after another has already shut down.
    ForSystems([](EngineSystem& s) { s.Reset(); });
    ForSystems([](EngineSystem& s) { s.Shutdown(); });
    Resources::ClearCache();
    PrefStore::Close();
    // The systems have let go of their textures by now. The renderer goes before the surface or
    // window it draws to.
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
    m_renderer = nullptr;
    m_surface = nullptr;
    m_window = nullptr;
    // Run with the pointers cleared, so Display does not keep a destroyed window or renderer.
    SyncDisplay();
    if (m_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_sdlVideo = false;
    m_initialised = false;
    m_drewOnce = false;
    Time::Reset();
}

void Engine::SyncDisplay() {
    // The size handed on is at least 1 by 1, so dividing by it, as for an aspect ratio, never
    // divides by zero.
    Display::Set(std::max(1, m_width), std::max(1, m_height), m_window, m_opts.headless);
    Display::SetRenderer(m_renderer);
}

void Engine::SetScreenSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (m_window) {
        SDL_SetWindowSize(m_window, w, h);
        // The size is read back because the output in pixels can differ from the size asked for.
        SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height);
        SyncDisplay();
        return;
    }
    // The old renderer stays alive until the systems have dropped their textures. SDL destroys a
    // renderer's textures along with it, so destroying it first would leave the systems freeing
    // textures that are already gone.
    SDL_Renderer* old = m_renderer;
    SDL_Surface* oldSurface = m_surface;
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    m_width = w;
    m_height = h;
    SyncDisplay();
    // Textures belong to a renderer: systems drop theirs and make them again on demand.
    ForSystems([](EngineSystem& s) { s.Shutdown(); });
    ForSystems([](EngineSystem& s) { s.Init(); });
    if (old) SDL_DestroyRenderer(old);
    if (oldSurface) SDL_FreeSurface(oldSurface);
}

void Engine::Frame(double realDeltaSec) {
    if (!m_initialised) return;
    // A headless frame is 1/60 s whatever the real time: 60 frames make one second of game time on
    // a fast or a slow machine.
    Time::BeginFrame(m_opts.headless ? 1.0 / 60.0 : realDeltaSec);

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) Platform::Quit();
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_renderer) {
            SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height);
            SyncDisplay();
        }
        // Key repeats are skipped, so holding the key takes one picture. The systems still get the
        // event below.
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F12 && !ev.key.repeat) {
            const std::string path =
                Platform::GetPersistentDataPath() + "/screenshot-" + std::to_string(Time::GetFrameCount()) + ".png";
            if (SaveScreenshot(path)) Log::Info("screenshot written to {}", path);
        }
        ForSystems([&](EngineSystem& s) { s.OnEvent(ev); });
    }
    ForSystems([](EngineSystem& s) { s.BeginFrame(); });
    FrameStats& stats = FrameStats::Get();
    // True while a load is under way, and for the one frame after a load has finished.
    const bool loading = SceneManager::LoadsInFlight() > 0 || m_startsOfLoad;
    uint64_t t0 = SDL_GetPerformanceCounter();
    SceneManager::ProcessBackground();

    World& world = World::Get();
    // Components are started before their first update of either kind.
    world.RunStarts();
    // A new scene's Start hooks run the frame after the switch: they are part of its load.
    if (loading) stats.AddLoadWork(SecondsSince(t0));
    m_startsOfLoad = false;
    // Fixed steps of game time; a slow frame runs several, at most eight.
    int steps = 0;
    // A reference, so the subtraction below is kept between frames. With a step of 0.02 s and 0.05
    // s saved up, two steps run and 0.01 s waits for the next frame. The 1e-9 lets a sum that
    // rounding left just short of a step still count as one.
    double& acc = Time::FixedAccumulator();
    while (acc >= Time::fixedDeltaTime - 1e-9) {
        // What is left is dropped, not carried over: 0.3 s at 0.02 s a step runs eight steps and
        // throws 0.14 s away. The game slows down instead of owing more steps every frame.
        if (steps == 8) {
            acc = 0;
            break;
        }
        Time::BeginFixedStep();
        world.RunFixedUpdate();
        ForSystems([](EngineSystem& s) { s.FixedStep(); });
        RoutineScheduler::Instance().TickFixedStep();
        Time::EndFixedStep();
        acc -= Time::fixedDeltaTime;
        ++steps;
        // Objects made during the step are started before the next step or update reaches them.
        world.RunStarts();
    }
    world.RunUpdate();
    RoutineScheduler::Instance().TickFrame();
    ForSystems([](EngineSystem& s) { s.AfterRoutines(); });
    // Late hooks come after both the updates and the routines, so they see what each has moved
    // this frame.
    world.RunLateUpdate();
    ForSystems([](EngineSystem& s) { s.LateFrame(); });

    const bool lastFrame = m_opts.frames && Time::GetFrameCount() >= *m_opts.frames;
    // A headless run draws only with the render option, on request, or on its last frame when a
    // screenshot is wanted: with a limit of 600 frames and a screenshot, just the frame that
    // reaches 600. A request counts for one frame.
    m_drawing = !m_opts.headless || m_opts.render || m_drawRequested || (lastFrame && !m_opts.screenshot.empty());
    m_drawRequested = false;
    DrawFrame();

    RoutineScheduler::Instance().TickEndOfFrame();
    world.FlushDestroys();
    stats.NoteLoads();
    // Counted before the scene switch so that a load finishing in it can be noticed below.
    const int inFlight = SceneManager::LoadsInFlight();
    t0 = SDL_GetPerformanceCounter();
    SceneManager::ProcessEndOfFrame();
    // Switching scenes can queue destroys of its own, after the flush above, and these should not
    // wait a frame.
    world.FlushDestroys();
    if (inFlight > 0) {
        stats.AddLoadWork(SecondsSince(t0));
        // A lower count means that a load has just finished: going from 1 to 0 makes the next
        // frame's starts part of that load's time.
        m_startsOfLoad = SceneManager::LoadsInFlight() < inFlight;
    }
    ForSystems([](EngineSystem& s) { s.EndFrame(); });
    if (onEndFrame) onEndFrame();
}

void Engine::DrawFrame() {
    if (m_drawing && m_renderer) {
        // The render system clears the screen once, or not at all when pictures cover it.
        ForSystems([this](EngineSystem& s) { s.Render(m_renderer); });
    }
    // The immediate-mode pass runs every frame (its state may advance), drawn or not.
    for (m_guiPass = 0; m_guiPass < 2; ++m_guiPass) World::Get().RunGUI();
    // The loop leaves this at 2, which is not a pass.
    m_guiPass = 0;
    if (m_drawing && m_renderer) {
        // Without a window there is nothing to present: the picture is already in m_surface.
        if (m_window) SDL_RenderPresent(m_renderer);
        m_drewOnce = true;
    }
}

// Returns an empty string when the path can be used. The file itself need not exist, only its
// folder: for "shot.png", which names none, the current folder is checked.
std::string ScreenshotPathProblem(const std::string& path) {
    std::error_code ec;
    const fs::path p(path);
    if (path.empty()) return "no file named";
    if (fs::is_directory(p, ec)) return "it is a folder";
    const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    if (access(folder.c_str(), W_OK) != 0) return "the folder " + folder.string() + " cannot be written";
    return {};
}

bool Engine::SaveScreenshot(const std::string& path) {
    // The error text also steers the function: each later step runs only while it is still empty.
    m_screenshotError.clear();
    if (!m_renderer || !m_drewOnce) m_screenshotError = "no frame drawn yet";
    // The folder must exist: a screenshot never makes folders the user did not make.
    if (m_screenshotError.empty()) m_screenshotError = ScreenshotPathProblem(path);
    SDL_Surface* shot =
        m_screenshotError.empty() ? SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (m_screenshotError.empty()) {
        std::error_code ec;
        // Noted before writing, so a failed save removes only a file that it made itself, not a
        // picture that was there before.
        const bool existed = fs::exists(path, ec);
        if (!shot || SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0 ||
            IMG_SavePNG(shot, path.c_str()) != 0) {
            m_screenshotError = SDL_GetError();
            if (!existed) fs::remove(path, ec);  // no half-written picture left behind
        }
    }
    if (shot) SDL_FreeSurface(shot);
    if (!m_screenshotError.empty()) m_screenshotError = "cannot write the screenshot " + path + ": " + m_screenshotError;
    WR_ERROR_IF_V(!m_screenshotError.empty(), false, "{}", m_screenshotError);
    return true;
}

// Draws the world as the last frame left it, with no update in between. The GUI hooks do run
// again, as in any DrawFrame.
bool Engine::CaptureScreenshot(const std::string& path) {
    m_drawing = true;
    DrawFrame();
    m_drawing = false;
    return SaveScreenshot(path);
}

int Engine::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const double endSec = m_opts.seconds.value_or(-1);
    // Headless time moves 1/60 s a frame, so a limit in seconds becomes a number of frames: 2.5 s
    // gives 150. A frame limit given as well takes its place.
    if (m_opts.seconds && !m_opts.frames && m_opts.headless)
        m_opts.frames = static_cast<int64_t>(std::llround(*m_opts.seconds * 60.0));
    FrameStats& stats = FrameStats::Get();
    if (!m_opts.stats.empty()) stats.Enable();
    while (!Platform::QuitRequested()) {
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        Frame(dt);
        // The work of the frame, without the limiter's sleep below.
        stats.EndFrame(std::chrono::duration<double>(Clock::now() - now).count());
        if (m_opts.frames && Time::GetFrameCount() >= *m_opts.frames) break;
        // Unscaled time is used, so slowing or pausing the game does not make the run longer.
        if (!m_opts.headless && endSec >= 0 && Time::GetUnscaledTime() >= endSec) break;
        if (!m_opts.headless || m_opts.realtime) {
            // Vsync paces most displays; this keeps the target on those that do not.
            const int fps = Platform::GetTargetFrameRate() > 0 ? Platform::GetTargetFrameRate() : 60;
            const double budget = 1.0 / fps;
            const double spent = stats.LastWorkSec();
            // At 60 frames a second the budget is 16.7 ms, so 5 ms of work leads to a sleep of
            // about 10.7 ms. One millisecond is held back because a sleep can run over, and with
            // less than 2 ms left there is no sleep. A wait for vsync happens inside Frame and
            // counts as time spent.
            if (spent < budget - 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent - 0.001));
        }
    }
    // Written before the screenshot, so a failure there still leaves the statistics.
    if (!m_opts.stats.empty()) stats.Write(m_opts.stats);
    if (!m_opts.screenshot.empty()) {
        // A headless run may end without having drawn anything, so a frame is drawn now for the
        // picture.
        const bool ok =
            (m_opts.headless && !m_drewOnce) ? CaptureScreenshot(m_opts.screenshot) : SaveScreenshot(m_opts.screenshot);
        if (!ok) {
            // Said whatever the log switch says: the run failed at what it was asked to do.
            std::fprintf(stderr, "error: %s\n", m_screenshotError.c_str());
            return 1;
        }
    }
    // A failure recorded by the input script also makes the exit code 1, even when everything else
    // went well.
    return InputScriptPlayer::Instance().Failure().empty() ? 0 : 1;
}

}  // namespace wr
