#pragma once
// A small HTTP/1.1 server for tests: listens on 127.0.0.1 on a port the system picks, answers
// each connection on its own thread, one request per connection. Routes map a path to a fixed
// answer or to a handler; an answer may be late, cut short, or never finish.
//
//   HttpServer server;
//   server.Route("/slow", HttpResponse::Ok("late").Delay(2));
//   server.ServeDirectory("/files/", dir);
//   auto req = WebRequest::Get(server.Url("/slow"));

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wr::test {

struct HttpRequest {
    std::string method;
    std::string path;                            ///< without the query, percent-decoded
    std::string query;                           ///< after "?", without it
    std::map<std::string, std::string> headers;  ///< names in lower case
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  ///< extra header lines
    double delaySec = 0;                                       ///< wait before answering at all
    std::optional<size_t> truncateAt;                          ///< send only this many body bytes (the length header says all)
    bool hang = false;                                         ///< after what was sent, keep the connection open without a word

    static HttpResponse Ok(std::string body) {
        HttpResponse r;
        r.body = std::move(body);
        return r;
    }
    static HttpResponse Status(int code, std::string body = {}) {
        HttpResponse r;
        r.status = code;
        r.body = std::move(body);
        return r;
    }
    HttpResponse& Delay(double seconds) {
        delaySec = seconds;
        return *this;
    }
    HttpResponse& Truncate(size_t bytes) {
        truncateAt = bytes;
        return *this;
    }
    HttpResponse& Hang() {
        hang = true;
        return *this;
    }
    HttpResponse& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer();
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int GetPort() const { return m_port; }
    /// "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const;

    void Route(const std::string& path, HttpResponse response);
    void Route(const std::string& path, Handler handler);
    /// Serves the files of dir under the prefix ("/files/a.txt" is dir/a.txt); missing ones are 404.
    void ServeDirectory(const std::string& prefix, const std::string& dir);

    /// Requests received so far, oldest first.
    std::vector<HttpRequest> Requests() const;
    int RequestCount(const std::string& path) const;

    /// Ends every connection and the listener; called by the destructor.
    void Stop();

private:
    void AcceptLoop();
    void Serve(int fd);
    HttpResponse Answer(const HttpRequest& req);
    bool SleepUnlessStopped(double seconds);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, Handler> m_routes;
    std::vector<std::pair<std::string, std::string>> m_directories;
    std::vector<HttpRequest> m_requests;
    std::vector<std::thread> m_workers;
    std::vector<int> m_clients;
};

}  // namespace wr::test
