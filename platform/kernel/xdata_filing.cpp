// A map is stored in one form, whatever carries it: the number of entries, then for each its key, its type and its
// value. A carrier only has to store ints, reals, points, texts and ids, and to fail for good once a read goes wrong.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cwchar>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/files/dxf_input.h"
#include "cad/geometry/matrix.h"
#include "kernel/filing.h"
#include "kernel/xdata_map.h"

/// What of a map only its reader from a file may touch.
class TDbXDataMapFiling {
public:
    static TDbXDataMap::Entered Enter(TDbXDataMap& map, TDbXDataMap::Key key) { return map.Enter(key); }
    static std::optional<TDbXDataMap::Entered> EnterAsIn(TDbXDataMap& map, const TDbXDataMap& model, std::size_t index,
                                                         std::wstring_view key) {
        return map.EnterAsIn(model, index, key);
    }
    /// Whether `model` has the keys of `read`, its first `next` entries, in their order, and then `key`.
    static bool Continues(const TDbXDataMap& model, const TDbXDataMap& read, std::size_t next, std::wstring_view key) {
        return model.Continues(read, next, key);
    }
    static TDbXDataMap KeysAndTexts(const TDbXDataMap& map, std::size_t longestText) {
        return map.KeysAndTexts(longestText);
    }
};

namespace {

/// Keeps a damaged file from exhausting the stack.
constexpr int kMaxNesting = 64;
/// The most keys that a map's room is made for before they are read: more than any object's map holds.
constexpr int kKeysSetAside = 64;
/// The most keys of the maps that the DXF reader keeps the keys of: more than any object's map holds.
constexpr int kLongestKeptMap = 64;
/// The longest text that the DXF reader keeps with a map's keys: the names of services, classes and kinds that the
/// objects of a kind repeat are a few characters long.
constexpr std::size_t kLongestKeptText = 64;

class Sink {
public:
    virtual void Int(int value) = 0;
    virtual void Real(double value) = 0;
    virtual void Point(const AcGePoint3d& value) = 0;
    virtual void Text(std::wstring_view value) = 0;
    virtual void Id(AcDbObjectId value) = 0;

    /// False for a map that is nested too deeply to be read again.
    bool Map(const TDbXDataMap& map, int depth = 0) {
        Int(map.Length());
        for (const TDbXDataMap::Entry& entry : map) {
            Text(entry.key());
            if (!Value(entry.value(), depth)) return false;
        }
        return true;
    }

protected:
    ~Sink() = default;

private:
    template <class Array, class Element>
    void Each(const Array& array, void (Sink::*write)(Element)) {
        Int(array.length());
        for (const auto& element : array) (this->*write)(element);
    }

    bool Value(const TXData& value, int depth) {
        if (depth > kMaxNesting) return false;
        Int(value.GetType());
        switch (value.GetType()) {
            case TXData::kNone: break;
            case TXData::kInt: Int(*value.As<int>()); break;
            case TXData::kDouble: Real(*value.As<double>()); break;
            case TXData::kString: Text(*value.As<std::wstring>()); break;
            case TXData::kPoint: Point(*value.As<AcGePoint3d>()); break;
            case TXData::kId: Id(*value.As<AcDbObjectId>()); break;
            case TXData::kPoints: Each(*value.As<AcGePoint3dArray>(), &Sink::Point); break;
            case TXData::kReals: Each(*value.As<AcGeDoubleArray>(), &Sink::Real); break;
            case TXData::kMatrix: {
                const AcGeMatrix3d matrix = *value.As<AcGeMatrix3d>();
                for (int i = 0; i < 16; ++i) Real(matrix(i / 4, i % 4));
                break;
            }
            case TXData::kMap: return Map(*value.AsMap(), depth + 1);
            case TXData::kList:
                Int(static_cast<int>(value.AsList()->size()));
                return std::ranges::all_of(*value.AsList(), [&](const TXData& item) { return Value(item, depth + 1); });
        }
        return true;
    }
};

/// Reads what a carrier holds, through the carrier's own reads (`Self`'s), which are not virtual: a drawing of a
/// building reads some millions of them.
template <class Self>
class Source {
public:
    /// With `overHeld`, the map read is entered over the one held, which it mostly repeats, as undo reads a map back.
    bool ReadInto(TDbXDataMap& map, bool overHeld = false) {
        TDbXDataMap read = Map<true>(0, overHeld ? &map : nullptr);
        if (!self().Failed()) map = std::move(read);
        return !self().Failed();
    }

protected:
    /// Says what of a map that is read is not kept as it stood; a carrier that cannot say it passes over it.
    void Warn(const std::wstring& /*text*/) {}
    // A carrier may keep the keys of maps that the whole maps it holds are likely to repeat, so that each is read as
    // over the keys of one read before it. These keep none.

    /// The keys that a whole map of `count` keys most likely repeats.
    const TDbXDataMap* Likely(int /*count*/) { return nullptr; }
    /// Other kept keys that begin with those of `read`, which holds the first `next` keys read, in their order, and go
    /// on with `key`.
    const TDbXDataMap* Instead(int /*count*/, const TDbXDataMap& /*read*/, std::size_t /*next*/,
                               std::wstring_view /*key*/) {
        return nullptr;
    }
    /// Told of each whole map read: `repeated` is the kept keys that it had, all of them and no others, if any.
    void Note(int /*count*/, const TDbXDataMap& /*map*/, const TDbXDataMap* /*repeated*/) {}

    /// Whether a map's key comes next, for a carrier that can look ahead: the key stays unread.
    bool IsKeyNext() { return false; }
    /// Told that item `item` (from 1) of the list being read, a map, has more entries than its count says, which are
    /// passed over.
    void NoteEntriesPastCount(std::size_t /*item*/) {}
    /// Whether an item's type comes next, for a carrier that can look ahead: the type stays unread. Where it comes,
    /// `NextGroup` names its group for warnings.
    bool IsTypeNext() { return false; }
    std::wstring NextGroup() { return {}; }
    /// Told that `list` holds more items than its count says, which are not kept, from the group `from` on.
    void NoteItemsPastCount(const std::wstring& /*list*/, const std::wstring& /*from*/) {}
    /// Where the group that the next read takes stands, for a carrier that can name it later by `GroupAt`; 0 for one
    /// that cannot.
    std::size_t Mark() { return 0; }
    std::wstring GroupAt(std::size_t /*mark*/) { return {}; }

