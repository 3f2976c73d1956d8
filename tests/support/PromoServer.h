#pragma once
// Runs tools/promo-server on 127.0.0.1 with a free port for one test (or benchmark) and stops it
// afterwards.
// The server's first line (the game's --set arguments) becomes overrides for the harness.
//
//   test::PromoServer server({.root = dir, .faults = {"ad2/AdConfig.json=500"}});
//   HarnessConfig cfg;
//   server.AddSets(cfg.sets);

#include <string>
#include <utility>
#include <vector>

namespace wr::test {

struct PromoServerOptions {
    std::string script = WR_SOURCE_DIR "/tools/promo-server";
    std::string root = WR_PROMO_SAMPLE_DIR;  ///< the folder served
    std::vector<std::string> faults;         ///< "PATTERN=KIND", as --fault takes them
    bool random = false;                     ///< serve the random-mode catalogues
    bool silent = false;                     ///< accept connections and never answer
};

class PromoServer {
public:
    explicit PromoServer(PromoServerOptions options = {});
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    bool running() const { return m_pid > 0 && m_port > 0; }
    /// Why it is not running; empty while it is.
    const std::string& error() const { return m_error; }
    int GetPort() const { return m_port; }
    /// "127.0.0.1:<port>", what the host settings hold.
    std::string Host() const;
    const std::string& CAFile() const { return m_ca; }
    /// The server's own arguments line, split into --set pairs.
    const std::vector<std::pair<std::string, std::string>>& Sets() const { return m_sets; }
    /// Appends the sets; without the CA file when `trustCA` is false (an unknown authority).
    void AddSets(std::vector<std::pair<std::string, std::string>>& out, bool trustCA = true) const;

    /// Paths of the requests received so far (with their query), oldest first.
    std::vector<std::string> RequestedPaths() const;
    int CountRequests(const std::string& pathPart) const;

    void Stop();

private:
    int m_pid = -1;
    int m_port = 0;
    std::string m_ca;
    std::string m_log;
    std::string m_dir;
    std::string m_error;
    std::vector<std::pair<std::string, std::string>> m_sets;
};

/// A port on 127.0.0.1 where nothing listens (bound once, then closed).
int UnusedPort();

}  // namespace wr::test
