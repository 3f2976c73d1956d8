/*
 * Carries out file and web downloads on one curl multi handle, moved forward a step per frame by
 * NetSystem::Poll. Send turns a request's settings into an easy handle and queues its State;
 * StartWaiting moves it to the active list when a slot is free, curl fills it through OnBody and
 * OnHeader, and Finish settles the result. The lists and curl hold raw pointers to the State, so
 * the destructor takes it out of both before freeing the handle. Callers and waiting routines see
 * the end of a request through the State's done flag.
 */
#include "engine/net/WebRequest.h"

#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace wr {

// Shared rather than owned by WebRequest alone, because the condition that SendWebRequest waits on
// may still be checked after the request object is gone. The destructor sets owner to null.
struct WebRequest::State {
    WebRequest* owner = nullptr;
    std::string url;
    CURL* easy = nullptr;
    // curl writes here while the transfer runs, so the buffer must live as long as the easy
    // handle. When it stays empty, Finish uses curl's general text for the code.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string body;
    std::string statusLine;
    std::unique_ptr<DownloadHandler> handler;
    WebResult result = WebResult::InProgress;
    std::string error;
    long responseCode = 0;
    uint64_t maxBody = 0;
    WebPriority priority = WebPriority::Normal;
    uint64_t sequence = 0;
    bool sent = false;
    bool done = false;
    // Lets Finish tell the size limit from other failures, since curl reports a refused chunk only
    // as a write error.
    bool tooBig = false;
};

namespace {

std::string& UserAgent() {
    static std::string agent;
    return agent;
}

/// Drives every transfer in flight: one curl_multi_perform per frame.
class NetSystem : public EngineSystem {
public:
    static NetSystem& Instance() {
        static NetSystem s;
        return s;
    }
    const char* Name() const override { return "Net"; }
    int Order() const override { return -50; }  // polls before input and the frame's updates

    /// Queues a prepared transfer; it starts at the next poll with a free slot.
    void Add(WebRequest::State* s);
    void Remove(WebRequest::State* s);
    void BeginFrame() override { Poll(); }

    int maxConcurrent = kDefaultConcurrent;
    size_t WaitingCount() const { return m_waiting.size(); }
    size_t RunningCount() const { return m_active.size(); }
    static constexpr int kDefaultConcurrent = 4;
    // The multi handle is kept for later requests; only Shutdown frees it.
    void Reset() override {
        AbortAll();
        maxConcurrent = kDefaultConcurrent;
    }
    void Shutdown() override {
        AbortAll();
        if (m_multi) curl_multi_cleanup(m_multi);
        m_multi = nullptr;
    }

private:
    NetSystem() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    void Poll();
    void StartWaiting();
    void AbortAll();
    CURLM* m_multi = nullptr;
    // Neither list owns its States. A State sits in at most one of them, and in none once it has
    // finished or been aborted.
    std::vector<WebRequest::State*> m_active;
    std::vector<WebRequest::State*> m_waiting;
    uint64_t m_sequence = 0;
};

WR_ENGINE_SYSTEM(NetSystem)

size_t OnBody(char* ptr, size_t size, size_t count, void* user) {
    // The limit is checked before appending, so a chunk is taken whole or not at all. With maxBody
    // 100 and 90 bytes held, a chunk of 20 would make 110: it is refused and the body stays at 90.
    // This also covers answers whose length was not announced.
    auto* s = static_cast<WebRequest::State*>(user);
    const size_t n = size * count;
    if (s->body.size() + n > s->maxBody) {
        s->tooBig = true;
        return 0;  // curl ends the transfer with a write error
    }
    s->body.append(ptr, n);
    return n;
}

size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
    auto* s = static_cast<WebRequest::State*>(user);
    // curl hands over one header line per call, without a terminating zero, so the length must
    // come from size and count. Returning anything other than n would end the transfer.
    const size_t n = size * count;
    std::string_view line(ptr, n);
    if (line.starts_with("HTTP/")) {  // the last status line wins (redirects, 100 Continue)
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        s->statusLine = line;
    }
    return n;
}