    /// The key of the entry being read, for warnings: that of the innermost map being read.
    std::wstring_view key() const { return key_; }
    /// Told that the entry just read, its value and all, has an empty key, which `whose` names and which comes before
    /// `mark`: it is not kept. `isSimple` where the value is no map or list, whose group was read last.
    void NoteNamelessKey(const std::wstring& /*whose*/, std::size_t /*mark*/, bool /*isSimple*/) {}
    /// Reads an integer that is a value, an entry's or else a list's item (`isItem`); empty where it is not kept.
    std::optional<int> IntValue(bool /*isItem*/) { return self().Int(); }
    /// Reads an entry's key, as a text; `isFirst` where it is its map's first.
    std::wstring_view Key(bool /*isFirst*/) { return self().Text(); }
    /// What a carrier that fails for want of a key adds to its error: where the key may be lost, if a list of the map
    /// being read had items past its count, which a key lost after the list cannot be told from until the map comes
    /// up one entry short.
    const std::wstring* KeyMayBeLost() const {
        const void* const reading = open_ ? static_cast<const void*>(open_) : this;
        return readPast_.map == reading ? &readPast_.said : nullptr;
    }
    /// What a carrier that fails where a group of another code stands adds to its error otherwise: the first place in
    /// the whole map where a count may have been too high, which read what follows it out of its place, if any.
    const std::wstring* CountMayBeHigh() const { return suspect_.mark != 0 ? &suspect_.said : nullptr; }

    /// Fails the read at the group just read, which stands where `expected` belongs, at `where` in the map or else
    /// after the key read last; a carrier that cannot say where fails as for any other fault.
    void Refuse(const std::wstring& /*expected*/, const std::wstring& /*where*/ = {}) { self().Fail(); }

private:
    /// Where an item of a list is read: its number, from 1, the count of the list, and the place of the list where it
    /// is itself an item of a list.
    struct ListPlace {
        std::size_t item;
        int count;
        const ListPlace* outer;
    };

    /// An inner list that ended where the next item of the list that holds it begins, as an inner list ends at the
    /// end of the holding list's item: had its count fallen short, the items past it would be read as that list's
    /// from there on.
    struct InnerEnd {
        int noted = 0;         ///< How many inner lists ended so.
        std::size_t item = 0;  ///< The item of the holding list that began there, from 1.
        std::wstring list;     ///< The inner list, for warnings.
        std::wstring from;     ///< The group that began that item.
        /// What the inner list noted in turn, where exactly one list inside it ended so: any of them may have fallen
        /// short.
        std::unique_ptr<InnerEnd> deeper;
    };

    /// A map or a list being read, innermost first: how many of its entries or items are left, the one being read
    /// with them, and for a list its items read so far and what its inner lists noted.
    struct Open {
        const int* left = nullptr;
        TXData::List* list = nullptr;
        InnerEnd* inner = nullptr;
        const Open* outer = nullptr;
    };

    Self& self() { return static_cast<Self&>(*this); }

    /// Reads a count and that many items. Nothing is set aside for a count that the data may not bear out.
    template <class ReadItem>
    void Repeat(ReadItem readItem) {
        Repeat([](int) {}, readItem);
    }

    /// The same, with `prepare` told the count first, where the carrier has not failed. What it sets aside must be
    /// bounded, whatever the count. A map or list read so is `open` while its items are read.
    template <class Prepare, class ReadItem>
    void Repeat(Prepare prepare, ReadItem readItem, Open* open = nullptr) {
        int count = self().Int();
        if (count < 0) self().Refuse(L"a count of zero or more");
        if (!self().Failed()) prepare(count);
        if (open) {
            open->left = &count;
            open->outer = std::exchange(open_, open);
        }
        for (; count > 0 && !self().Failed(); --count) readItem();
        if (open) open_ = open->outer;
    }

    template <class Array, class ReadElement>
    Array Collect(ReadElement readElement) {
        Array array;
        Repeat([&] { array.push_back(readElement()); });
        return array;
    }

    /// `model` is a map that the one read is to replace, or else the keys of one read before that the carrier keeps.
    /// While each key read is the one that `model` has next, the map cannot hold it yet, since `model` holds each key
    /// once: it is entered as `model` has it, and a text the same as `model`'s there is shared. From the first other
    /// key on, every key is entered by its hash, unless the carrier keeps other keys that go on from there as the keys
    /// read do. `isWhole` tells the whole map, at depth 0, from the maps that are values in it.
    template <bool isWhole = false>
    TDbXDataMap Map(int depth, const TDbXDataMap* model = nullptr) {
        // A map read as a value, itself or in a list, gives back the key of the entry that holds it when it ends, so
        // that a warning about what follows it in a list names that entry.
        const std::wstring_view holder = key_;
        TDbXDataMap map;
        // Where no map is to be replaced, a whole map is read as over keys that the carrier keeps, which are no more
        // than a guess: they serve while the keys come as they have them, and others may serve from where they fail.
        const bool mayGuess = !model && depth == 0;
        int count = 0;
        // Room for the keys at once, rather than growing to them and shrinking back, but only for as many as a map
        // of the objects' own holds, since a damaged count may name many more than the data bears out.
        const auto setAside = [&](int told) {
            count = told;
            map.Reserve(std::min(count, kKeysSetAside));
            if (mayGuess) model = self().Likely(count);
        };
        std::size_t next = 0;  ///< The entry of `model` that the next key is looked for at.
        bool isFirst = true;
        const auto readEntry = [&] {
            const bool isFirstKey = std::exchange(isFirst, false);
            // The text read is good only until the next read; the map keeps the key's text for good.
            const std::wstring_view text = self().Key(isFirstKey);
            if (text.empty()) [[unlikely]]
                return ReadNameless(depth, isFirstKey, holder);
            const TXData* was = nullptr;
            const auto enterAsIn = [&] {
                auto entered = TDbXDataMapFiling::EnterAsIn(map, *model, next, text);
                if (entered) was = &model->begin()[static_cast<std::ptrdiff_t>(next++)].value();
                return entered;
            };
            const auto enter = [&] {
                if (model) {
                    if (const auto entered = enterAsIn()) return *entered;
                    // Only a map that holds all the keys read so far can be read as over another from here.
                    const bool canSwitch = mayGuess && map.Length() == static_cast<int>(next);
                    model = canSwitch ? self().Instead(count, map, next, text) : nullptr;
                    if (model) {
                        if (const auto entered = enterAsIn()) return *entered;
                        model = nullptr;
                    }
                }
                return TDbXDataMapFiling::Enter(map, text);
            };
            const auto [value, key, wasHeld] = enter();
            key_ = key;
            if (wasHeld && !self().Failed()) {
                self().Warn(L"the map has the key \"" + std::wstring(key) + L"\" twice; the last is kept");
            }
            // The value read replaces the one held, in its place.
            value = Value(depth, was);
            if (value.IsEmpty()) map.Remove(key);
        };
        // A list that is a value of the whole map is followed by its next key or by its end, and never by an item:
        // the whole map need not be open for a list to tell that.
        if constexpr (isWhole) {
            Repeat(setAside, readEntry);
        } else {
            Open open;
            Repeat(setAside, readEntry, &open);
            // Another map may be read where this one was.
            if (readPast_.map == &open) [[unlikely]]
                readPast_.map = nullptr;
        }
        map.ShrinkToFit();
        key_ = holder;
        if (mayGuess && !self().Failed()) {
            const bool isRepeat = model && next == static_cast<std::size_t>(model->Length());
            self().Note(count, map, isRepeat ? model : nullptr);
        }
        return map;
    }

