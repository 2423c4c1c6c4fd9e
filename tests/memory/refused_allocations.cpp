#include "memory/refused_allocations.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace {

/// What the living `RefusedAllocations` asks; with none, every request is granted.
struct Limits {
    bool active = false;
    std::size_t largest = std::numeric_limits<std::size_t>::max();
    /// Requests that may still be granted; negative for any number.
    long granted = -1;
    long refused = 0;
};

Limits limits;

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
    if (limits.active && (size > limits.largest || limits.granted == 0)) {
        ++limits.refused;
        throw std::bad_alloc();
    }
    if (limits.active && limits.granted > 0) --limits.granted;
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

bool CanRefuseAllocations() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

RefusedAllocations::RefusedAllocations(std::size_t largest, long granted) {
    limits = {true, largest, granted, 0};
}

RefusedAllocations::~RefusedAllocations() {
    limits.active = false;
}

long RefusedAllocations::Refused() const {
    return limits.refused;
}
