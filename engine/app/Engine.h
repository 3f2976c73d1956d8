#pragma once
// The engine: options from the command line, the two drivers (window and headless) and the one
// frame loop they share.

#include "engine/core/EngineSystem.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wr {

/// Who the game is; the game fills it in, the engine writes no name of its own.
struct GameIdentity {
    std::string windowTitle;   ///< the window's title
    std::string organisation;  ///< with application: the per-user data folder <user data>/<organisation>/<application>/
    std::string application;
    std::string userAgent;  ///< User-Agent of web requests; empty: none
    /// Where an installed copy keeps Resources/ and StreamingAssets/, relative to the executable's
    /// folder ("../share/<game>"); looked at when the executable has no Resources/ beside it.
    std::string installedDataDir;
};

struct EngineOptions {
    GameIdentity identity;
    bool headless = false;
    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    std::optional<int64_t> frames;  ///< end after this many frames
    std::optional<double> seconds;  ///< end after this many seconds (of the frame clock)
    std::string dataDir;            ///< persistent data; empty: SDL's per-user folder
    std::string resourcesDir;       ///< empty: Resources/ of the game's data folder (DataRoot)
    std::string streamingDir;       ///< empty: StreamingAssets/ of the game's data folder
    std::string systemLanguage;     ///< locale code such as "zh_CN"; empty: the device's
    std::string platform;           ///< pretend platform ("Android", "IPhonePlayer")
    std::string scene;              ///< first scene; empty: the game's own
    std::string screenshot;         ///< write the last frame here as PNG
    std::string stats;              ///< write the frame statistics here as JSON at exit
    bool render = false;            ///< headless: draw every frame
    bool trace = false;
    bool autoplay = false;
    int autoplayCar = -1;    ///< the vehicle autoplay picks; -1: one at random each round
    int autoplayRounds = 0;  ///< autoplay ends the run on the row after this many rounds; 0: never
    std::string input;       ///< a file of timed input to play (InputScript.h)
    bool offline = false;    ///< the network reads as not reachable
    bool realtime = false;   ///< headless: frames keep pace with the wall clock (runs that wait on the network)
    bool verbose = false;    ///< keep the log on whatever the build model says
    uint32_t seed = 12345;
    int stripLimit = 0;  ///< pictures of more texels are held in strips; 0: the renderer's default
    std::vector<std::pair<std::string, std::string>> sets;  ///< --set Field=Value
};

/// The folder that holds the game's Resources/ and StreamingAssets/: exeDir itself when it has a
/// Resources/ folder (a build tree), else exeDir/installedDataDir when that has one (an install,
/// wherever it was moved), else exeDir. Returned without a trailing slash.
std::string DataRoot(const std::string& exeDir, const std::string& installedDataDir);

/// Why a screenshot cannot be written to path (a folder, a missing folder ...); empty when it can.
std::string ScreenshotPathProblem(const std::string& path);

/// Parses argv; on a bad argument returns false with a message in error.
bool ParseOptions(int argc, char** argv, EngineOptions& out, std::string& error);
const char* OptionsHelp();

class Engine {
public:
    static Engine& Get();

    /// Brings up SDL (or the dummy drivers when headless), the data folder, the store, the systems.
    bool Init(const EngineOptions& opts);
    void Shutdown();
    bool IsRunning() const { return m_initialised; }

    /// Runs frames until quit or the frame/second limit of the options.
    int Run();
    /// One frame of the loop; realDeltaSec is ignored when headless (the virtual clock runs 1/60 s).
    void Frame(double realDeltaSec = 1.0 / 60.0);

    const EngineOptions& Options() const { return m_opts; }
    bool Headless() const { return m_opts.headless; }
    SDL_Window* Window() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }
    /// Size of the drawing surface in pixels.
    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }
    void SetScreenSize(int w, int h);

    /// Draw this frame even when headless (screenshots).
    void RequestDraw() { m_drawRequested = true; }
    bool DrawsThisFrame() const { return m_drawing; }
    /// Writes the last drawn frame as PNG into an existing folder; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& path);
    /// Draws the current state now and writes it (headless tests).
    bool CaptureScreenshot(const std::string& path);

    /// The immediate-mode pass that is running: 0 layout, 1 repaint.
    int GuiPass() const { return m_guiPass; }

    const std::vector<EngineSystem*>& Systems() const;

    /// Reads and parses a timed input file and plays it from now; false (printed) on a bad line.
    bool LoadInputScript(const std::string& file);

    /// Seeds the engine's random generator.
    void SetSeed(uint32_t seed);

    /// Frame hook for the game (called after systems' EndFrame); used by autoplay bots.
    std::function<void()> onEndFrame;

private:
    void DrawFrame();
    void SyncDisplay();
    EngineOptions m_opts;
    bool m_initialised = false;
    bool m_sdlVideo = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;  // headless target
    int m_width = 1024, m_height = 768;
    bool m_drawRequested = false;
    bool m_drawing = false;
    bool m_drewOnce = false;
    bool m_startsOfLoad = false;  // a scene went live last frame: this frame's Start hooks are its load's
    std::string m_screenshotError;
    int m_guiPass = 0;
};

}  // namespace wr
