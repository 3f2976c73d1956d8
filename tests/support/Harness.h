#pragma once
// The harness every test uses: a headless engine on a fresh data folder, with the built
// resources, a seeded random generator, a captured log, and time stepped by hand.

#include "engine/app/Engine.h"
#include "engine/core/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace wr::test {

struct HarnessConfig {
    int width = 1024;
    int height = 768;
    uint32_t seed = 12345;
    std::string systemLanguage = "en_US";
    std::string platform;                                   ///< "Android", "IPhonePlayer"; empty: the desktop
    std::vector<std::pair<std::string, std::string>> sets;  ///< --set overrides of the App asset
    std::string dataDir;                                    ///< empty: a fresh temporary folder, removed afterwards
    /// The device reads as having no network unless a test asks for one, so the game's promotion
    /// syncs and screens never reach for the real promotion servers.
    bool online = false;
    std::string resourcesDir = WR_RESOURCES_DIR;
    std::string streamingDir = WR_STREAMING_DIR;
    GameIdentity identity;  ///< empty: the engine's neutral defaults
};

class Harness {
public:
    explicit Harness(HarnessConfig cfg = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    /// Shuts the engine down and starts it again on the same data folder (a relaunch).
    void Restart();

    void RunFrames(int n);
    void RunFor(double seconds);
    /// Runs frames until pred holds or limitSec of frame time passed; returns whether it held.
    bool RunUntil(const std::function<bool()>& pred, double limitSec);

    void SetSystemLanguage(const std::string& code);
    void SetPlatform(const std::string& name);
    void SetScreenSize(int w, int h);
    void SetSeed(uint32_t seed);

    const std::string& DataDir() const { return m_cfg.dataDir; }
    const HarnessConfig& Config() const { return m_cfg; }

    std::vector<LogEntry> Logs() const { return Log::Captured(); }
    std::vector<std::string> LogTexts() const;
    /// How many captured lines contain the text.
    int CountLog(const std::string& text) const;
    bool LogContains(const std::string& text) const { return CountLog(text) > 0; }
    void ClearLog() { Log::ClearCaptured(); }

private:
    void Start();
    HarnessConfig m_cfg;
    bool m_ownsDataDir = false;
};

/// A fresh empty folder under the system's temporary directory.
std::string MakeTempDir(const std::string& prefix);

}  // namespace wr::test
