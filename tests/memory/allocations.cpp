/*
 * Replaces the global operator new and delete with versions over malloc and free that keep the
 * shared counts and limits.
 */
#include "memory/allocations.h"

#include <cstdlib>
#include <new>

Allocations allocations;

#if !ALLOCATIONS_UNDER_ADDRESS_SANITIZER
void* operator new(std::size_t size) {
    // With `granted` at 2, two requests pass and the third throws; at -1 it never reaches zero.
    if (allocations.refusing && (size > allocations.largest || allocations.granted == 0)) {
        ++allocations.refused;
        throw std::bad_alloc();
    }
    if (allocations.refusing && allocations.granted > 0) --allocations.granted;
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    ++allocations.live;
    return memory;
}
void operator delete(void* memory) noexcept {
    if (memory) --allocations.live;
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    if (memory) --allocations.live;
    std::free(memory);
}
#endif
