// The test programs' own global operator new, which counts what it makes and refuses requests when told to. A program
// replaces operator new once, so that the counting of live objects and the refusing of requests share this one.
// Under the address sanitizer, which keeps operator new for itself, there is no replacement, and nothing is counted or
// refused.
#pragma once

#include <cstddef>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
#define ALLOCATIONS_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOCATIONS_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(ALLOCATIONS_UNDER_ADDRESS_SANITIZER)
#define ALLOCATIONS_UNDER_ADDRESS_SANITIZER 0
#endif

/// What the replacement counts and what it is told to refuse.
struct Allocations {
    /// Made and not yet freed.
    long live = 0;
    /// Whether requests are refused: then those of more than `largest` bytes, and every one once `granted`, when not
    /// negative, has come down to zero.
    bool refusing = false;
    std::size_t largest = std::numeric_limits<std::size_t>::max();
    long granted = -1;
    long refused = 0;
};

/// The one the replacement works by.
extern Allocations allocations;