std::string NormaliseUrl(std::string url) {
    if (!url.empty() && url.front() == '/') url = "file://" + url;
    // curl refuses spaces; folders with spaces in their names are common on desktops.
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void Finish(WebRequest::State* s, CURLcode code) {
    s->done = true;
    // Read before the error check, so a transfer that broke off midway still reports the status it
    // had received.
    curl_easy_getinfo(s->easy, CURLINFO_RESPONSE_CODE, &s->responseCode);
    if (code != CURLE_OK) {
        s->result = WebResult::ConnectionError;
        // There are two ways to hit the limit: OnBody counted too many bytes, or curl saw a length
        // above it beforehand.
        if (s->tooBig || code == CURLE_FILESIZE_EXCEEDED)
            s->error = "the answer is larger than the limit of " + std::to_string(s->maxBody) + " bytes";
        else
            s->error = s->errorBuffer[0] ? s->errorBuffer : curl_easy_strerror(code);
    } else if (s->responseCode >= 400) {
        // For curl an error page is a successful transfer, so the status is judged here. The
        // handler is skipped, but the body stays readable.
        s->result = WebResult::ProtocolError;
        s->error = s->statusLine.empty() ? "HTTP " + std::to_string(s->responseCode) : s->statusLine;
    } else if (s->handler && s->owner) {
        std::string err;
        bool ok = false;
        try {
            ok = s->handler->Complete(*s->owner, err);
        } catch (const std::exception& e) {
            err = e.what();
        }
        s->result = ok ? WebResult::Success : WebResult::DataProcessingError;
        if (!ok) s->error = err.empty() ? "the answer could not be processed" : err;
    } else {
        s->result = WebResult::Success;
    }
}

void NetSystem::Add(WebRequest::State* s) {
    s->sequence = ++m_sequence;
    m_waiting.push_back(s);
}

// A waiting State has not been given to the multi handle, so erasing it is enough; an active one
// must also be detached from curl. A State in neither list is left alone, which lets the
// destructor and Abort call this without checking first.
void NetSystem::Remove(WebRequest::State* s) {
    if (auto w = std::find(m_waiting.begin(), m_waiting.end(), s); w != m_waiting.end()) {
        m_waiting.erase(w);
        return;
    }
    auto it = std::find(m_active.begin(), m_active.end(), s);
    if (it == m_active.end()) return;
    m_active.erase(it);
    curl_multi_remove_handle(m_multi, s->easy);
}

void NetSystem::StartWaiting() {
    while (!m_waiting.empty() && static_cast<int>(m_active.size()) < std::max(1, maxConcurrent)) {
        // Highest priority first; among equals, the one sent first.
        auto next = std::min_element(m_waiting.begin(), m_waiting.end(), [](const auto* a, const auto* b) {
            // A higher priority counts as "smaller" because min_element picks the front of the
            // queue. With Normal sent first, then High, then High again, the second one is taken.
            if (a->priority != b->priority) return a->priority > b->priority;
            return a->sequence < b->sequence;
        });
        // The pointer is copied out first, since erasing makes the iterator invalid.
        WebRequest::State* s = *next;
        m_waiting.erase(next);
        if (!m_multi) m_multi = curl_multi_init();
        if (!m_multi || curl_multi_add_handle(m_multi, s->easy) != CURLM_OK) {
            // No transfer exists for Finish to ask, so the failure is recorded directly. It takes
            // up no slot, and the loop goes on to the next waiting request.
            s->done = true;
            s->result = WebResult::ConnectionError;
            s->error = "the network layer could not start the request";
            continue;
        }
        m_active.push_back(s);
    }
}

// Starting comes first, so a newly started transfer gets its first step in the same poll. Slots
// freed further down are filled at the next poll.
void NetSystem::Poll() {
    StartWaiting();
    if (!m_multi || m_active.empty()) return;
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        WebRequest::State* s = nullptr;
        // Gives back the State pointer that Send stored with CURLOPT_PRIVATE; curl types it as
        // char*, hence the cast.
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&s));
        const CURLcode code = msg->data.result;
        if (!s) continue;
        Remove(s);  // msg is invalid after this
        // The State has already left the active list here, so a handler may send further requests:
        // they only join the waiting list.
        Finish(s, code);
    }
}

void NetSystem::AbortAll() {
    // Works on a copy, because Remove erases from the very lists being walked. The easy handles
    // stay with their requests, whose destructors free them.
    auto active = m_active;
    active.insert(active.end(), m_waiting.begin(), m_waiting.end());
    for (WebRequest::State* s : active) {
        Remove(s);
        s->done = true;
        s->result = WebResult::ConnectionError;
        s->error = "Request aborted";
    }
}

}  // namespace

void WebRequest::SetUserAgent(std::string agent) { UserAgent() = std::move(agent); }

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, out of reach of std::make_unique. The object stays at one
    // address on the heap, which keeps the owner pointer valid.
    std::unique_ptr<WebRequest> r(new WebRequest());
    r->m_state = std::make_shared<State>();
    r->m_state->owner = r.get();
    r->m_state->url = std::move(url);
    return r;
}

