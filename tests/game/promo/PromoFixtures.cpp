/*
 * Starts a promotion server, then a game configured from it, and steps that game's frames until a
 * routine ends or a condition holds, within a real-time limit. Results are read back from the data
 * folder and the preference store, not from the game's objects. The folder stays in place over a
 * relaunch, so cached state carries over. The free functions at the end prepare an editable copy
 * of the served files.
 */
#include "tests/game/promo/PromoFixtures.h"

#include "engine/prefs/PrefStore.h"
#include "engine/routine/Routine.h"
#include "game/app/App.h"
#include "game/app/MgrLanguage.h"
#include "game/data/MgrData.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace wr::test {

PromoRun::PromoRun(PromoRunConfig cfg) : m_cfg(std::move(cfg)) {
    server = std::make_unique<PromoServer>(m_cfg.server);
    EXPECT_TRUE(server->running()) << server->error();
    m_dataDir = m_cfg.dataDir.empty() ? MakeTempDir("wr-promo-data") : m_cfg.dataDir;
    // HarnessFor() reads both the data folder and the server's settings, so this has to come after
    // them.
    h = std::make_unique<Harness>(HarnessFor());
    FollowSystemLanguage();
}

// The choice is set on the running app's language object, so it is made again after every restart.
void PromoRun::FollowSystemLanguage() {
    // The Debug build model (kept for its log) would take the player's language; these runs
    // follow the device's, as a release build does.
    App::Instance();
    if (MgrLanguage* language = App::Language()) language->type = LanguageSource::System;
}

PromoRun::~PromoRun() {
    // The game goes first, while its server and data folder still exist. A folder named by the
    // caller is kept, so another run can continue on it.
    h.reset();
    server.reset();
    std::error_code ec;
    if (m_cfg.dataDir.empty()) fs::remove_all(m_dataDir, ec);
}

HarnessConfig PromoRun::HarnessFor() const {
    HarnessConfig c;
    c.dataDir = m_dataDir;
    c.online = true;
    c.resourcesDir = m_cfg.resourcesDir;
    c.width = m_cfg.width;
    c.height = m_cfg.height;
    c.systemLanguage = m_cfg.language;
    server->AddSets(c.sets, m_cfg.trustCA);
    c.sets.emplace_back("_ExportModel", "Debug");  // the log stays on
    // Without the debug console, whose panel would take the taps on the view's close button.
    c.sets.emplace_back("_DebugConsole", "");
    // Short limits, so the tests that wait for one wait a second, not a quarter of a minute.
    c.sets.emplace_back("MgrData.PromoConnectTimeoutSec", "2");
    c.sets.emplace_back("MgrData.PromoStallTimeoutSec", "1");
    c.sets.emplace_back("MgrData.PromoRequestTimeoutSec", "10");
    c.sets.emplace_back("MgrData.isCachaAD", m_cfg.autoSync ? "true" : "false");
    // Appended last, so that a test can override a value set above by naming the same key.
    c.sets.insert(c.sets.end(), m_cfg.sets.begin(), m_cfg.sets.end());
    return c;
}

void PromoRun::Relaunch() {
    h->Restart();
    FollowSystemLanguage();
}

// True means that the routine ended in time, not that the sync succeeded: one that gives up at
// once also counts as ended.
bool PromoRun::RunToEnd(Routine r, double realSec) {
    const RoutineHandle handle = App::Data()->StartRoutine(std::move(r));
    return RunFramesUntilReal(
        *h, [handle] { return !RoutineScheduler::Instance().IsRunning(handle); }, realSec);
}

bool PromoRun::RunAdSync(double realSec) { return RunToEnd(App::Data()->SyncAdCache(), realSec); }
bool PromoRun::RunAiAdSync(double realSec) { return RunToEnd(App::Data()->SyncAiAdCache(), realSec); }

bool PromoRun::RunUntil(const std::function<bool()>& pred, double realSec) { return RunFramesUntilReal(*h, pred, realSec); }

// A missing folder sets ec and yields an empty list. Names are not filtered, so a leftover
// temporary appears too.
std::vector<std::string> PromoRun::Cached(const std::string& folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(m_dataDir + "/" + folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string PromoRun::CachedFeed(const std::string& file) const {
    const std::string path = m_dataDir + "/" + file;
    return fs::exists(path) ? ReadFile(path) : std::string();
}

std::vector<std::string> PromoRun::Missing(const std::string& key) const {
    std::vector<std::string> out;
    const std::string v = PrefStore::GetString(key);
    size_t start = 0;
    // Splits at the bars and drops empty parts: "a||b|" gives "a" and "b". Without a final bar the
    // last part runs to the end of the string.
    while (start < v.size()) {
        size_t end = v.find('|', start);
        if (end == std::string::npos) end = v.size();
        if (end > start) out.push_back(v.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> PromoRun::StrayFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(m_dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), m_dataDir).string();
        if (it->is_directory() && (rel == "AD" || rel == "AIAD")) {
            // Keeps the walk out of the two cache folders while it goes on with their siblings.
            // Only top-level ones match, as rel is the path from the data folder.
            it.disable_recursion_pending();
            continue;
        }
        // A prefix test, so files that SQLite keeps beside the database, such as a journal, are
        // skipped as well.
        if (rel.rfind("prefs.sqlite", 0) == 0) continue;
        out.push_back(rel);
    }
    return out;
}

std::string CopySample() {
    const std::string dir = MakeTempDir("wr-promo-root");
    fs::copy(WR_PROMO_SAMPLE_DIR, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return dir;
}

void EditJson(const std::string& path, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::parse(ReadFile(path));
    edit(j);
    // The library's default object type sorts keys, so their order in the file may change; arrays
    // such as the ID lists keep theirs.
    WriteFile(path, j.dump(1));
}

}  // namespace wr::test
