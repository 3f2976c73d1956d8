#pragma once
// Routines: C++20 coroutines that wait across frames.
//
//   Routine Splash::Sequence() {
//       co_await Wait::Seconds(0.5f);   // game time; stands still at time scale 0
//       co_await Wait::RealSeconds(1);  // real time
//       co_await Other();               // runs another routine to its end
//   }
//   StartRoutine(Sequence());
//
// A routine belongs to the component that started it and ends with it. Routines resume once per
// frame after Update; a wait of 0 s ends in the next frame, never at once.

#include "engine/core/Pool.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace wr {

struct RoutineTask;
class Object;

using RoutineHandle = uint64_t;  ///< 0 is no routine

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the small-object pool: starting a routine in a steady frame, as
        // delayed calls do, then reuses the memory of one that ended.
        static void* operator new(std::size_t size) { return pool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { pool::Free(p, size); }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_h(h) {}
    Routine(Routine&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_h) m_h.destroy();
            m_h = std::exchange(o.m_h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_h) m_h.destroy();
    }

    bool Valid() const { return static_cast<bool>(m_h); }
    Handle Release() { return std::exchange(m_h, {}); }

    /// Awaiting a routine runs it inside the caller until it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() & { return {m_h}; }
    ChildAwaiter operator co_await() && { return {m_h}; }

private:
    Handle m_h;
};

/// What a suspended routine waits for.
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedStep, Predicate };

namespace detail {
void ScheduleWait(Routine::Handle h, WaitKind kind, double untilSec, std::function<bool()> pred);
}

struct Wait {
    struct Awaiter {
        WaitKind kind;
        double seconds = 0;
        std::function<bool()> pred;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) { detail::ScheduleWait(h, kind, seconds, std::move(pred)); }
        void await_resume() const noexcept {}
    };
    /// Game-time seconds (scaled; stands still at time scale 0).
    static Awaiter Seconds(double s) { return {WaitKind::GameSeconds, s, {}}; }
    /// Real-time seconds (ignores the time scale).
    static Awaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s, {}}; }
    static Awaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
    /// After the frame has been drawn.
    static Awaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
    /// After the next physics step.
    static Awaiter FixedStep() { return {WaitKind::FixedStep, 0, {}}; }
    /// Until the predicate holds, checked once per frame from the next frame on.
    /// GCC 12 destroys a lambda temporary of a co_await expression twice: give the predicate
    /// only references or plain pointers (`[this]`, `[&]`), or name an owning lambda first.
    static Awaiter Until(std::function<bool()> pred) { return {WaitKind::Predicate, 0, std::move(pred)}; }
    static Awaiter While(std::function<bool()> pred) {
        return {WaitKind::Predicate, 0, [p = std::move(pred)] { return !p(); }};
    }
};

/// The world's table of running routines.
class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    /// Starts a routine (runs it at once until its first wait). Owner may be null for engine routines;
    /// an owner's list gets the handle while the routine runs, and loses it when the routine ends.
    RoutineHandle Start(Routine r, const Object* owner = nullptr, std::vector<RoutineHandle>* ownerList = nullptr);
    void Stop(RoutineHandle h);
    bool IsRunning(RoutineHandle h) const;
    void StopAll();
    size_t Count() const;

    /// Frame-loop entry points.
    void TickFrame();       ///< after Update: next-frame, timed and predicate waits
    void TickFixedStep();   ///< after each physics step
    void TickEndOfFrame();  ///< after drawing
};

}  // namespace wr
