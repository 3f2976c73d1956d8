#pragma once
// Web requests: GET of file://, http:// and https:// addresses on libcurl's multi interface.
// Transfers advance once per frame, from the main thread, in the network system's BeginFrame;
// there are no threads. A request lives as long as its owner holds it: dropping it aborts the
// transfer, so a routine that ends (or whose component goes) never leaves one running.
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

    /// Seconds of real time allowed to connect, and for the whole transfer; 0 is no limit.
    /// Set before Send.
    double connectTimeoutSec = 10;
    double timeoutSec = 0;
    /// Largest body accepted; a bigger one fails the request instead of filling memory.
    uint64_t maxBodyBytes = 256ull << 20;

    void SetHandler(std::unique_ptr<DownloadHandler> handler);
    DownloadHandler* GetHandler() const;

    /// Starts the transfer; it advances from the next frame on. A second call does nothing.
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
