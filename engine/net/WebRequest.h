#pragma once
// Web requests: GET of file://, http:// and https:// addresses on libcurl's multi interface.
// Transfers advance once per frame, from the main thread, in the network system's BeginFrame;
// there are no threads. A request lives as long as its owner holds it: dropping it aborts the
// transfer, so a routine that ends (or whose component goes) never leaves one running.
// Redirects stay within http and https, and an https address never redirects to plain http.
//
//   auto req = WebRequest::Get(url);
//   co_await req->SendWebRequest();
//   if (req->result() != WebResult::Success) Log::Error("{}: {}", url, req->error());

#include "engine/core/Enum.h"
#include "engine/routine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace wr {

WR_ENUM(WebResult, InProgress, Success, ConnectionError, ProtocolError, DataProcessingError)
/// Which waiting request starts first when more are sent than may run at once.
WR_ENUM(WebPriority, Low, Normal, High)

class WebRequest;

/// Turns a body that arrived whole into something else (a picture, a bundle). Runs once, on the
/// main thread, before the request reports done.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    /// Returns false with a message to mark the request failed (DataProcessingError).
    virtual bool Complete(WebRequest& request, std::string& error) = 0;
};

class WebRequest {
public:
    /// A GET of the address. A bare absolute path ("/data/x") is read as a local file.
    static std::unique_ptr<WebRequest> Get(std::string url);
    /// The User-Agent header of every request from now on (the game's name and version); empty
    /// sends none.
    static void SetUserAgent(std::string agent);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Seconds of real time allowed to connect (TLS handshake included), and for the whole
    /// transfer; 0 is no limit. Set before Send.
    double connectTimeoutSec = 10;
    double timeoutSec = 0;
    /// Whole seconds without a byte after which a started transfer is given up; 0 is no limit.
    double stallTimeoutSec = 0;
    /// Largest body accepted; a bigger one fails the request instead of filling memory (a
    /// length announced by the server fails it before the body comes).
    uint64_t maxBodyBytes = 256ull << 20;
    /// A PEM file of the certificate authorities to trust; empty: the system's store. The peer's
    /// certificate and host name are always checked.
    std::string caBundle;
    /// Waiting requests start highest priority first, then in the order they were sent.
    WebPriority priority = WebPriority::Normal;

    /// How many transfers run at once; the rest wait in the queue. At least 1.
    static void SetMaxConcurrent(int count);
    static int MaxConcurrent();
    /// Requests sent but not yet started, and transfers running (tests, the debug console).
    static size_t WaitingCount();
    static size_t RunningCount();

    void SetHandler(std::unique_ptr<DownloadHandler> handler);
    DownloadHandler* GetHandler() const;

    /// Queues the transfer; it starts at the next frame's poll when a slot is free and then
    /// advances once per frame. A second call does nothing.
    void Send();
    /// Sends, and waits in a routine until the request is done: `co_await req->SendWebRequest();`
    Wait::Awaiter SendWebRequest();
    /// Ends the transfer now; the request reports done with a ConnectionError.
    void Abort();

    bool IsSent() const;
    bool IsDone() const;
    WebResult GetResult() const;
    /// The error text ("HTTP/1.1 404 Not Found", curl's message, the handler's message); empty on success.
    const std::string& GetError() const;
    /// The HTTP status code; 0 before an answer and for file:// addresses.
    long GetResponseCode() const;
    const std::string& GetUrl() const;

    /// The body received so far, as text or as bytes (the same string).
    const std::string& GetText() const;
    const std::string& GetData() const;
    /// Moves the body out (a handler that keeps it does this to avoid a copy).
    std::string TakeData();
    uint64_t GetDownloadedBytes() const;
    /// 0 to 1 when the length is known, else 0 until done; 1 once done.
    float GetDownloadProgress() const;

    struct State;

private:
    WebRequest() = default;
    std::shared_ptr<State> m_state;
};

}  // namespace wr