    /// An entry whose key is empty, a key that lost its name, names nothing that an object reads: its value is read,
    /// named and not kept. `holder` is the entry that holds the map, if any.
    [[gnu::noinline]] void ReadNameless(int depth, bool isFirstKey, std::wstring_view holder) {
        const std::wstring whose =
            isFirstKey ? (holder.empty() ? std::wstring(L"the map's first key")
                                         : L"the first key of the map in the entry \"" + std::wstring(holder) + L'"')
                       : L"the map's key after the entry \"" + std::wstring(key_) + L'"';
        const std::size_t mark = self().Mark();
        const int type = Value(depth).GetType();
        if (!self().Failed()) self().NoteNamelessKey(whose, mark, type != TXData::kMap && type != TXData::kList);
    }

    /// `was` is the value that the one read replaces, if any: a text the same as it shares its room. `place` is the
    /// place of an item of a list.
    TXData Value(int depth, const TXData* was = nullptr, const ListPlace* place = nullptr) {
        const int type = self().Int();
        if (depth > kMaxNesting) [[unlikely]] {
            RefuseDepth();
            return {};
        }
        switch (type) {
            case TXData::kNone: return {};
            case TXData::kInt: {
                const std::optional<int> value = self().IntValue(place != nullptr);
                return value ? TXData(*value) : TXData();
            }
            case TXData::kDouble: return self().Real();
            case TXData::kString: {
                const std::wstring_view text = self().Text();
                const std::wstring* held = was ? was->AsText() : nullptr;
                return held && *held == text ? *was : TXData(text);
            }
            case TXData::kPoint: return self().Point();
            case TXData::kId: return self().Id();
            case TXData::kPoints: return Collect<AcGePoint3dArray>([&] { return self().Point(); });
            case TXData::kReals: return Collect<AcGeDoubleArray>([&] { return self().Real(); });
            case TXData::kMatrix: {
                AcGeMatrix3d matrix;
                for (int i = 0; i < 16; ++i) matrix(i / 4, i % 4) = self().Real();
                return matrix;
            }
            case TXData::kMap: return TXData(Map(depth + 1));
            case TXData::kList: return TXData(List(depth, place));
            default: RefuseType(place); return {};
        }
    }

    /// A type that no value has, where an entry's value or a list's item begins. A list that is an item of a list is
    /// named by its place in the one that holds it, up to the list of the entry.
    [[gnu::noinline]] void RefuseType(const ListPlace* place) {
        if (!place) return self().Refuse(L"the type of a value");
        self().Refuse(L"the type of a value", L"at item " + std::to_wstring(place->item) + L" of the " +
                                                  std::to_wstring(place->count) + L" that " + ListName(place->outer) +
                                                  L" counts");
    }

    /// The list whose own place is `outer` where it is an item of a list, for warnings.
    std::wstring ListName(const ListPlace* outer) const {
        std::wstring list;
        for (; outer; outer = outer->outer) {
            list += L"the list that is item ";
            list += std::to_wstring(outer->item);
            list += L" of ";
        }
        list += L"the list \"";
        list += key();
        list += L"\"";
        return list;
    }

    /// A value inside more maps and lists than any object's map holds, where its type has been read: the bound keeps a
    /// damaged or hostile file off the stack.
    [[gnu::noinline]] void RefuseDepth() {
        self().Refuse(L"a value nested at most " + std::to_wstring(kMaxNesting) + L" deep in maps and lists");
    }

    /// The items of a list that is the value of an entry at `depth`. A map among them that a key follows, where the
    /// next item's type belongs, holds more entries than its count says: as for a whole map, those past the count are
    /// not kept. After the last item a key may be the next entry's of the map that holds the list, and is left to it.
    /// `outer` is the list's own place where it is an item of a list.
    TXData::List List(int depth, const ListPlace* outer) {
        TXData::List list;
        int count = 0;
        int left = 0;
        InnerEnd inner;
        Open open{nullptr, &list, &inner};
        // The first item of another kind than the first, where the carrier can name it.
        std::size_t otherKind = 0;
        std::size_t otherItem = 0;
        Repeat([&](int told) { count = left = told; },
               [&] {
                   const ListPlace place{list.size() + 1, count, outer};
                   const std::size_t mark = self().Mark();
                   list.push_back(Value(depth + 1, nullptr, &place));
                   if (mark != 0 && otherKind == 0 && list.size() > 1 && KindOf(list.back()) != KindOf(list.front()))
                       [[unlikely]] {
                       otherKind = mark;
                       otherItem = list.size();
                   }
                   if (--left > 0 && list.back().GetType() == TXData::kMap && self().IsKeyNext()) {
                       self().NoteEntriesPastCount(list.size());
                       // Each entry's key, then its value, as the map's own are read.
                       while (self().IsKeyNext() && !self().Failed()) {
                           self().Key(false);
                           Value(depth + 2);
                       }
                   }
               },
               &open);
        if (self().Failed()) return list;
        if (otherKind != 0) [[unlikely]]
            SuspectItems(otherKind, outer, otherItem, count);
        ReadItemsPastCount(list, depth, outer, inner);
        return list;
    }

