#pragma once
// A size-class pool for small objects the frame loop walks every frame (components): objects
// made one after another sit next to each other in memory. Single-threaded, like the world.

#include <cstddef>

namespace wr::pool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size);

}  // namespace wr::pool
