/*
 * Repeats a round of work and compares the live count after a warm-up with the count at the end.
 */
#include "memory/live_objects.h"

#include <gtest/gtest.h>

#include "memory/allocations.h"

#if ALLOCATIONS_UNDER_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

void ExpectNothingLeftOver(const std::function<void()>& round, [[maybe_unused]] long least,
                           [[maybe_unused]] const char* what) {
    constexpr int kRounds = 100;
    constexpr int kWarmUp = 5;
    [[maybe_unused]] long settled = 0;
    for (int number = 0; number < kRounds; ++number) {
        SCOPED_TRACE(number);
        round();
        if (testing::Test::HasFatalFailure()) return;
        // Taken after the sixth round, number 5, which leaves 94 rounds to compare. Equality also
        // catches a count that falls.
        if (number == kWarmUp) settled = allocations.live;
    }
#if ALLOCATIONS_UNDER_ADDRESS_SANITIZER
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    EXPECT_GT(settled, least) << "the count sees " << what;
    EXPECT_EQ(allocations.live, settled) << "over " << kRounds - kWarmUp - 1 << " rounds";
#endif
}
