/*
 * Spawns the promo server script, reads the settings it prints on its first line and keeps them as
 * key and value pairs, from which the port and the CA file are taken. Requests are not seen
 * directly: the server writes them to a log that RequestedPaths reads afresh on each call. Stop
 * ends the child and reaps it.
 */
#include "tests/support/PromoServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace wr::test {

namespace {

/// Reads one line from the pipe within the time limit.
std::string ReadLine(int fd, double limitSec) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSec);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        // Waiting in short slices keeps the overall limit in force when the server prints nothing.
        if (poll(&p, 1, 50) <= 0) continue;
        char c = 0;
        // Read byte by byte so nothing after the newline is consumed. At the end of the pipe, or
        // when time runs out, the caller gets what has arrived so far.
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

}  // namespace

PromoServer::PromoServer(PromoServerOptions options) {
    std::string dir = (std::filesystem::temp_directory_path() / "wr-promo-server-XXXXXX").string();
    m_dir = mkdtemp(dir.data()) ? dir : "/tmp";
    m_log = m_dir + "/requests.log";
    std::vector<std::string> args = {
        "python3", std::string(WR_SOURCE_DIR) + "/tools/promo-server", "--port", "0", "--root", options.root, "--log", m_log};
    if (options.random) args.push_back("--random");
    if (options.silent) args.push_back("--silent");
    for (const auto& f : options.faults) {
        args.push_back("--fault");
        args.push_back(f);
    }
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a server that dies early ends the pipe, and ReadLine
    // returns without using up its 20 seconds.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        m_error = "cannot start tools/promo-server";
        return;
    }
    // Set before the output is read, so Stop can end the child even if its first line turns out to
    // be unusable.
    m_pid = pid;
    const std::string line = ReadLine(out[0], 20);
    close(out[0]);
    std::istringstream words(line);
    std::string w;
    while (words >> w) {
        if (w == "--set") continue;
        // Split at the first equals sign, so the value may contain more of them.
        const size_t eq = w.find('=');
        if (eq == std::string::npos) continue;
        m_sets.emplace_back(w.substr(0, eq), w.substr(eq + 1));
        if (m_sets.back().first == "MgrData.PromoCABundle") m_ca = m_sets.back().second;
        if (m_sets.back().first == "MgrData.PromoHostUS1") m_port = std::atoi(w.substr(w.rfind(':') + 1).c_str());
    }
    if (m_port <= 0) m_error = "tools/promo-server did not print its arguments: \"" + line + "\"";
}

PromoServer::~PromoServer() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void PromoServer::Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Up to 100 checks with 20 ms between them give the server about two seconds to end by itself
    // before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // Clearing the pid makes running() false and a second Stop do nothing; a reaped pid
            // must not be signalled again, as the system may reuse it.
            m_pid = -1;
            return;
        }
        usleep(20000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string PromoServer::Host() const { return "127.0.0.1:" + std::to_string(m_port); }

void PromoServer::AddSets(std::vector<std::pair<std::string, std::string>>& out, bool trustCA) const {
    for (const auto& s : m_sets)
        if (trustCA || s.first != "MgrData.PromoCABundle") out.push_back(s);
}

std::vector<std::string> PromoServer::RequestedPaths() const {
    std::vector<std::string> out;
    std::ifstream f(m_log);
    std::string line;
    while (std::getline(f, line)) {
        // "GET <path> <kind>"
        const size_t a = line.find(' '), b = line.rfind(' ');
        // The path lies between the first and the last blank: in "GET /a.json ok" these are at 3
        // and 11, giving the 7 characters of "/a.json". A line with fewer than two blanks is
        // skipped.
        if (a != std::string::npos && b > a) out.push_back(line.substr(a + 1, b - a - 1));
    }
    return out;
}

int PromoServer::CountRequests(const std::string& pathPart) const {
    int n = 0;
    // Matches any part of the path or query, and counts a path once per request.
    for (const auto& p : RequestedPaths()) n += p.find(pathPart) != std::string::npos;
    return n;
}

int UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // Stays 0 when no port could be bound or read back, so callers can tell failure from a real
    // port.
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

}  // namespace wr::test
