#pragma once

namespace testing_support {

// Counts the heap allocations (every operator new) made on the calling thread while it
// lives, to hold a hot path to its no-allocation budget after warm-up. Linking this
// library replaces the program's operator new, so use it only in test and benchmark
// programs. Threads of their own (music synthesis, say) are not counted: they are not
// the path under test.
//
//   const AllocationCounter counter;
//   for (int i = 0; i < 300; ++i) Step();
//   EXPECT_EQ(counter.count(), 0);
//
// Counters nest: each one counts from its own start.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    // Allocations since this counter started.
    [[nodiscard]] long count() const;

private:
    long start_;
};

}  // namespace testing_support
