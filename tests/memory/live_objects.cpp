#include "memory/live_objects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

[[maybe_unused]] long liveObjects = 0;

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    ++liveObjects;
    return memory;
}
void operator delete(void* memory) noexcept {
    if (memory) --liveObjects;
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    if (memory) --liveObjects;
    std::free(memory);
}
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
        if (number == kWarmUp) settled = liveObjects;
    }
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    EXPECT_GT(settled, least) << "the count sees " << what;
    EXPECT_EQ(liveObjects, settled) << "over " << kRounds - kWarmUp - 1 << " rounds";
#endif
}
