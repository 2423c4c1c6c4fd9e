/*
 * Switches refusal on and off through the one shared `allocations`, so a second instance would
 * overwrite the first one's limits and end its refusing early.
 */
#include "memory/refused_allocations.h"

#include "memory/allocations.h"

bool CanRefuseAllocations() {
    return !ALLOCATIONS_UNDER_ADDRESS_SANITIZER;
}

RefusedAllocations::RefusedAllocations(std::size_t largest, long granted) {
    allocations.refusing = true;
    allocations.largest = largest;
    allocations.granted = granted;
    allocations.refused = 0;
}

RefusedAllocations::~RefusedAllocations() {
    allocations.refusing = false;
}

long RefusedAllocations::Refused() const {
    return allocations.refused;
}
