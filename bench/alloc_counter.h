#pragma once
// Counts the calls of the global operator new in this program, so that a benchmark can report
// allocations per operation beside its time.

#include <cstdint>

std::int64_t AllocationCount();
