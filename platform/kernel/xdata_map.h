// The parameter map: typed values under case-sensitive names, in the order in which they were first set.
//
// It tells an absent key from a zero and from a null id, and a write replaces both value and type. It is made for a
// few dozen keys in each of very many objects: the text of a key is kept once for the whole process, and a read
// compares the hash that its key carries (`TXDataKey`) with the entries' without allocating. Neither a map nor the
// maps together are thread-safe: a read notes where it found its key, for the next read of that key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/runtime/status.h"
#include "kernel/xdata.h"
#include "kernel/xdata_key.h"

class AcDbDwgFiler;
class AcDbDxfFiler;
class AcDbObject;

class TDbXDataMapReadLog;

class TDbXDataMap {
public:
    using Key = TXDataKey;

    class Entry {
    public:
        /// Null-terminated, and valid for as long as the kernel is loaded.
        std::wstring_view key() const;
        const TXData& value() const { return value_; }

    private:
        friend class TDbXDataMap;
        /// The key with the hash held, which a search of another map need not work out again.
        Key HashedKey() const;
        bool Is(Key key) const;

        std::uint32_t hash_ = 0;
        std::uint32_t keyNumber_ = 0;
        TXData value_;
    };

    TDbXDataMap() = default;
    TDbXDataMap(const TDbXDataMap&) = default;
    TDbXDataMap(TDbXDataMap&& other) noexcept;
    /// An assignment is a write of the map assigned to, and moving from a map writes that one too.
    TDbXDataMap& operator=(const TDbXDataMap& other);
    TDbXDataMap& operator=(TDbXDataMap&& other) noexcept;
    ~TDbXDataMap() = default;

    /// Null when the key is absent. Valid until the map changes.
    const TXData* Lookup(Key key) const;
    bool Has(Key key) const { return Lookup(key) != nullptr; }

    /// Answers whether the key holds a value of that type, and otherwise leaves `value` as it was.
    template <class T>
    bool GetAt(Key key, T& value) const {
        const TXData* data = Lookup(key);
        if (reading_) [[unlikely]]
            NoteRead(key, TypeAskedBy<T>());
        return data && data->Get(value);
    }
    template <class T>
    std::optional<T> Find(Key key) const {
        const TXData* data = Lookup(key);
        if (reading_) [[unlikely]]
            NoteRead(key, TypeAskedBy<T>());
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
        ++writes_;
    }
    /// Room for `count` keys in all, for a map that is about to be read whole.
    void Reserve(int count) { entries_.reserve(static_cast<std::size_t>(count)); }
    /// Gives back the room kept for keys to come, for a map that is read whole and seldom grows after.
    void ShrinkToFit() { entries_.shrink_to_fit(); }
    bool IsEmpty() const { return entries_.empty(); }
    /// A count that moves at every write of the map that changes it, its lists and maps included, however its owner is
    /// open (a value written again to the bit leaves it): one who keeps what it worked out from the map can see that
    /// the map has not changed since.
    std::uint32_t Writes() const { return writes_; }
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
    friend class TDbXDataMapReadLog;
    /// Reads a map from a file, entry by entry.
    friend class TDbXDataMapFiling;