WebRequest::~WebRequest() {
    if (!m_state) return;
    // The easy handle must leave the multi handle before it is cleaned up. Setting done further
    // down releases a routine that still waits on the shared State.
    NetSystem::Instance().Remove(m_state.get());
    if (m_state->easy) curl_easy_cleanup(m_state->easy);
    m_state->easy = nullptr;
    m_state->owner = nullptr;
    if (!m_state->done) {
        m_state->done = true;
        m_state->result = WebResult::ConnectionError;
        m_state->error = "Request aborted";
    }
}

void WebRequest::SetHandler(std::unique_ptr<DownloadHandler> handler) { m_state->handler = std::move(handler); }
DownloadHandler* WebRequest::GetHandler() const { return m_state->handler.get(); }

void WebRequest::Send() {
    State* s = m_state.get();
    if (s->sent) return;
    s->sent = true;
    // Limit and priority are copied now, so changing the public fields after Send does not affect
    // this request.
    s->maxBody = maxBodyBytes;
    s->priority = priority;
    s->easy = curl_easy_init();
    if (!s->easy) {
        s->done = true;
        s->result = WebResult::ConnectionError;
        s->error = "the network layer could not start the request";
        return;
    }
    const std::string url = NormaliseUrl(s->url);
    CURL* e = s->easy;
    // curl copies string options, so the local url may go away. The error buffer and the State are
    // kept as bare pointers and must outlive the transfer.
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, s);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, s);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, s);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect never reaches a file, and an https address never falls back to plain http.
    const bool secure = url.rfind("https://", 0) == 0;
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caBundle.c_str());
    // The option is signed, so a larger unsigned limit is capped instead of turning negative.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<uint64_t>(maxBodyBytes, INT64_MAX)));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (!UserAgent().empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, UserAgent().c_str());
    if (connectTimeoutSec > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutSec * 1000));
    // curl takes milliseconds: 2.5 seconds becomes 2500. Time spent in the waiting list does not
    // count, as curl's clock starts when the transfer does.
    if (timeoutSec > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSec * 1000));
    if (stallTimeoutSec > 0) {
        // Less than one byte a second over the whole window: nothing came.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // curl takes whole seconds here, so fractions are rounded up: 0.4 becomes 1 and 2.5
        // becomes 3.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(stallTimeoutSec))));
    }
    NetSystem::Instance().Add(s);
}

Wait::Awaiter WebRequest::SendWebRequest() {
    Send();
    // The lambda holds the shared State and not the request, so it can still be checked after the
    // request is destroyed. If the request is already done, the condition is true from the start.
    return Wait::Until([s = m_state] { return s->done; });
}

void WebRequest::Abort() {
    State* s = m_state.get();
    if (s->done) return;
    NetSystem::Instance().Remove(s);
    // Also set when nothing was sent yet, so a later Send does nothing.
    s->sent = true;
    s->done = true;
    s->result = WebResult::ConnectionError;
    s->error = "Request aborted";
}

// Lowering the limit stops no running transfer; new ones just wait until enough have ended.
void WebRequest::SetMaxConcurrent(int count) { NetSystem::Instance().maxConcurrent = std::max(1, count); }
int WebRequest::MaxConcurrent() { return NetSystem::Instance().maxConcurrent; }
size_t WebRequest::WaitingCount() { return NetSystem::Instance().WaitingCount(); }
size_t WebRequest::RunningCount() { return NetSystem::Instance().RunningCount(); }

bool WebRequest::IsSent() const { return m_state->sent; }
bool WebRequest::IsDone() const { return m_state->done; }
WebResult WebRequest::GetResult() const { return m_state->result; }
const std::string& WebRequest::GetError() const { return m_state->error; }
long WebRequest::GetResponseCode() const { return m_state->responseCode; }
const std::string& WebRequest::GetUrl() const { return m_state->url; }
const std::string& WebRequest::GetText() const { return m_state->body; }
const std::string& WebRequest::GetData() const { return m_state->body; }
// GetText, GetData and GetDownloadedBytes can no longer be relied on for the body after this.
std::string WebRequest::TakeData() { return std::move(m_state->body); }
uint64_t WebRequest::GetDownloadedBytes() const { return m_state->body.size(); }

float WebRequest::GetDownloadProgress() const {
    const State* s = m_state.get();
    if (s->done) return 1;
    if (!s->easy) return 0;
    curl_off_t total = -1;
    curl_easy_getinfo(s->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    if (total <= 0) return 0;
    // The body is counted after decompression while the announced length is not, so the ratio can
    // pass 1: 300 bytes held of 200 announced gives 1.5, capped to 1.
    return std::min(1.0f, static_cast<float>(s->body.size()) / static_cast<float>(total));
}

}  // namespace wr
