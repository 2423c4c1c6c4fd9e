// A list of pointers that may own what they point to.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// Can be moved but not copied, since two owning lists with the same items would delete them twice.
template <class T>
class TDPtrList {
public:
    explicit TDPtrList(bool ownsItems = true) : ownsItems_(ownsItems) {}
    // The source is left empty, so its destructor deletes nothing that moved here.
    TDPtrList(TDPtrList&& other) noexcept : ownsItems_(other.ownsItems_), items_(std::exchange(other.items_, {})) {}
    // The former items go into `other` with their ownership flag, and are deleted with it if this
    // list owned them.
    TDPtrList& operator=(TDPtrList other) noexcept {
        std::swap(ownsItems_, other.ownsItems_);
        items_.swap(other.items_);
        return *this;
    }
    ~TDPtrList() { RemoveAll(); }

    void AddTail(T* item) { items_.push_back(item); }
    /// Appends a new item to an owning list.
    template <class... Arguments>
    T& Emplace(Arguments&&... arguments) {
        // Held by a smart pointer until the list has it, in case appending throws.
        auto item = std::make_unique<T>(std::forward<Arguments>(arguments)...);
        AddTail(item.get());
        return *item.release();
    }
    void RemoveAll() {
        if (ownsItems_) {
            for (T* item : items_) delete item;
        }
        items_.clear();
    }

    int Length() const { return static_cast<int>(items_.size()); }
    // An index out of range throws; a negative one turns into a huge one.
    T* GetAt(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    bool ownsItems_;
    std::vector<T*> items_;
};