    /// The type of value that a read into a T takes; kNone for one that takes any.
    template <class T>
    static constexpr TXData::Type TypeAskedBy() {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool> || std::is_enum_v<T>)
            return TXData::kInt;
        else if constexpr (std::is_same_v<T, double>)
            return TXData::kDouble;
        else if constexpr (std::is_same_v<T, CString> || std::is_same_v<T, std::wstring>)
            return TXData::kString;
        else if constexpr (std::is_same_v<T, AcGePoint3d> || std::is_same_v<T, AcGeVector3d>)
            return TXData::kPoint;
        else if constexpr (std::is_same_v<T, AcDbObjectId>)
            return TXData::kId;
        else if constexpr (std::is_same_v<T, AcGeMatrix3d>)
            return TXData::kMatrix;
        else if constexpr (std::is_same_v<T, AcGePoint3dArray>)
            return TXData::kPoints;
        else if constexpr (std::is_same_v<T, AcGeDoubleArray>)
            return TXData::kReals;
        else if constexpr (std::is_same_v<T, TDbXDataMap>)
            return TXData::kMap;
        else
            return TXData::kNone;
    }
    static void NoteRead(Key key, TXData::Type asked);

    /// The log that reads are noted in; null when none is open. Defined in the kernel alone, not inline, so that the
    /// reads inlined in each module see the one log.
    static TDbXDataMapReadLog* reading_;

    /// `Lookup` with a read log open: the read noted, then the search.
    const TXData* NotedLookup(Key key) const;
    /// The search of every entry, where the key was not found at the first place looked.
    const TXData* Scan(Key key) const;
    /// The value under the key, entered empty when it is absent.
    TXData& Slot(Key key);
    /// Room for a few more entries, for a map that has none to spare.
    void Grow();
    /// What `Enter` answers: the value's place, valid until the map changes; the key's text as every map keeps it,
    /// valid for as long as the kernel is loaded; and whether the map held the key.
    struct Entered {
        TXData& value;
        std::wstring_view key;
        bool wasHeld;
    };
    /// For a reader that fills the map entry by entry: `Slot`, and whether the map held the key, with one search.
    /// Counts as one write; what is set through the answer is not counted, and the reader sets a value or removes the
    /// key before any other use of the map.
    Entered Enter(Key key);
    /// For a reader that reads a map over a model that mostly holds the same keys in the same order (the map that the
    /// one read is to replace, or the keys of one read before it): where the entry of `model` at `index` has the key,
    /// enters it as `Enter` enters a key that the map does not hold, without working out its hash and number again.
    /// The reader makes sure that the map does not hold it. None where the key is another, and none while a read log
    /// is open, which `Enter` would note the key in.
    std::optional<Entered> EnterAsIn(const TDbXDataMap& model, std::size_t index, std::wstring_view key);
    /// Whether the map's first `count` entries have the keys of `other`'s, in their order, and the next one `key`.
    bool Continues(const TDbXDataMap& other, std::size_t count, std::wstring_view key) const;
    /// A model for `EnterAsIn`: the map's keys in their order, each with its value where that is a text of at most
    /// `longestText` characters, and with none otherwise. It holds no list, array or map, and is no map to read from.
    TDbXDataMap KeysAndTexts(std::size_t longestText) const;
    const TXData* Element(Key key, int index) const;
    void SetElement(Key key, int index, TXData element, const TXData& filler);

    std::vector<Entry> entries_;
    /// A bit for each key held, by a part of its hash, so that most searches for a key that the map does not hold
    /// end before they scan. A removed key leaves its bit set, which costs only a scan.
    std::uint64_t held_ = 0;
    std::uint32_t writes_ = 0;
};

/// While one is open, every read of a key from any map is noted in it, with each type of value that the read asked
/// for, so that a caller can tell which keys of a map were read and as what. The newest one opened takes the notes,
/// and closing it adds them to the one before, which so sees every read made while it was open. With none open a read
/// costs one test.
class TDbXDataMapReadLog {
public:
    TDbXDataMapReadLog() : outer_(TDbXDataMap::reading_) { TDbXDataMap::reading_ = this; }
    ~TDbXDataMapReadLog();
    TDbXDataMapReadLog(const TDbXDataMapReadLog&) = delete;
    TDbXDataMapReadLog& operator=(const TDbXDataMapReadLog&) = delete;

    /// While one lives, reads are noted in no log: for a read that is not made for the value's meaning.
    class Unheeded {
    public:
        Unheeded() : paused_(std::exchange(TDbXDataMap::reading_, nullptr)) {}
        ~Unheeded() { TDbXDataMap::reading_ = paused_; }
        Unheeded(const Unheeded&) = delete;
        Unheeded& operator=(const Unheeded&) = delete;

    private:
        TDbXDataMapReadLog* paused_;
    };

    /// Whether any map's key of that name was looked up, as whatever type.
    bool WasRead(TDbXDataMap::Key key) const;
    /// Whether a read of the key asked for a type that takes the value.
    bool Took(TDbXDataMap::Key key, const TXData& value) const;
    /// The type that the reads of the key asked for when none of them could take the value, which they then read as
    /// absent; kNone when one of them took it, when none asked for a type, or when the key was not read.
    TXData::Type MismatchOf(TDbXDataMap::Key key, const TXData& value) const;

private:
    friend class TDbXDataMap;
    void Note(std::wstring_view key, TXData::Type asked);

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view key) const { return std::hash<std::wstring_view>()(key); }
    };
    /// For each key read, each type asked for in the order first asked.
    std::unordered_map<std::wstring, std::vector<TXData::Type>, Hash, std::equal_to<>> reads_;
    TDbXDataMapReadLog* outer_;
};

/// Named values that an entity or a drawing keeps beside its parameters.
class TEntityFields {
public:
    /// Gets a field's data: answers whether the field exists, and otherwise leaves `value` as it was.
    template <class T>
    bool GFD(TDbXDataMap::Key name, T& value) const {
        return fields_.GetAt(name, value);
    }
    /// Sets a field's data.
    void SFD(std::wstring_view name, TXData value) { fields_.SetAt(name, std::move(value)); }

    const TDbXDataMap& FieldMap() const { return fields_; }
    TDbXDataMap& FieldMap() { return fields_; }

private:
    TDbXDataMap fields_;
};
