// The parameter map: typed values under case-sensitive names, in the order in which they were first set.
//
// It tells an absent key from a zero and from a null id, and a write replaces both value and type. It is made for a
// few dozen keys in each of very many objects: the text of a key is kept once for the whole process, and a read scans
// a short array of hashes without allocating. It is not thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cad/runtime/status.h"
#include "kernel/xdata.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbObject;

class TDbXDataMap {
public:
    using Key = std::wstring_view;

    class Entry {
    public:
        /// Null-terminated, and valid for as long as the kernel is loaded.
        Key key() const;
        const TXData& value() const { return value_; }

    private:
        friend class TDbXDataMap;
        std::uint32_t hash_ = 0;
        std::uint32_t keyNumber_ = 0;
        TXData value_;
    };

    /// Null when the key is absent. Valid until the map changes.
    const TXData* Lookup(Key key) const;
    bool Has(Key key) const { return Lookup(key) != nullptr; }

    /// Answers whether the key holds a value of that type, and otherwise leaves `value` as it was.
    template <class T>
    bool GetAt(Key key, T& value) const {
        const TXData* data = Lookup(key);
        return data && data->Get(value);
    }
    template <class T>
    std::optional<T> Find(Key key) const {
        const TXData* data = Lookup(key);
        return data ? data->As<T>() : std::nullopt;
    }
    template <class T>
    T Get(Key key, T fallback) const {
        GetAt(key, fallback);
        return fallback;
    }
    CString Get(Key key, const wchar_t* fallback) const { return Get(key, CString(fallback)); }

    /// An empty value removes the key. The flag is accepted for the callers that pass one and changes nothing.
    void SetAt(Key key, TXData value, int flag = 0);
    bool Remove(Key key);

    /// The length of the list under the key; 0 when there is none.
    int Count(Key key) const;
    /// An element of a list of maps, without a copy; null when there is none. Valid until the map changes.
    const TDbXDataMap* MapAt(Key key, int index) const;
    bool GetAt(Key key, int index, TDbXDataMap& element) const;
    bool GetAt(Key key, int index, CString& element) const;
    /// The list grows to hold the index, with empty elements in any gap. A negative index does nothing.
    void SetAt(Key key, int index, const TDbXDataMap& element);
    void SetAt(Key key, int index, const CString& element);

    void CopyFrom(const TDbXDataMap& other) { *this = other; }
    /// Removes every key.
    void Empty() {
        entries_.clear();
        held_ = 0;
    }
    /// Gives back the room kept for keys to come, for a map that is read whole and seldom grows after.
    void ShrinkToFit() { entries_.shrink_to_fit(); }
    bool IsEmpty() const { return entries_.empty(); }
    int Length() const { return static_cast<int>(entries_.size()); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    /// The same keys with the same values, in any order.
    bool operator==(const TDbXDataMap& other) const;

    /// A read replaces the whole map; a failed one leaves it as it was. Ids are filed as references, which is all it
    /// takes for them to follow a clone; the layers, styles and blocks they name go along to another drawing.
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

    /// The map as an object's extended data under an application name. Writing needs the object open for write.
    bool Read(const AcDbObject* object, const wchar_t* application);
    bool Write(AcDbObject* object, const wchar_t* application) const;

private:
    /// The value under the key, entered empty when it is absent.
    TXData& Slot(Key key);
    const TXData* Element(Key key, int index) const;
    void SetElement(Key key, int index, TXData element, const TXData& filler);

    std::vector<Entry> entries_;
    /// A bit for each key held, by a part of its hash, so that most searches for a key that the map does not hold
    /// end before they scan. A removed key leaves its bit set, which costs only a scan.
    std::uint64_t held_ = 0;
};

/// Named values that an entity or a drawing keeps beside its parameters.
class TEntityFields {
public:
    /// Gets a field's data: answers whether the field exists, and otherwise leaves `value` as it was.
    template <class T>
    bool GFD(std::wstring_view name, T& value) const {
        return fields_.GetAt(name, value);
    }
    /// Sets a field's data.
    void SFD(std::wstring_view name, TXData value) { fields_.SetAt(name, std::move(value)); }

    const TDbXDataMap& FieldMap() const { return fields_; }
    TDbXDataMap& FieldMap() { return fields_; }

private:
    TDbXDataMap fields_;
};