    /// A list read whole whose item `item` of the `count` that it counts, at `mark`, is of another kind than its
    /// first: where the count is too high, its items end there, and it took for its own what follows them.
    [[gnu::noinline]] void SuspectItems(std::size_t mark, const ListPlace* outer, std::size_t item, int count) {
        Suspect(mark, ListName(outer) + L" may count more items than it holds: its items end before group " +
                          self().GroupAt(mark) + L", its item " + std::to_wstring(item) + L" of the " +
                          std::to_wstring(count) + L" that it counts, which is of another kind than its first");
    }

    /// Keeps what `said` says of `mark` for an error of the whole map, where it is the first such place.
    void Suspect(std::size_t mark, std::wstring said) {
        if (suspect_.mark == 0 || mark < suspect_.mark) suspect_ = {mark, std::move(said)};
    }

    /// What tells the items of one list from another's, where the items of each are alike: their type, and the number
    /// of a map's entries.
    static std::pair<int, int> KindOf(const TXData& item) {
        const TDbXDataMap* const map = item.AsMap();
        return {item.GetType(), map ? map->Length() : 0};
    }

    /// The innermost map or list that has entries or items left where the list being read ends, which reads what
    /// follows it: none at the end of the whole map. `endsToo` tells whether a list that holds this one ends there.
    const Open* NextReader(bool& endsToo) const {
        endsToo = false;
        for (const Open* open = open_; open; open = open->outer) {
            if (*open->left > 1) return open;
            endsToo = endsToo || open->list;
        }
        return nullptr;
    }

    /// A list whose count fell short has items past it, which begin with a type where a map's key or the end of the
    /// whole map belongs: as for a map's entries past its count, they are read and not kept. Where lists end
    /// together, the items past the count are taken for the outermost's; its inner lists leave them to it, since
    /// they lose the same items. Where the next item of a list that holds this one belongs instead, they cannot be
    /// told from that list's, nor a count of the inner list that fell short from one of the holding list: the place
    /// is noted, and where the holding list then has items past its own count, the kinds of the items may tell which
    /// (`KeepInOwnLists`). Where they cannot, the warning names the lists, and the reading is a guess: where one inner
    /// list was noted and the holding list has as many items past its count as follow it, they are taken for the inner
    /// list's, and the items past the holding list's count for its own, in their place. A key lost after the list
    /// cannot be told from items past its count either, until the map that reads on comes up one entry short: the
    /// first group read past the count is kept for that map's error.
    [[gnu::noinline]] void ReadItemsPastCount(TXData::List& list, int depth, const ListPlace* outer, InnerEnd& inner) {
        bool endsToo = false;
        const Open* reader = NextReader(endsToo);
        if (endsToo || !self().IsTypeNext()) return;
        if (reader && reader->list) {
            InnerEnd& noted = *reader->inner;
            // The holding list is reading the item that ends here: the next is the one after it.
            if (noted.noted++ == 0) {
                noted = {1, reader->list->size() + 2, ListName(outer), self().NextGroup(), nullptr};
                if (inner.noted == 1) noted.deeper = std::make_unique<InnerEnd>(std::move(inner));
            }
            return;
        }
        const std::size_t mark = self().Mark();
        const std::wstring from = self().NextGroup();
        if (!readPast_.map) {
            readPast_ = {reader ? static_cast<const void*>(reader) : this,
                         L"a key may be lost before group " + from + L", which was read as an item past the count of " +
                             ListName(outer)};
        }
        // Where a map that holds the list reads on, its own count may be the one too high, which an error after it
        // then says.
        if (reader && mark != 0) {
            Suspect(mark, L"the map that holds " + ListName(outer) +
                              L" may count more entries than it holds, or have lost a key, before group " + from +
                              L", which was read as an item past the count of " + ListName(outer));
        }
        TXData::List past;
        // Read as items that others follow, so that an inner list among them takes none of them for its own.
        InnerEnd ofPast;
        const int more = 2;
        const Open open{&more, &past, &ofPast, open_};
        open_ = &open;
        while (!self().Failed() && self().IsTypeNext()) {
            const ListPlace place{list.size() + past.size() + 1, static_cast<int>(list.size()), outer};
            past.push_back(Value(depth + 1, nullptr, &place));
        }
        open_ = open.outer;
        if (self().Failed()) return;
        if (inner.noted == 0) return self().NoteItemsPastCount(ListName(outer), from);
        std::vector<std::wstring> lists;
        if (inner.noted == 1 && KeepInOwnLists(list, outer, inner, past, from, lists)) return;
        const std::size_t first = inner.item - 1;
        if (inner.noted == 1 && first + past.size() <= list.size()) {
            const auto taken = list.begin() + static_cast<std::ptrdiff_t>(first);
            list.erase(taken, taken + static_cast<std::ptrdiff_t>(past.size()));
            std::ranges::move(past, std::back_inserter(list));
            return NoteItemsOfEither(inner, lists, ListName(outer), inner.item, past.size(), inner.from);
        }
        NoteItemsOfEither(inner, lists, ListName(outer), list.size() + 1, past.size(), from);
    }

    /// One of the lists that may have fallen short: its items as read, and how many of them are its own whichever
    /// fell short (all, for the innermost); `end` is what it noted of the list inside it.
    struct Level {
        TXData::List items;
        std::size_t own = 0;
        const InnerEnd* end = nullptr;
    };

    /// The list that a value ends with, through the last entries of maps: the inner list that ended with it.
    static const TXData::List* EndingList(const TXData& value) {
        for (const TXData* at = &value;;) {
            if (const TXData::List* const list = at->AsList()) return list;
            const TDbXDataMap* const map = at->AsMap();
            if (!map || map->IsEmpty()) return nullptr;
            at = &std::prev(map->end())->value();
        }
    }

