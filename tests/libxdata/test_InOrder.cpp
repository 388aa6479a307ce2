/*
 * Checks that produceInOrder hands results to the consumer in index order, however many threads
 * produce them. Failures are checked from both sides: an exception in a producer or in the
 * consumer must reach the caller and end the run.
 */
#include "libxdata/InOrder.h"

#include "Describe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace test;
using xdata::produceInOrder;

namespace {

TEST(InOrder, ConsumesEveryResultInOrderOnAnyNumberOfThreads) {
    for (const size_t count : {0u, 1u, 7u, 5000u}) {
        for (const unsigned threads : {1u, 2u, 16u}) {
            // Has no lock, so calls of the consumer must not overlap.
            std::vector<size_t> consumed;
            produceInOrder(
                count, threads, [](size_t i) { return i * i; },
                [&](size_t i, size_t square) {
                    EXPECT_EQ(square, i * i);
                    consumed.push_back(i);
                });
            // Ends the test on a wrong count, since the loop below would otherwise read past the
            // end.
            ASSERT_EQ(consumed.size(), count) << threads << " threads";
            for (size_t i = 0; i < count; i++) {
                ASSERT_EQ(consumed[i], i) << threads << " threads";
            }
        }
    }
}

TEST(InOrder, AFailingItemEndsTheRunAtItsPlace) {
    for (const unsigned threads : {1u, 16u}) {
        size_t consumed = 0;
        const std::string error = errorOf([&] {
            produceInOrder(
                5000, threads,
                [](size_t i) {
                    if (i == 3000) {
                        throw std::runtime_error("item 3000");
                    }
                    return i;
                },
                [&](size_t i, size_t) { consumed = i + 1; });
        });
        EXPECT_EQ(error, "item 3000");
        // Including those of the failing item's batch before it.
        EXPECT_EQ(consumed, 3000u) << threads << " threads";
    }
}

TEST(InOrder, AFailingConsumerStopsTheProducers) {
    // Atomic because several producers count at once.
    std::atomic<size_t> produced{0};
    const std::string error = errorOf([&] {
        produceInOrder(
            100000, 8, [&](size_t i) { return produced++, i; },
            [](size_t i, size_t) {
                if (i == 10) {
                    throw std::runtime_error("enough");
                }
            });
    });
    EXPECT_EQ(error, "enough");
    // How many items were made before the stop depends on timing, so only an upper bound can be
    // checked.
    EXPECT_LT(produced, 100000u);
}

} // namespace
