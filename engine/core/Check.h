#pragma once
// Guards that say what went wrong, where, and what to do instead.
//
//   WR_ASSERT(cond, msg): a programmer's mistake inside the engine. A debug or sanitizer build
//   stops at once with the message; a release build logs it as an error and goes on, so the
//   code after an assert must still be safe (pair it with a check that returns).
//
//   WR_FAIL_IF(cond, fmt, args...)             misuse at run time: when cond holds, a warning with
//   WR_FAIL_IF_V(cond, value, fmt, args...)    the file and line, then return (value).
//   WR_ERROR_IF(cond, fmt, args...)            the same as an error: the engine or the game cannot
//   WR_ERROR_IF_V(cond, value, fmt, args...)   do what was asked (bad data, a failed load).
//
// The message text goes to the log as written; the file and line go beside it.

#include "engine/core/Log.h"

#include <string_view>

#if !defined(NDEBUG) || defined(WR_SANITIZE_BUILD)
#define WR_CHECKS_STOP 1
#else
#define WR_CHECKS_STOP 0
#endif

namespace wr::detail {
[[gnu::cold]] void AssertFailed(const char* file, int line, const char* cond, std::string_view msg);
}  // namespace wr::detail

#define WR_ASSERT(cond, msg)                                                              \
    do {                                                                                  \
        if (!(cond)) [[unlikely]]                                                         \
            ::wr::detail::AssertFailed(__FILE__, __LINE__, #cond, std::string_view(msg)); \
    } while (false)

#define WR_LOG_AT(level, ...) \
    (::wr::Log::Enabled() ? ::wr::Log::WriteAt(level, __FILE__, __LINE__, fmt::format(__VA_ARGS__)) : void())

#define WR_FAIL_IF(cond, ...)                            \
    if (cond) [[unlikely]] {                             \
        WR_LOG_AT(::wr::LogLevel::Warning, __VA_ARGS__); \
        return;                                          \
    } else                                               \
        static_cast<void>(0)

#define WR_FAIL_IF_V(cond, value, ...)                   \
    if (cond) [[unlikely]] {                             \
        WR_LOG_AT(::wr::LogLevel::Warning, __VA_ARGS__); \
        return value;                                    \
    } else                                               \
        static_cast<void>(0)

#define WR_ERROR_IF(cond, ...)                         \
    if (cond) [[unlikely]] {                           \
        WR_LOG_AT(::wr::LogLevel::Error, __VA_ARGS__); \
        return;                                        \
    } else                                             \
        static_cast<void>(0)

#define WR_ERROR_IF_V(cond, value, ...)                \
    if (cond) [[unlikely]] {                           \
        WR_LOG_AT(::wr::LogLevel::Error, __VA_ARGS__); \
        return value;                                  \
    } else                                             \
        static_cast<void>(0)
