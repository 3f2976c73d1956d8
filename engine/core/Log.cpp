/*
 * Sends log lines to stderr, to an in-memory capture and to registered sinks, and trace lines to
 * sinks of their own and stdout. The Log::Write calls end in WriteAt, where the on/off switch in
 * LogState is checked before any output. Trace lines skip that switch: their sinks and clock live
 * in TraceState, while the flag that prints them sits in LogState.
 */
#include "engine/core/Log.h"

#include "engine/core/Check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace wr {
namespace {

struct LogState {
    bool enabled = true;
    bool toStderr = true;
    bool capture = false;
    bool trace = false;
    // Ids only count up, so a removed sink's id is not handed to a later sink.
    int nextId = 1;
    std::vector<std::pair<int, LogSink>> sinks;
    std::vector<LogEntry> captured;
};

// A function-local static, so code that logs during static initialisation finds the state already
// built.
LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

// The part of a source path from the project's own top folder on ("engine/scene/World.cpp"),
// whether the compiler saw it in the tree, relative to the build or through a layer's include root.
std::string_view ProjectPath(std::string_view file) {
    // The marker is 15 characters long, so the second search starts at the layer's name and cuts
    // after it: "/b/layer-include/core/engine/core/Log.h" gives "engine/core/Log.h".
    if (size_t root = file.find("/layer-include/"); root != std::string_view::npos)
        if (size_t slash = file.find('/', root + 15); slash != std::string_view::npos) return file.substr(slash + 1);
    size_t best = std::string_view::npos;
    // npos is the largest size_t, so a folder that is not found loses to one that is, and the
    // earliest match wins: "/home/engine/tests/A.cpp" gives "engine/tests/A.cpp".
    for (std::string_view top : {"/engine/", "/game/", "/tests/", "/bench/", "/tools/"}) best = std::min(best, file.find(top));
    return best == std::string_view::npos ? file : file.substr(best + 1);
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) { WriteAt(level, nullptr, 0, text); }

void Log::WriteAt(LogLevel level, const char* file, int line, std::string_view text) {
    LogState& s = State();
    if (!s.enabled) return;
    const std::string where = file ? fmt::format("{}:{}", ProjectPath(file), line) : std::string();
    if (s.toStderr) {
        // Colour codes go only to a terminal, which keeps redirected output plain.
        const bool tty = isatty(2) != 0;
        const char* colour = !tty ? "" : level == LogLevel::Error ? "\x1b[31m" : level == LogLevel::Warning ? "\x1b[33m" : "";
        std::fprintf(stderr, "%s%s%.*s%s%s%s%s\n", colour, Prefix(level), static_cast<int>(text.size()), text.data(),
                     where.empty() ? "" : " [", where.c_str(), where.empty() ? "" : "]", (tty && *colour) ? "\x1b[0m" : "");
    }
    // The capture also keeps the source position, which sinks are not given.
    if (s.capture) s.captured.push_back({level, std::string(text), where});
    // A sink may add or remove sinks; iterate over a copy.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::Enabled() { return State().enabled; }

int Log::AddSink(LogSink sink) {
    LogState& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& v = State().sinks;
    std::erase_if(v, [id](auto& p) { return p.first == id; });
}

void Log::SetStderr(bool on) { State().toStderr = on; }
// Earlier captured lines stay in the list; call ClearCaptured for an empty start.
void Log::StartCapture() { State().capture = true; }
void Log::StopCapture() { State().capture = false; }
std::vector<LogEntry> Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }

namespace detail {

void AssertFailed(const char* file, int line, const char* cond, std::string_view msg) {
#if WR_CHECKS_STOP
    // Written past the log switch: the run ends here.
    std::fprintf(stderr, "assertion failed: %s: %.*s [%s:%d]\n", cond, static_cast<int>(msg.size()), msg.data(),
                 std::string(ProjectPath(file)).c_str(), line);
    // abort() need not flush stdio streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
#else
    // This branch returns to the caller, and a log that is switched off drops the message.
    Log::WriteAt(LogLevel::Error, file, line, fmt::format("assertion failed: {}: {}", cond, msg));
#endif
}

}  // namespace detail

namespace {
struct TraceState {
    TraceClock clock = nullptr;
    std::vector<std::pair<int, TraceSink>> sinks;
    int nextId = 1;
};
TraceState& Traces() {
    static TraceState t;
    return t;
}
}  // namespace

// Sinks are called before the flag is checked, so they get lines even when printing is off. The
// loop walks the live list, so a trace sink must not add or remove trace sinks while it runs.
void Trace(std::string_view text) {
    for (auto& [id, sink] : Traces().sinks) sink(text);
    if (!State().trace) return;
    std::fprintf(stdout, "[trace] %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}

void TraceAt(std::string_view text) {
    // Leaves early when neither stdout nor a sink would take the line, which saves the clock call
    // and the formatting.
    if (!State().trace && Traces().sinks.empty()) return;
    // Until a clock is set, lines read "at 0.000s".
    const double now = Traces().clock ? Traces().clock() : 0.0;
    Trace(fmt::format("{} at {:.3f}s", text, now));
}

void SetTraceClock(TraceClock clock) { Traces().clock = clock; }

int AddTraceSink(TraceSink sink) {
    const int id = Traces().nextId++;
    Traces().sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveTraceSink(int id) {
    std::erase_if(Traces().sinks, [id](auto& p) { return p.first == id; });
}
void SetTraceEnabled(bool on) { State().trace = on; }
bool TraceEnabled() { return State().trace; }

}  // namespace wr
