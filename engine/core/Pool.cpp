/*
 * Serves small blocks from one free list per 16-byte size step and passes larger requests to
 * operator new. Allocate reuses a freed block of the class first, then cuts the next one from the
 * class's current chunk. Free pushes blocks back on their list; chunks are kept for the life of
 * the process.
 */
#include "engine/core/Pool.h"

#include <array>
#include <new>
#include <vector>

namespace wr::pool {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

// The link is stored inside the freed block itself, so free blocks need no extra memory.
struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, kMaxPooled / kGranule + 1> classes{};
    std::vector<void*> chunks;
};

Pools& P() {
    // Never destroyed: objects in static storage (the routine scheduler's tasks) hand their
    // memory back while the program exits, in whatever order the statics end.
    static Pools* p = new Pools;
    return *p;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBypass = true;  // let the sanitizer see every allocation
#else
constexpr bool kBypass = false;
#endif

}  // namespace

void* Allocate(std::size_t size) {
    if (kBypass || size > kMaxPooled) return ::operator new(size);
    // 20 bytes round up to 32, which is class 2.
    const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    SizeClass& sc = P().classes[rounded / kGranule];
    if (FreeNode* n = sc.free) {
        sc.free = n->next;
        return n;
    }
    if (sc.cursor + rounded > sc.end) {
        char* chunk = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{64}));
        P().chunks.push_back(chunk);
        sc.cursor = chunk;
        sc.end = chunk + kChunkBytes;
    }
    void* p = sc.cursor;
    sc.cursor += rounded;
    return p;
}

// The size must fall in the same class as the one allocated, because the block carries no record
// of it.
void Free(void* p, std::size_t size) {
    if (!p) return;
    if (kBypass || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    const std::size_t rounded = (size + kGranule - 1) / kGranule * kGranule;
    SizeClass& sc = P().classes[rounded / kGranule];
    auto* n = static_cast<FreeNode*>(p);
    n->next = sc.free;
    sc.free = n;
}

}  // namespace wr::pool