    /// `value` with the list that it ends with given `items`.
    static TXData WithEndingList(const TXData& value, TXData::List items) {
        const TDbXDataMap* const map = value.AsMap();
        if (!map) return TXData(std::move(items));
        TDbXDataMap copy = *map;
        const TDbXDataMap::Entry& last = *std::prev(map->end());
        copy.SetAt(last.key(), WithEndingList(last.value(), std::move(items)));
        return TXData(copy);
    }

    /// The lists that `inner` noted, each ending with an item of the one that holds it, up to `list`, one of which
    /// fell short by as many items as `past` holds: the items read after the innermost ended are then its next ones,
    /// and those of the lists that hold it, in turn. Each list read so is one reading, and it is the file's where it
    /// alone keeps in each list only items of a kind that the list holds before them (any, for a list that holds none
    /// before them), of those items that the readings place in different lists. Then each item is kept in its own list
    /// and named, or the items past the count of `list` are not kept where it is the one that fell short. Otherwise
    /// `lists` names the lists that may have fallen short, inner first.
    bool KeepInOwnLists(TXData::List& list, const ListPlace* outer, const InnerEnd& inner, const TXData::List& past,
                        const std::wstring& from, std::vector<std::wstring>& lists) {
        // Outermost first while they are found.
        std::vector<Level> levels;
        levels.push_back({list, inner.item - 1, &inner});
        for (const InnerEnd* end = &inner; end; end = end->deeper.get()) {
            const TXData::List& holder = levels.back().items;
            const TXData::List* const ended =
                end->item >= 2 && end->item - 2 < holder.size() ? EndingList(holder[end->item - 2]) : nullptr;
            const std::size_t own = !ended ? 0 : end->deeper ? end->deeper->item - 1 : ended->size();
            if (!ended || own > ended->size()) {
                lists = {inner.list, ListName(outer)};
                return false;
            }
            levels.push_back({*ended, own, end->deeper.get()});
        }
        std::ranges::reverse(levels);
        const std::size_t count = levels.size();
        const auto nameOf = [&](std::size_t level) {
            return level + 1 < count ? levels[level + 1].end->list : ListName(outer);
        };
        std::vector<const TXData*> read;
        for (std::size_t level = 1; level < count; ++level) {
            const TXData::List& items = levels[level].items;
            for (std::size_t at = levels[level].own; at < items.size(); ++at) read.push_back(&items[at]);
        }
        for (const TXData& item : past) read.push_back(&item);
        // The list that the reading in which `level` fell short gives the item read `at`th.
        const auto placed = [&](std::size_t shortOne, std::size_t at) {
            for (std::size_t level = 0; level < count; ++level) {
                const std::size_t more = levels[level].items.size() - levels[level].own;
                const std::size_t slots = more + (level == shortOne ? past.size() : 0);
                if (at < slots) return level;
                at -= slots;
            }
            return count - 1;
        };
        const auto fits = [&](const TXData& item, const Level& level) {
            return level.own == 0 ||
                   std::any_of(level.items.begin(), level.items.begin() + static_cast<std::ptrdiff_t>(level.own),
                               [&](const TXData& ownItem) { return KindOf(ownItem) == KindOf(item); });
        };
        std::vector<std::size_t> readings;
        for (std::size_t shortOne = 0; shortOne < count; ++shortOne) {
            bool isFile = true;
            for (std::size_t at = 0; at < read.size() && isFile; ++at) {
                const std::size_t level = placed(shortOne, at);
                bool moves = false;
                for (std::size_t other = 0; other < count && !moves; ++other) moves = placed(other, at) != level;
                isFile = !moves || fits(*read[at], levels[level]);
            }
            if (isFile) readings.push_back(shortOne);
        }
        if (readings.size() != 1) {
            if (readings.empty()) {
                for (std::size_t level = 0; level < count; ++level) readings.push_back(level);
            }
            for (const std::size_t level : readings) lists.push_back(nameOf(level));
            return false;
        }
        const std::size_t shortOne = readings.front();
        if (shortOne + 1 == count) {
            self().NoteItemsPastCount(ListName(outer), from);
            return true;
        }
        std::vector<TXData::List> kept(count);
        std::size_t next = 0;
        for (std::size_t level = 0; level < count; ++level) {
            const Level& was = levels[level];
            kept[level].assign(was.items.begin(), was.items.begin() + static_cast<std::ptrdiff_t>(was.own));
            const std::size_t slots = was.items.size() - was.own + (level == shortOne ? past.size() : 0);
            for (std::size_t n = 0; n < slots; ++n) kept[level].push_back(*read[next++]);
            if (level > 0) {
                TXData& holding = kept[level][was.own - 1];
                holding = WithEndingList(holding, std::move(kept[level - 1]));
            }
        }
        list = std::move(kept.back());
        NoteItemsKept(nameOf(shortOne), nameOf(shortOne + 1), past.size(), levels[shortOne + 1].end->from);
        return true;
    }

    /// `count` items past the count of `list`, from the group `from`, which their kinds tell from those of `holder`,
    /// that holds it, are kept in it.
    void NoteItemsKept(const std::wstring& list, const std::wstring& holder, std::size_t count,
                       const std::wstring& from) {
        const bool isOne = count == 1;
        self().Warn(list + L" holds more items than its count says; " +
                    (isOne ? std::wstring(L"the one") : L"the " + std::to_wstring(count)) +
                    L" past the count, from group " + from + (isOne ? L", is" : L", are") + L" kept in it, since " +
                    (isOne ? L"its kind tells it" : L"their kinds tell them") + L" from the items of " + holder +
                    L" that holds it");
    }

    /// Items past a count that may be those of `list` or of an inner list that `inner` noted, which of them cannot be
    /// told: `count` items are not kept, read as those of `list` from its item `item` on, from the group `from`.
    /// `lists` names, inner first, the lists that may have fallen short, where the inner list was the only one noted.
    void NoteItemsOfEither(const InnerEnd& inner, const std::vector<std::wstring>& lists, const std::wstring& list,
                           std::size_t item, std::size_t count, const std::wstring& from) {
        std::wstring text;
        if (inner.noted != 1) {
            text = inner.list + L", a later list that " + list + L" holds, or " + list + L" itself,";
        } else {
            for (std::size_t at = 0; at < lists.size(); ++at) {
                if (at > 0) text += at + 1 == lists.size() ? L", or " : L", ";
                text += lists[at];
                if (at > 0)
                    text += at + 1 == lists.size() && lists.size() > 2 ? L" that holds them" : L" that holds it";
            }
            text += L",";
        }
        text += L" holds more items than its count says, and which items are whose cannot be told; ";
        text += count == 1
                    ? L"the item read as item " + std::to_wstring(item)
                    : L"the items read as items " + std::to_wstring(item) + L" to " + std::to_wstring(item + count - 1);
        text += L" of " + list + L", from group " + from + (count == 1 ? L", is not kept" : L", are not kept");
        self().Warn(text);
    }

