/*
 * Backs the global operator new and delete with malloc and free, and counts each new while the
 * flag is on.
 */
#include "bench/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

namespace bench {
void CountAllocations(bool on) { g_counting = on; }
long Allocations() { return g_allocations; }
void ResetAllocations() { g_allocations = 0; }
}  // namespace bench

void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which would throw here, so empty requests take one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
