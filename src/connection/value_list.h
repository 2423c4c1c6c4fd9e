#pragma once

#include <cstddef>
#include <vector>

/// The growable list in which ports and messages are handed across the module's boundary.
/// An index out of range throws `std::out_of_range`.
template <class T>
class ValueList {
public:
    int length() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    T& operator[](int index) { return items_.at(static_cast<std::size_t>(index)); }
    /// Good until the list next changes.
    const T& operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
    T at(int index) const { return items_.at(static_cast<std::size_t>(index)); }

    /// Answers the index of the appended copy.
    int append(const T& item) {
        items_.push_back(item);
        return length() - 1;
    }

    /// Room for `count` items in all, so that appending them moves nothing.
    void reserve(int count) { items_.reserve(static_cast<std::size_t>(count)); }

    void removeAt(int index) {
        // Rebuilt rather than shifted, because assigning a port does not carry its mid point along.
        const T* removed = &(*this)[index];
        std::vector<T> kept;
        for (const T& item : items_) {
            if (&item != removed) kept.push_back(item);
        }
        items_.swap(kept);
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};