    /// The key of the entry being read, as its map keeps it. The map that holds it is not changed while a value is read
    /// into the entry, so the key stays good through a nested map's read.
    std::wstring_view key_;
    /// The innermost map or list being read.
    const Open* open_ = nullptr;
    /// The first group read as an item past a list's count, for the map that reads on after the list (the whole map as
    /// this source), which fails for want of a key where the key was lost instead: what its error adds then.
    struct ReadPast {
        const void* map = nullptr;
        std::wstring said;
    };
    ReadPast readPast_;
    /// The first place, by its mark, at which a count may have been too high, and what an error says of it.
    struct Suspected {
        std::size_t mark = 0;
        std::wstring said;
    };
    Suspected suspect_;
};

class BinarySink final : public Sink {
public:
    explicit BinarySink(AcDbDwgFiler& filer) : filer_(filer) {}

    void Int(int value) override { filer_.writeInt32(value); }
    void Real(double value) override { filer_.writeDouble(value); }
    void Point(const AcGePoint3d& value) override { filer_.writePoint3d(value); }
    void Text(std::wstring_view value) override { filer_.writeString(value); }
    /// An object cannot do without its blocks and styles, but it can without its neighbours.
    void Id(AcDbObjectId value) override {
        const AcRxClass* target = value.objectClass();
        const bool isRecord = target && target->isDerivedFrom(AcDbSymbolTableRecord::desc());
        isRecord ? filer_.writeHardPointerId(value) : filer_.writeSoftPointerId(value);
    }

private:
    AcDbDwgFiler& filer_;
};

class BinarySource final : public Source<BinarySource> {
public:
    explicit BinarySource(AcDbDwgFiler& filer) : filer_(filer) {}

    int Int() { return Next(&AcDbDwgFiler::readInt32); }
    double Real() { return Next(&AcDbDwgFiler::readDouble); }
    AcGePoint3d Point() { return Next(&AcDbDwgFiler::readPoint3d); }
    /// Good until the next read. Read into the one text, which keeps its room from one read to the next.
    std::wstring_view Text() {
        filer_.readString(&text_);
        return text_;
    }
    AcDbObjectId Id() { return Next(&AcDbDwgFiler::readSoftPointerId); }
    bool Failed() const { return filer_.filerStatus() != Acad::eOk; }
    void Fail() { filer_.setError(Acad::eFilerError, L"damaged parameter map"); }
    using Source::Warn;

private:
    template <class T>
    T Next(Acad::ErrorStatus (AcDbDwgFiler::*read)(T*)) {
        T value{};
        (filer_.*read)(&value);
        return value;
    }

    AcDbDwgFiler& filer_;
    std::wstring text_;
};

enum DxfCode { kDxfPoint = 11, kDxfReal = 40, kDxfInt = 90, kDxfText = 300, kDxfId = 340 };
/// A point's y and z have the code of its x plus one and two of these.
constexpr int kDxfCoordinateStep = 10;

class DxfSink final : public Sink {
public:
    explicit DxfSink(AcDbDxfFiler& filer) : filer_(filer) {}

    void Int(int value) override { filer_.writeInt(kDxfInt, value); }
    void Real(double value) override { filer_.writeDouble(kDxfReal, value); }
    void Point(const AcGePoint3d& value) override { filer_.writePoint3d(kDxfPoint, value); }
    void Text(std::wstring_view value) override { filer_.writeString(kDxfText, value); }
    void Id(AcDbObjectId value) override { filer_.writeObjectId(kDxfId, value); }

private:
    AcDbDxfFiler& filer_;
};

/// The keys of the last few maps of one number of keys that the DXF reader read, each with its short texts: what a map
/// read over them takes from them.
class KeptMaps {
public:
    const TDbXDataMap& Latest() const { return maps_[latest_]; }
    const TDbXDataMap* Having(const TDbXDataMap& read, std::size_t next, std::wstring_view key) {
        for (std::size_t way = 0; way < kWays; ++way) {
            if (way == latest_ || !TDbXDataMapFiling::Continues(maps_[way], read, next, key)) continue;
            latest_ = way;
            return &maps_[way];
        }
        return nullptr;
    }
    /// The keys of a map that repeated none are kept in place of those kept longest ago.
    void Note(const TDbXDataMap& map, const TDbXDataMap* repeated) {
        if (!repeated) {
            latest_ = std::exchange(oldest_, (oldest_ + 1) % kWays);
            maps_[latest_] = TDbXDataMapFiling::KeysAndTexts(map, kLongestKeptText);
        }
    }

    static constexpr std::size_t kWays = 4;

private:
    std::array<TDbXDataMap, kWays> maps_;
    std::size_t latest_ = 0;
    std::size_t oldest_ = 0;
};

/// The keys that the DXF reader keeps, by number of keys. Kept while the kernel is loaded, as the keys' texts are, and
/// from one file to the next, so their size is bounded: `KeptMaps::kWays` (4) sets of keys for each number up to
/// `kLongestKeptMap` (64), at most 8,320 entries in all, with texts of at most `kLongestKeptText` (64) characters,
/// which are shared with the maps read over them. They hold no list, array, matrix or nested map, so that an object's
/// own values of those kinds are shared with nothing and no closed drawing's are kept.
std::array<KeptMaps, kLongestKeptMap + 1> keptMaps;

class DxfSource final : public Source<DxfSource> {
public:
    explicit DxfSource(AcDbDxfFiler& filer)
        : filer_(filer), notes_(DxfNotesOf(filer)), namesTexts_(notes_ && notes_->namesTexts()) {}

