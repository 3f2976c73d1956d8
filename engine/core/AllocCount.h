#pragma once
// A count of heap allocations for the frame statistics. The count only moves in programs that
// link the counting operator new (the game and the benchmarks); elsewhere it stays at zero.

#include <atomic>
#include <cstdint>

namespace wr::alloc {

inline std::atomic<uint64_t> g_count{0};
inline bool g_counting = false;  ///< set by the counting operator new when it is linked in

/// Allocations made since the program started.
inline uint64_t Count() { return g_count.load(std::memory_order_relaxed); }
/// Whether Count() means anything in this program.
inline bool Counting() { return g_counting; }

}  // namespace wr::alloc
