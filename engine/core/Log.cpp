#include "engine/core/Log.h"

#include <unistd.h>
#include <cstdio>

namespace wr {
namespace {

struct LogState {
    bool enabled = true;
    bool toStderr = true;
    bool capture = false;
    bool trace = false;
    int nextId = 1;
    std::vector<std::pair<int, LogSink>> sinks;
    std::vector<LogEntry> captured;
};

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

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (!s.enabled) return;
    if (s.toStderr) {
        const bool tty = isatty(2) != 0;
        const char* colour = !tty ? "" : level == LogLevel::Error ? "\x1b[31m" : level == LogLevel::Warning ? "\x1b[33m" : "";
        std::fprintf(stderr, "%s%s%.*s%s\n", colour, Prefix(level), static_cast<int>(text.size()), text.data(),
                     (tty && *colour) ? "\x1b[0m" : "");
    }
    if (s.capture) s.captured.push_back({level, std::string(text)});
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
void Log::StartCapture() { State().capture = true; }
void Log::StopCapture() { State().capture = false; }
std::vector<LogEntry> Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }

void Trace(std::string_view text) {
    if (!State().trace) return;
    std::fprintf(stdout, "[trace] %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
}
void SetTraceEnabled(bool on) { State().trace = on; }
bool TraceEnabled() { return State().trace; }

}  // namespace wr
