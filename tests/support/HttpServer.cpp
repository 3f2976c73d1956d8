/*
 * Answers HTTP requests from tests through one accept thread and one worker thread per connection.
 * AcceptLoop hands a new socket to Serve, which reads the header block, has Answer pick a route, a
 * directory file or a 404, and then writes the reply with its delay, cut or hang. Routes,
 * directories, recorded requests, workers and client sockets are shared under m_mutex, while
 * m_stopping and m_wake end the waits. Stop has to finish the accept thread before it collects the
 * workers, so that none is added behind its back.
 */
#include "tests/support/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wr::test {
namespace {

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, so the loop advances by what was taken.
        // MSG_NOSIGNAL turns a connection closed by the client into an error return instead of a
        // SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads up to the end of the header block; false on a silent or closed connection.
bool ReadHead(int fd, std::string& head, const std::atomic<bool>& stopping) {
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // The short poll below brings the loop back here about every 100 ms, so an idle client
        // cannot hold up Stop. The size limit ends a header block that never closes.
        if (head.size() > 64 * 1024 || stopping) return false;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 100);
        if (r < 0) return false;
        if (r == 0) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        head.append(buf, static_cast<size_t>(n));
    }
    return true;
}

std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both hex digits must exist within the string, so "%41" becomes "A" while a trailing "%4"
        // is kept as it stands. A plus sign is not turned into a space.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

HttpRequest Parse(const std::string& head) {
    HttpRequest req;
    std::istringstream in(head);
    std::string line;
    std::getline(in, line);
    std::istringstream first(line);
    std::string target;
    first >> req.method >> target;
    const size_t q = target.find('?');
    // The query is split off before decoding, so an encoded "%3F" stays part of the path.
    // "/a%20b?x=1" gives the path "/a b" and the query "x=1", which is left encoded.
    req.path = PercentDecode(target.substr(0, q));
    if (q != std::string::npos) req.query = target.substr(q + 1);
    while (std::getline(in, line) && line != "\r" && !line.empty()) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(value.begin());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        // A header that comes twice keeps its last value.
        req.headers[name] = value;
    }
    return req;
}

}  // namespace

HttpServer::HttpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0) throw std::runtime_error("HttpServer: no socket");
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // the system picks a free port
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0) {
        ::close(m_listen);
        throw std::runtime_error("HttpServer: cannot listen on 127.0.0.1");
    }
    // Port 0 was only a request for a free port; the number actually given has to be read back for
    // Url.
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, when the socket already listens and m_port is set.
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

HttpServer::~HttpServer() { Stop(); }

std::string HttpServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

void HttpServer::Route(const std::string& path, HttpResponse response) {
    // The fixed answer is wrapped in a handler that returns a fresh copy for each request, so
    // Answer has one kind of route to deal with.
    Route(path, Handler([response](const HttpRequest&) { return response; }));
}

void HttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    // A second route for the same path replaces the first.
    m_routes[path] = std::move(handler);
}

void HttpServer::ServeDirectory(const std::string& prefix, const std::string& dir) {
    std::lock_guard lock(m_mutex);
    m_directories.emplace_back(prefix, dir);
}

std::vector<HttpRequest> HttpServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int HttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::count_if(m_requests.begin(), m_requests.end(), [&](const HttpRequest& r) { return r.path == path; }));
}

void HttpServer::Stop() {
    // Only the first call does the work; the destructor's call after an explicit Stop returns
    // here.
    if (m_stopping.exchange(true)) return;
    m_wake.notify_all();
    if (m_acceptThread.joinable()) m_acceptThread.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        // Shutting the sockets down wakes workers blocked in poll, recv or send. The descriptors
        // stay open, since closing them is left to Serve.
        for (int fd : m_clients) ::shutdown(fd, SHUT_RDWR);
        workers.swap(m_workers);
    }
    // Notified again after the mutex was held: a worker that saw m_stopping still false just
    // before it was set is waiting by now and gets this call.
    m_wake.notify_all();
    // Joined without the mutex, because each worker needs it to take its socket off m_clients
    // before it ends.
    for (auto& t : workers) t.join();
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
}

void HttpServer::AcceptLoop() {
    while (!m_stopping) {
        pollfd p{m_listen, POLLIN, 0};
        // The time limit lets the loop look at m_stopping again even when nobody connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(m_mutex);
        // Stop may have begun while accept was returning; the connection is then dropped instead
        // of getting a worker.
        if (m_stopping) {
            ::close(fd);
            break;
        }
        m_clients.push_back(fd);
        m_workers.emplace_back([this, fd] { Serve(fd); });
    }
}

bool HttpServer::SleepUnlessStopped(double seconds) {
    std::unique_lock lock(m_mutex);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The predicate absorbs spurious wakeups. True means the whole time went by, false that the
    // server is stopping.
    return !m_wake.wait_until(lock, until, [this] { return m_stopping.load(); });
}

HttpResponse HttpServer::Answer(const HttpRequest& req) {
    Handler handler;
    std::vector<std::pair<std::string, std::string>> dirs;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before any delay or handler runs, so a test can count a request whose answer is
        // still pending.
        m_requests.push_back(req);
        if (auto it = m_routes.find(req.path); it != m_routes.end()) handler = it->second;
        dirs = m_directories;
    }
    // Called on a copy and outside the lock, so a handler may itself call Route or Requests, and a
    // slow one does not block other connections.
    if (handler) return handler(req);
    // The first directory whose prefix matches decides, in the order they were added: a file
    // missing there is a 404 even if a later directory has it. Exact routes come before all
    // directories.
    for (auto& [prefix, dir] : dirs) {
        if (!req.path.starts_with(prefix)) continue;
        const std::string rel = req.path.substr(prefix.size());
        if (rel.find("..") != std::string::npos) break;
        std::ifstream in(std::filesystem::path(dir) / rel, std::ios::binary);
        if (!in) break;
        std::ostringstream ss;
        ss << in.rdbuf();
        HttpResponse r;
        r.body = ss.str();
        return r;
    }
    HttpResponse notFound;
    notFound.status = 404;
    notFound.body = "not found";
    return notFound;
}

void HttpServer::Serve(int fd) {
    std::string head;
    if (ReadHead(fd, head, m_stopping)) {
        const HttpResponse r = Answer(Parse(head));
        bool alive = r.delaySec <= 0 || SleepUnlessStopped(r.delaySec);
        if (alive) {
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
            out += "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n";
            for (auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
            out += "\r\n";
            // Content-Length above states the full body, so a 10-byte body truncated at 4 promises
            // 10 bytes and delivers 4. A limit beyond the body has no effect.
            const size_t bodyBytes = r.truncateAt ? std::min(*r.truncateAt, r.body.size()) : r.body.size();
            out.append(r.body, 0, bodyBytes);
            alive = SendAll(fd, out.data(), out.size());
        }
        if (alive && r.hang) SleepUnlessStopped(3600);
    }
    {
        std::lock_guard lock(m_mutex);
        // Taken off the list before the close below; otherwise Stop could shut down an unrelated
        // socket that had been given the same number.
        std::erase(m_clients, fd);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace wr::test