    int Int() { return static_cast<int>(Next(kDxfInt).integer); }
    /// A value that 32 bits cannot hold is not kept where it is an entry's, which the map then lacks, and is kept as
    /// the nearest that they hold where it is a list's item, whose place the list keeps. One written as a real, such
    /// as "1.5", which only such a value comes with its text, is kept without its fraction. Each is named.
    std::optional<int> IntValue(bool isItem) {
        const AcDbDxfItem& item = Next(kDxfInt);
        const std::int64_t value = item.integer;
        if (value != static_cast<int>(value) || !item.text.empty()) [[unlikely]]
            return NameIntValue(value, isItem);
        return static_cast<int>(value);
    }
    double Real() { return Next(kDxfReal).real; }
    AcGePoint3d Point() {
        if (notes_) notes_->nameNextPoint(key());
        const AcDbDxfItem& item = Next(kDxfPoint);
        if (notes_) notes_->nameNextPoint({});
        if (!item.hasZ && !Failed()) Warn(L"the map's point \"" + std::wstring(key()) + L"\" has no z; it is 0 now");
        return item.point;
    }
    /// Good until the next read.
    [[gnu::always_inline]] std::wstring_view Text() { return NamedText(MapText::kValue); }
    [[gnu::always_inline]] std::wstring_view Key(bool isFirst) {
        return NamedText<true>(isFirst ? MapText::kFirstKey : MapText::kKey);
    }
    void NoteNamelessKey(const std::wstring& whose, std::size_t mark, bool isSimple) {
        Warn(whose + L" is empty, group " + GroupAt(mark - 1) + L": its entry's value" +
             (isSimple ? L", group " + filer_.describeItem() + L"," : std::wstring()) + L" is not kept");
    }
    AcDbObjectId Id() { return Next(kDxfId).id; }
    bool Failed() const { return filer_.filerStatus() != Acad::eOk; }
    void Fail() { filer_.setError(Acad::eBadDxfSequence, L"damaged parameter map"); }
    /// Names the group just read, of the code that belongs there, and what it should have been.
    void Refuse(const std::wstring& expected, const std::wstring& where = {}) {
        SetError(L"expected " + expected + L" inside the map, " + (where.empty() ? Where() : where) +
                 L", where group " + filer_.describeItem() + L" stands");
    }
    void Warn(const std::wstring& text) { filer_.addWarning(text); }
    /// A file holds many objects of each kind, whose maps have the same keys in the same order, and few kinds have
    /// maps of the same number of keys: the keys of the last few maps read of each number, of different keys, serve
    /// the next.
    const TDbXDataMap* Likely(int count) { return Kept(count) ? &Kept(count)->Latest() : nullptr; }
    const TDbXDataMap* Instead(int count, const TDbXDataMap& read, std::size_t next, std::wstring_view key) {
        return Kept(count) ? Kept(count)->Having(read, next, key) : nullptr;
    }
    void Note(int count, const TDbXDataMap& map, const TDbXDataMap* repeated) {
        if (Kept(count)) Kept(count)->Note(map, repeated);
    }
    bool IsKeyNext() { return NextCode() == kDxfText; }
    void NoteEntriesPastCount(std::size_t item) {
        Warn(L"the list \"" + std::wstring(key()) + L"\" has a map, its item " + std::to_wstring(item) +
             L", that holds more entries than its count says; those past the count, from group " +
             filer_.describeItem() + L", are not kept");
    }
    bool IsTypeNext() { return NextCode() == kDxfInt; }
    std::wstring NextGroup() const { return filer_.describeItem(); }
    std::size_t Mark() const { return notes_ ? notes_->nextMark() : 0; }
    std::wstring GroupAt(std::size_t mark) const { return notes_ ? notes_->describeMark(mark) : std::wstring(); }
    void NoteItemsPastCount(const std::wstring& list, const std::wstring& from) {
        Warn(list + L" holds more items than its count says; those past the count, from group " + from +
             L", are not kept");
    }

private:
    [[gnu::noinline]] std::optional<int> NameIntValue(std::int64_t value, bool isItem) {
        if (Failed()) return std::nullopt;
        constexpr std::int64_t kLeast = std::numeric_limits<int>::min();
        constexpr std::int64_t kMost = std::numeric_limits<int>::max();
        const bool isHeld = value >= kLeast && value <= kMost;
        const int kept = static_cast<int>(std::clamp(value, kLeast, kMost));
        const std::wstring holder = (isItem ? L"the list \"" : L"the map's entry \"") + std::wstring(key()) +
                                    L"\" holds group " + filer_.describeItem();
        Warn(holder +
             (isHeld ? std::wstring(L", which is not an integer")
                     : L", which is not within " + std::to_wstring(kLeast) + L" to " + std::to_wstring(kMost)) +
             (isHeld || isItem ? L"; it is kept as " + std::to_wstring(kept) : std::wstring(L"; it is not kept")));
        if (!isHeld && !isItem) return std::nullopt;
        return kept;
    }

    /// The code of the next group, which stays unread; none where the object ends.
    int NextCode() {
        if (filer_.readItem(&item_) != Acad::eOk) return 0;
        filer_.pushBackItem();
        return item_.code;
    }

    /// A text, named by its entry where the filer names texts, as a point is; `isKey` for a map's key.
    template <bool isKey = false>
    [[gnu::always_inline]] std::wstring_view NamedText(MapText place) {
        if (!namesTexts_) [[likely]]
            return Next<isKey>(kDxfText).text;
        notes_->nameNextText(key(), place);
        const std::wstring_view text = Next<isKey>(kDxfText).text;
        notes_->nameNextText({}, MapText::kValue);
        return text;
    }

    /// Good until the next read. Each read clears the one item, which is not made afresh for each. A map's groups are
    /// read as items, not fields. `isKey` for a map's key.
    template <bool isKey = false>
    [[gnu::always_inline]] const AcDbDxfItem& Next(int code) {
        if (filer_.readItem(&item_) != Acad::eOk || item_.code != code) [[unlikely]] {
            if constexpr (isKey) {
                UnexpectedKey();
            } else {
                Unexpected(code);
            }
        }
        return item_;
    }

    /// Where a key belongs, a group that the read fails at may stand where a key was lost before it, which the error
    /// then says.
    [[gnu::noinline]] void UnexpectedKey() { Unexpected(kDxfText, KeyMayBeLost()); }

