// Replaces the global operator new to count allocations while counting is on. Kept apart
// from the tests so the optimiser cannot pair an inlined new with this delete.
#include <cstdlib>
#include <new>

namespace lumo::test {
bool g_countAllocations = false;
long g_allocations = 0;
}  // namespace lumo::test

void* operator new(std::size_t n) {
    if (lumo::test::g_countAllocations) ++lumo::test::g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
