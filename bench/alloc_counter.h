#pragma once
// Counts calls of the global operator new while counting is on. The replacement operators
// live in alloc_counter.cpp, apart from the code they measure, so the optimiser cannot pair
// an inlined new with a foreign delete.
namespace bench {
void CountAllocations(bool on);
long Allocations();
void ResetAllocations();
}  // namespace bench
