// The platform's containers, as thin spellings of the standard ones.
//
// Indices are ints and always checked: one out of range throws std::out_of_range. Arrays of pointers own nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "system/wide_string.h"

[[noreturn]] void AfxThrowInvalidArgException();

/// What the two families of arrays share: storage, checked indexing and the standard container interface.
template <class T>
class CheckedArray {
public:
    using value_type = T;
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    CheckedArray() = default;
    CheckedArray(std::initializer_list<T> items) : items_(items) {}
    CheckedArray(std::vector<T> items) : items_(std::move(items)) {}
    template <std::input_iterator Iterator>
    CheckedArray(Iterator first, Iterator last) : items_(first, last) {}

    T& operator[](int index) { return items_[Checked(index, items_.size())]; }
    const T& operator[](int index) const { return items_[Checked(index, items_.size())]; }
    bool operator==(const CheckedArray&) const = default;

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void push_back(T item) { items_.push_back(std::move(item)); }
    const std::vector<T>& items() const { return items_; }

protected:
    static std::size_t Checked(int index, std::size_t limit) {
        if (index < 0 || static_cast<std::size_t>(index) >= limit) AfxThrowInvalidArgException();
        return static_cast<std::size_t>(index);
    }
    int Count() const { return static_cast<int>(items_.size()); }
    int Push(T item) {
        push_back(std::move(item));
        return Count() - 1;
    }
    void PushAll(const CheckedArray& other) {
        // By index, since an array may be appended to itself.
        for (std::size_t i = 0, count = other.size(); i < count; ++i) items_.push_back(other.items_[i]);
    }
    void Insert(int index, T item) { items_.insert(begin() + Checked(index, size() + 1), std::move(item)); }
    void Erase(int index) { items_.erase(begin() + Checked(index, size())); }
    void Resize(int count) { items_.resize(Checked(count, items_.max_size())); }

    std::vector<T> items_;
};

template <class T>
class AcArray : public CheckedArray<T> {
public:
    using CheckedArray<T>::CheckedArray;

    int length() const { return this->Count(); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return this->empty(); }
    void setLogicalLength(int count) { this->Resize(count); }

    T& at(int index) { return (*this)[index]; }
    const T& at(int index) const { return (*this)[index]; }
    T& first() { return at(0); }
    const T& first() const { return at(0); }
    T& last() { return at(length() - 1); }
    const T& last() const { return at(length() - 1); }
    T* asArrayPtr() { return this->data(); }
    const T* asArrayPtr() const { return this->data(); }

    /// Answers the new element's index.
    int append(T item) { return this->Push(std::move(item)); }
    void append(const AcArray& other) { this->PushAll(other); }
    void setAt(int index, T item) { at(index) = std::move(item); }
    void insertAt(int index, T item) { this->Insert(index, std::move(item)); }
    void removeAt(int index) { this->Erase(index); }
    void removeFirst() { removeAt(0); }
    void removeLast() { removeAt(length() - 1); }
    void removeAll() { this->items_.clear(); }
    void reverse() { std::reverse(this->begin(), this->end()); }

    /// The index of the first equal element, or -1.
    int find(const T& item) const {
        const auto found = std::find(this->begin(), this->end(), item);
        return found == this->end() ? -1 : static_cast<int>(found - this->begin());
    }
    bool contains(const T& item) const { return find(item) >= 0; }
    /// Removes the first equal element; false when there is none.
    bool remove(const T& item) {
        const int index = find(item);
        if (index >= 0) removeAt(index);
        return index >= 0;
    }
};

template <class T>
class CArray : public CheckedArray<T> {
public:
    using CheckedArray<T>::CheckedArray;

    int GetSize() const { return this->Count(); }
    int GetCount() const { return this->Count(); }
    bool IsEmpty() const { return this->empty(); }
    void SetSize(int count) { this->Resize(count); }

    const T& GetAt(int index) const { return (*this)[index]; }
    void SetAt(int index, T item) { (*this)[index] = std::move(item); }
    /// Answers the new element's index.
    int Add(T item) { return this->Push(std::move(item)); }
    void Append(const CArray& other) { this->PushAll(other); }
    void InsertAt(int index, T item) { this->Insert(index, std::move(item)); }
    void RemoveAt(int index) { this->Erase(index); }
    void RemoveAll() { this->items_.clear(); }
};

using CStringArray = CArray<CString>;
using CPtrArray = CArray<void*>;
using CDWordArray = CArray<std::uint32_t>;

/// A small map of texts that iterates, as (key, value) pairs, in insertion order.
class CMapStringToString {
public:
    void SetAt(std::wstring_view key, CString value) { (*this)[key] = std::move(value); }
    CString& operator[](std::wstring_view key);
    /// Leaves `value` alone when the key is absent.
    bool Lookup(std::wstring_view key, CString& value) const;
    void RemoveAll() { entries_.clear(); }

    int GetCount() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<std::pair<CString, CString>> entries_;
};
