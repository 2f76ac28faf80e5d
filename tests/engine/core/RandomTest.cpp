/*
 * Checks that a seed fixes the random sequence and that ranges and unit shapes stay within their
 * bounds.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.hpp"

using namespace engine;

TEST(Random, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        differ += va != c.Range(0, 1000);
    }
    // Different seeds may still draw the same number now and then, so a few matches are allowed.
    EXPECT_GT(differ, 90);
}

TEST(Random, RangesHonourTheirBounds) {
    Random r(7);
    bool sawLo = false;
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(0, 7);  // 0..6
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 6);
        sawLo |= v == 0;
        sawTop |= v == 6;
        // Unlike the integer form, the float range may return its upper bound.
        const float f = r.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        ASSERT_LE(r.insideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_LE(r.insideUnitSphere().SqrMagnitude(), 1.0f);
    }
    EXPECT_TRUE(sawLo && sawTop);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
}
