/*
 * Keeps started coroutines in a table by id and resumes them when their waits end. Starting one
 * runs it at once to its first wait, which files an entry holding the id and a wait number; a
 * later tick looks that pair up again and resumes the innermost coroutine. Entries hold ids
 * instead of pointers, so one left behind by a stopped routine finds nothing and is dropped. The
 * table and queues are one static without a lock, so calls must come from one thread.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Pool.h"
#include "engine/time/Time.h"

#include <queue>
#include <unordered_map>
#include <vector>

namespace wr {

struct RoutineTask {
    static void* operator new(std::size_t size) { return pool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { pool::Free(p, size); }

    RoutineHandle id = 0;
    // Owns the outermost frame. A nested routine's frame belongs to the Routine object inside the
    // frame awaiting it.
    Routine::Handle root;
    std::coroutine_handle<> leaf;                     // the innermost suspended coroutine
    std::vector<RoutineHandle>* ownerList = nullptr;  // valid while ownerLife reads true
    std::shared_ptr<bool> ownerLife;
    uint64_t waitSeq = 0;  // bumps on every wait; stale queue entries are skipped
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

namespace {

struct TimedEntry {
    double wake;
    uint64_t order;
    RoutineHandle id;
    uint64_t waitSeq;
    int64_t frame;
    // Turns the priority queue into earliest first. Equal wake times fall back to filing order: of
    // two entries due at 2.0 with orders 5 and 6, 5 comes out first.
    bool operator>(const TimedEntry& o) const { return wake != o.wake ? wake > o.wake : order > o.order; }
};

struct ListEntry {
    RoutineHandle id;
    uint64_t waitSeq;
    int64_t frame;
    std::function<bool()> pred;
};

using TimedQueue = std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<TimedEntry>>;

// The task table's nodes come from the pool too (its bucket array only grows, and stays).
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}  // NOLINT: rebinding
    T* allocate(std::size_t n) { return static_cast<T*>(pool::Allocate(n * sizeof(T))); }
    // The pool is told the size again on free, so it must be computed just as in allocate.
    void deallocate(T* p, std::size_t n) { pool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        // The allocator has no state, so memory taken through one copy may be returned through
        // another.
        return true;
    }
};
using TaskTable =
    std::unordered_map<RoutineHandle, std::unique_ptr<RoutineTask>, std::hash<RoutineHandle>, std::equal_to<RoutineHandle>,
                       PoolAllocator<std::pair<const RoutineHandle, std::unique_ptr<RoutineTask>>>>;

struct SchedulerState {
    TaskTable tasks;
    // Counts up from 1 because 0 means no routine. Ids are not handed out again, so an old entry
    // cannot reach a newer routine.
    RoutineHandle nextId = 1;
    uint64_t order = 0;
    TimedQueue game, real;
    std::vector<ListEntry> nextFrame, endOfFrame, fixedStep, predicates;
    // Spares swapped with the lists above as they drain, and entries due later, kept so that
    // a frame of waits reuses their capacity instead of allocating.
    std::vector<ListEntry> nextFrameDue, endOfFrameDue, fixedStepDue, predicatesDue;
    std::vector<TimedEntry> notYet;
};

SchedulerState& S() {
    static SchedulerState s;
    return s;
}

// Finds the task an entry was filed for; null when it has ended, is being stopped or has since
// begun another wait.
RoutineTask* Lookup(RoutineHandle id, uint64_t waitSeq) {
    auto& tasks = S().tasks;
    auto it = tasks.find(id);
    if (it == tasks.end()) return nullptr;
    RoutineTask* t = it->second.get();
    if (t->finished || t->stopRequested || t->waitSeq != waitSeq) return nullptr;
    return t;
}

void Destroy(RoutineHandle id) {
    auto& tasks = S().tasks;
    auto it = tasks.find(id);
    if (it == tasks.end()) return;
    // Taken out of the table before its frame is destroyed: destructors of the routine's locals
    // may call the scheduler, and must no longer find this id.
    std::unique_ptr<RoutineTask> t = std::move(it->second);
    tasks.erase(it);
    // The list lives in the owner, so it is touched only while the life token still reads true.
    if (t->ownerList && t->ownerLife && *t->ownerLife) std::erase(*t->ownerList, id);
    if (t->root) t->root.destroy();  // destroys nested routines with it
}

// Runs a task until it suspends or ends. The task may be destroyed on return, so callers must not
// use the pointer afterwards.
void Resume(RoutineTask* t) {
    t->running = true;
    // Copied because a wait made during the resume overwrites the task's leaf.
    std::coroutine_handle<> leaf = t->leaf;
    try {
        leaf.resume();
    } catch (const std::exception& e) {
        Log::Error("routine failed: {}", e.what());
        t->finished = true;
    }
    t->running = false;
    if (t->root.done()) {
        // A nested routine's exception is rethrown in the one awaiting it, so what reaches the
        // root was caught by none of them.
        if (auto err = t->root.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                Log::Error("routine failed: {}", e.what());
            } catch (...) {
                Log::Error("routine failed");
            }
        }
        t->finished = true;
    }
    if (t->finished || t->stopRequested) Destroy(t->id);
}

// `due` is the list's spare, empty between drains.
void DrainList(std::vector<ListEntry>& list, std::vector<ListEntry>& due, bool checkFrame) {
    if (list.empty()) return;
    // Swapped first, since resumed routines append new waits to `list` while this loop walks the
    // old entries.
    due.swap(list);
    const int64_t frame = Time::GetFrameCount();
    for (auto& e : due) {
        if (checkFrame && e.frame >= frame) {
            list.push_back(std::move(e));
            continue;
        }
        if (RoutineTask* t = Lookup(e.id, e.waitSeq)) Resume(t);
    }
    due.clear();
}

// Resumes what is due by `now`, in wake order. A wait of 0 s made at time 3.0 in frame 10 is
// already due, but is set aside and ends in frame 11.
void DrainTimed(TimedQueue& q, double now) {
    const int64_t frame = Time::GetFrameCount();
    std::vector<TimedEntry>& notYet = S().notYet;
    notYet.clear();
    while (!q.empty() && q.top().wake <= now) {
        TimedEntry e = q.top();
        q.pop();
        if (e.frame >= frame) {  // scheduled this frame: never ends at once
            // Pushed back only after the loop; back in the queue at once, it would be on top again
            // and the loop would not end.
            notYet.push_back(e);
            continue;
        }
        if (RoutineTask* t = Lookup(e.id, e.waitSeq)) Resume(t);
    }
    for (auto& e : notYet) q.push(e);
    notYet.clear();
}

}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A finished nested routine passes control straight to its awaiter, within the same resume
    // call. The root has no awaiter, so control returns to Resume.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

namespace detail {

void ScheduleWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred) {
    RoutineTask* t = h.promise().task;
    WR_ERROR_IF(!t, "a routine waited outside the scheduler; it will not resume");
    // `h` may be a nested routine, which shares its parent's task; the next resume must enter here
    // and not at the root.
    t->leaf = h;
    const uint64_t seq = ++t->waitSeq;
    SchedulerState& s = S();
    const int64_t frame = Time::GetFrameCount();
    switch (kind) {
        case WaitKind::GameSeconds:
            s.game.push({Time::GetTime() + seconds, ++s.order, t->id, seq, frame});
            break;
        case WaitKind::RealSeconds:
            s.real.push({Time::GetUnscaledTime() + seconds, ++s.order, t->id, seq, frame});
            break;
        case WaitKind::NextFrame:
            s.nextFrame.push_back({t->id, seq, frame, {}});
            break;
        case WaitKind::EndOfFrame:
            s.endOfFrame.push_back({t->id, seq, frame, {}});
            break;
        case WaitKind::FixedStep:
            s.fixedStep.push_back({t->id, seq, frame, {}});
            break;
        case WaitKind::Predicate:
            s.predicates.push_back({t->id, seq, frame, std::move(pred)});
            break;
    }
}

}  // namespace detail

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler r;
    return r;
}

RoutineHandle RoutineScheduler::Start(Routine r, const Object* owner, std::vector<RoutineHandle>* ownerList) {
    if (!r.Valid()) return 0;
    SchedulerState& s = S();
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->id = s.nextId++;
    // The task takes over the frame; otherwise `r` would destroy it on leaving this function.
    t->root = r.Release();
    t->root.promise().task = t;
    t->leaf = t->root;
    if (owner && ownerList) {
        t->ownerLife = owner->LifeToken();
        t->ownerList = ownerList;
        ownerList->push_back(t->id);  // the owner's list lets its end stop them
    }
    // Copied out because Resume destroys the task if the routine ends without waiting; the result
    // is then 0.
    const RoutineHandle id = t->id;
    s.tasks.emplace(id, std::move(task));
    Resume(t);
    return IsRunning(id) ? id : 0;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    auto& tasks = S().tasks;
    auto it = tasks.find(h);
    if (it == tasks.end()) return;
    // A routine stopping itself is still executing in its frame, so it is only marked here and
    // Resume destroys it.
    if (it->second->running) {
        it->second->stopRequested = true;  // destroyed when it next suspends
        return;
    }
    Destroy(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    auto& tasks = S().tasks;
    auto it = tasks.find(h);
    return it != tasks.end() && !it->second->finished && !it->second->stopRequested;
}

void RoutineScheduler::StopAll() {
    // Ids are gathered first because Stop erases from the table being walked.
    std::vector<RoutineHandle> ids;
    for (auto& [id, _] : S().tasks) ids.push_back(id);
    for (auto id : ids) Stop(id);
}

size_t RoutineScheduler::Count() const { return S().tasks.size(); }

// Waits made during this tick carry the current frame number, so the later drains hold them over
// and a routine is not resumed twice in one tick.
void RoutineScheduler::TickFrame() {
    SchedulerState& s = S();
    DrainList(s.nextFrame, s.nextFrameDue, true);
    DrainTimed(s.game, Time::GetTime());
    DrainTimed(s.real, Time::GetUnscaledTime());
    if (!s.predicates.empty()) {
        std::vector<ListEntry>& list = s.predicatesDue;
        list.swap(s.predicates);
        const int64_t frame = Time::GetFrameCount();
        for (auto& e : list) {
            RoutineTask* t = Lookup(e.id, e.waitSeq);
            if (!t) continue;
            bool ready = false;
            // The predicate is not called in the frame the wait began.
            if (e.frame < frame) {
                try {
                    ready = e.pred();
                } catch (const std::exception& ex) {
                    Log::Error("routine wait failed: {}", ex.what());
                    Stop(e.id);
                    continue;
                }
            }
            if (ready)
                Resume(t);
            else
                s.predicates.push_back(std::move(e));
        }
        list.clear();
    }
}

// No frame check: a wait made after one physics step ends after the next, even within the same
// frame.
void RoutineScheduler::TickFixedStep() { DrainList(S().fixedStep, S().fixedStepDue, false); }
void RoutineScheduler::TickEndOfFrame() { DrainList(S().endOfFrame, S().endOfFrameDue, false); }

}  // namespace wr
