/*
 * Drives the one global engine for a test: starts it headless, steps it frame by frame and shuts
 * it down with the harness. Construction and Restart both go through Start, which reads the stored
 * configuration, so a relaunch finds the same data folder. Waiting is counted in frames at 60 a
 * second, not in real time.
 */
#include "tests/support/Harness.h"

#include "engine/platform/Platform.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace wr::test {

std::string MakeTempDir(const std::string& prefix) {
    // mkdtemp replaces the six X in place, so the string returned holds the real folder name.
    std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "mkdtemp failed";
    return tmpl;
}

Harness::Harness(HarnessConfig cfg) : m_cfg(std::move(cfg)) {
    if (m_cfg.dataDir.empty()) {
        m_cfg.dataDir = MakeTempDir("wr-test");
        m_ownsDataDir = true;
    }
    Start();
}

Harness::~Harness() {
    Engine::Get().Shutdown();
    Log::SetEnabled(true);
    Log::StopCapture();
    Log::ClearCaptured();
    // Only a folder made by this harness is deleted, after the engine has shut down; one passed in
    // by the test stays.
    if (m_ownsDataDir) {
        std::error_code ec;
        fs::remove_all(m_cfg.dataDir, ec);
    }
}

void Harness::Start() {
    Log::SetEnabled(true);
    Log::SetStderr(std::getenv("WR_TEST_VERBOSE") != nullptr);
    // Emptied before Init, so start-up lines are captured, while a Restart drops the earlier ones.
    Log::ClearCaptured();
    Log::StartCapture();
    EngineOptions o;
    o.headless = true;
    o.width = m_cfg.width;
    o.height = m_cfg.height;
    o.seed = m_cfg.seed;
    o.dataDir = m_cfg.dataDir;
    o.identity = m_cfg.identity;
    o.resourcesDir = m_cfg.resourcesDir;
    o.streamingDir = m_cfg.streamingDir;
    o.systemLanguage = m_cfg.systemLanguage;
    o.platform = m_cfg.platform;
    o.sets = m_cfg.sets;
    ASSERT_TRUE(Engine::Get().Init(o)) << "the engine did not start headless";
    if (!m_cfg.online) Platform::SetInternetReachability(NetworkReachability::NotReachable);
}

void Harness::Restart() {
    Engine::Get().Shutdown();
    Log::SetEnabled(true);
    Start();
}

void Harness::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame();
}

void Harness::RunFor(double seconds) { RunFrames(static_cast<int>(std::llround(seconds * 60.0))); }

// Asks before each frame, so a condition that already holds costs none, and once more after the
// last. A limit of 5 s is 300 frames.
bool Harness::RunUntil(const std::function<bool()>& pred, double limitSec) {
    const int limit = static_cast<int>(std::llround(limitSec * 60.0));
    for (int i = 0; i < limit; ++i) {
        if (pred()) return true;
        Engine::Get().Frame();
    }
    return pred();
}

void Harness::SetSystemLanguage(const std::string& code) { Platform::SetSystemLanguage(Platform::LanguageFromLocale(code)); }

void Harness::SetPlatform(const std::string& name) {
    if (auto p = EnumFromName<RuntimePlatform>(name))
        Platform::SetPlatform(*p);
    else
        ADD_FAILURE() << "unknown platform " << name;
}

void Harness::SetScreenSize(int w, int h) { Engine::Get().SetScreenSize(w, h); }
void Harness::SetSeed(uint32_t seed) { Engine::Get().SetSeed(seed); }

std::vector<std::string> Harness::LogTexts() const {
    std::vector<std::string> v;
    for (auto& e : Log::Captured()) v.push_back(e.text);
    return v;
}

// Counts lines, not occurrences: a line holding the text twice counts once.
int Harness::CountLog(const std::string& text) const {
    int n = 0;
    for (auto& e : Log::Captured())
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace wr::test
