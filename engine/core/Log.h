#pragma once
// The engine log: three levels, one on/off switch, pluggable sinks.
// Text is kept verbatim, colour tags such as "<color=#ff0000>x</color>" included.
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wr {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string where;  ///< "engine/scene/World.cpp:88" for lines of the check macros; else empty
};

/// A sink receives every line written while the log is on.
using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    /// The same with the source line that wrote it (the check macros of Check.h).
    static void WriteAt(LogLevel level, const char* file, int line, std::string_view text);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (Enabled()) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    /// The switch the release build model turns off; off means every call writes nothing.
    static void SetEnabled(bool on);
    static bool Enabled();

    /// Adds a sink and returns its id for RemoveSink.
    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
    /// The stderr sink is on by default; headless tests switch it off.
    static void SetStderr(bool on);

    /// In-memory sink for tests: keeps every line written while captured.
    static void StartCapture();
    static void StopCapture();
    static std::vector<LogEntry> Captured();
    static void ClearCaptured();
};

/// Lines that pass regardless of the log switch (the tester's --trace output), printed as
/// "[trace] text" when tracing is on, and given to every trace sink in any case.
void Trace(std::string_view text);
/// The same with " at <clock>s" added, the clock being the engine's real time.
void TraceAt(std::string_view text);
using TraceClock = double (*)();
/// Set by the engine: where TraceAt takes its time from.
void SetTraceClock(TraceClock clock);
/// Tests read trace lines through a sink; returns its id for RemoveTraceSink.
using TraceSink = std::function<void(std::string_view)>;
int AddTraceSink(TraceSink sink);
void RemoveTraceSink(int id);
void SetTraceEnabled(bool on);
bool TraceEnabled();

}  // namespace wr