    /// A group of a code that no part of a map has, neither a count's, a key's, a type's nor a value's, stands whole
    /// on its own: it is passed over and named, and the map is read on as it stood. A group of the map's codes where
    /// `code` belongs, or a subclass marker, leaves the map's structure lost: the read fails and names it, and what
    /// `more` says, if anything.
    [[gnu::noinline]] void Unexpected(int code, const std::wstring* more = nullptr) {
        // A read that found no group, at the end of the object's or before an embedded object, leaves the item clear.
        Acad::ErrorStatus read = item_.code == 0 ? Acad::eEndOfFile : filer_.filerStatus();
        const auto isForeign = [](int found) {
            return found != kDxfInt && found != kDxfText && found != kDxfReal && found != kDxfId &&
                   found != kDxfPoint && found != kDxfPoint + kDxfCoordinateStep &&
                   found != kDxfPoint + 2 * kDxfCoordinateStep && found != AcDbDxfFiler::kSubclassCode;
        };
        const std::wstring where = Where();
        for (; read == Acad::eOk && isForeign(item_.code); read = filer_.readItem(&item_)) {
            // Named here, a chunk is no proxy graphics that the filer names as past the entity's common data.
            Warn(L"group " + filer_.describeItem() + L" inside the map, " + where + L", is not kept");
            if (notes_) notes_->namedItemLost();
        }
        if (read == Acad::eOk && item_.code == code) return;
        std::wstring text = L"expected group code " + std::to_wstring(code);
        if (read == Acad::eOk)
            text += L" inside the map, " + where + L", where group " + filer_.describeItem() + L" stands";
        if (!more) more = CountMayBeHigh();
        if (more) text += L"; " + *more;
        SetError(std::move(text));
        item_ = {};
    }

    /// Where in the map the read is, for warnings.
    std::wstring Where() const {
        return key().empty() ? std::wstring(L"before its first key") : L"after the key \"" + std::wstring(key()) + L'"';
    }

    void SetError(std::wstring text) {
        // The message is a format, in which a text's percent signs stand for themselves.
        for (std::size_t at = 0; (at = text.find(L'%', at)) != std::wstring::npos; at += 2) text.insert(at, 1, L'%');
        filer_.setError(Acad::eBadDxfSequence, text);
    }

    static KeptMaps* Kept(int count) {
        return count > 0 && count <= kLongestKeptMap ? &keptMaps[static_cast<std::size_t>(count)] : nullptr;
    }

    AcDbDxfFiler& filer_;
    DxfFilerNotes* const notes_;
    const bool namesTexts_;
    AcDbDxfItem item_;
};

enum XDataCode { kXDataText = 1000, kXDataHandle = 1005, kXDataPoint = 1010, kXDataReal = 1040, kXDataInt = 1071 };

class XDataSink final : public Sink {
public:
    explicit XDataSink(const wchar_t* application) : items_{{AcDb::kDxfRegAppName, application}} {}

    void Int(int value) override { items_.emplace_back(kXDataInt, value); }
    void Real(double value) override { items_.emplace_back(kXDataReal, value); }
    void Point(const AcGePoint3d& value) override { items_.emplace_back(kXDataPoint, value); }
    void Text(std::wstring_view value) override { items_.emplace_back(kXDataText, value); }
    void Id(AcDbObjectId value) override { items_.emplace_back(kXDataHandle, Format(L"%I64X", value.handle())); }

    ResbufPtr Chain() const { return MakeResbufChain(items_.data(), items_.size()); }

private:
    std::vector<resbuf> items_;
};

class XDataSource final : public Source<XDataSource> {
public:
    XDataSource(const resbuf* first, const AcDbDatabase* database) : next_(first), database_(database) {}

    int Int() { return Next(kXDataInt).rint; }
    double Real() { return Next(kXDataReal).rreal; }
    AcGePoint3d Point() { return Next(kXDataPoint).rpoint; }
    /// Good until the next read.
    std::wstring_view Text() {
        text_ = Next(kXDataText).rstring;
        return text_;
    }
    AcDbObjectId Id() {
        const AcDbHandle handle = std::wcstoull(Next(kXDataHandle).rstring.c_str(), nullptr, 16);
        return database_ ? database_->idOfHandle(handle) : AcDbObjectId();
    }
    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }
    using Source::Warn;

private:
    resbuf::Value Next(int code) {
        if (!next_ || next_->restype != code) Fail();
        return failed_ ? resbuf::Value() : std::exchange(next_, next_->rbnext)->resval;
    }

    const resbuf* next_;
    const AcDbDatabase* database_;
    bool failed_ = false;
    std::wstring text_;
};

Acad::ErrorStatus Written(bool complete, AcDbFiler& filer) {
    return complete ? filer.filerStatus() : filer.setError(Acad::eFilerError, L"parameter map nested too deeply");
}

}  // namespace

Acad::ErrorStatus TDbXDataMap::dwgInFields(AcDbDwgFiler* filer) {
    // Undo reads each object's map back over the one that the undone edit left, which has the same keys in the same
    // order unless the edit added or removed one.
    BinarySource(*filer).ReadInto(*this, filer->filerType() == AcDb::kUndoFiler);
    return filer->filerStatus();
}

Acad::ErrorStatus TDbXDataMap::dwgOutFields(AcDbDwgFiler* filer) const {
    return Written(BinarySink(*filer).Map(*this), *filer);
}

Acad::ErrorStatus TDbXDataMap::dxfInFields(AcDbDxfFiler* filer) {
    DxfSource(*filer).ReadInto(*this);
    return filer->filerStatus();
}

Acad::ErrorStatus TDbXDataMap::dxfOutFields(AcDbDxfFiler* filer) const {
    return Written(DxfSink(*filer).Map(*this), *filer);
}

bool TDbXDataMap::Read(const AcDbObject* object, const wchar_t* application) {
    const ResbufPtr chain(object && application ? object->xData(application) : nullptr);
    return chain && XDataSource(chain->rbnext, object->database() ? object->database() : acdbCurDwg()).ReadInto(*this);
}

bool TDbXDataMap::Write(AcDbObject* object, const wchar_t* application) const {
    if (!object || !application) return false;
    XDataSink sink(application);
    return sink.Map(*this) && object->setXData(sink.Chain().get()) == Acad::eOk;
}
