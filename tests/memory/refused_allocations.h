// For tests of what a program leaves behind when memory runs out. A program that links this allocates through its own
// global operator new, which the libraries that it loads call too, and that can be told to refuse requests.
#pragma once

#include <cstddef>

/// Whether requests can be refused: not under the address sanitizer, which keeps operator new for itself.
bool CanRefuseAllocations();

/// While one lives, the global operator new throws `std::bad_alloc` for a request of more than `largest` bytes, and for
/// every request after the first `granted` of its life. None may be made while another lives.
class RefusedAllocations {
public:
    explicit RefusedAllocations(std::size_t largest, long granted = -1);
    ~RefusedAllocations();
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;

    /// How many requests have been refused.
    long Refused() const;
};
