#pragma once
// A headless game pointed at a promotion server of its own, for the promotion tests: the
// server (tools/promo-server on loopback), the harness with the server's settings, and readers
// for the device cache and the missing lists.

#include "engine/routine/Routine.h"
#include "tests/support/Harness.h"
#include "tests/support/PromoServer.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wr::test {

struct PromoRunConfig {
    PromoServerOptions server;
    /// Further --set overrides (after the server's own and the short time limits).
    std::vector<std::pair<std::string, std::string>> sets;
    bool trustCA = true;             ///< false: the game does not know the server's authority
    bool autoSync = false;           ///< let the root start both syncs itself, as a launch does
    std::string language = "en_US";  ///< the device's language, which the run follows
    std::string dataDir;             ///< empty: a fresh folder
    std::string resourcesDir = WR_RESOURCES_DIR;
    int width = 1024, height = 768;  ///< the screen
};

class PromoRun {
public:
    explicit PromoRun(PromoRunConfig cfg = {});
    ~PromoRun();

    /// Starts the routine on MgrData and runs frames until it ends (real time limit).
    bool RunToEnd(Routine r, double realSec = 30);
    bool RunAdSync(double realSec = 30);
    bool RunAiAdSync(double realSec = 30);
    /// Runs frames until the predicate holds (real time limit).
    bool RunUntil(const std::function<bool()>& pred, double realSec = 30);
    /// Shuts the game down and starts it again on the same data folder (and server).
    void Relaunch();

    /// File names in "AD/Texture" or "AIAD/Texture", sorted.
    std::vector<std::string> Cached(const std::string& folder) const;
    std::string CachedFeed(const std::string& file) const;  ///< "AD/AdConfig.json" ...
    std::vector<std::string> Missing(const std::string& key) const;
    /// Every file of the data folder outside AD/ and AIAD/ but the preference store's own.
    std::vector<std::string> StrayFiles() const;
    const std::string& DataDir() const { return m_dataDir; }

    std::unique_ptr<PromoServer> server;
    std::unique_ptr<Harness> h;

private:
    HarnessConfig HarnessFor() const;
    void FollowSystemLanguage();
    PromoRunConfig m_cfg;
    std::string m_dataDir;
};

/// A copy of the built sample promotion host in a fresh folder, to edit.
std::string CopySample();
/// Reads, edits and writes back a catalogue file.
void EditJson(const std::string& path, const std::function<void(nlohmann::json&)>& edit);

}  // namespace wr::test
