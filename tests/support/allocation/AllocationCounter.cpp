/*
 * Backs the global operator new and delete with malloc and free, and keeps a per-thread tally that
 * open counters read as a difference.
 */
#include "support/allocation/AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace {
thread_local int openCounters = 0;
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (openCounters > 0) ++allocations;
    // malloc(0) may return null, which would end in bad_alloc below, so a zero size asks for one
    // byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace testing_support {

AllocationCounter::AllocationCounter() : start_(allocations) { ++openCounters; }
AllocationCounter::~AllocationCounter() { --openCounters; }
long AllocationCounter::count() const { return allocations - start_; }

}  // namespace testing_support
