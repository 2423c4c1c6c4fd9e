#include "kernel/xdata_map.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>
#include <utility>

#include "cad/geometry/matrix.h"

namespace {

/// The texts of all keys by their numbers, as the key table holds them: for a read, which need not pass the guard of
/// the table's creation, since any key that an entry holds was entered first.
const std::wstring_view* keyTexts = nullptr;

/// The texts are a few characters long: a call to compare them would cost more than comparing.
bool IsSameText(std::wstring_view held, std::wstring_view key) {
    if (held.size() != key.size()) return false;
    for (std::size_t at = 0; at < held.size(); ++at) {
        if (held[at] != key[at]) return false;
    }
    return true;
}

/// Every key that any map has held, each under a number.
class KeyTable {
public:
    static KeyTable& Instance() {
        static KeyTable table;
        return table;
    }

    /// The key's number, found by the hash that a map keeps with it, so that the text is not hashed again.
    std::uint32_t Intern(std::wstring_view key, std::uint32_t hash) {
        // A file's maps enter the same few dozen keys again and again: most are found where they were last found.
        Recent& recent = recent_[hash % kRecentSlots];
        if (recent.hash == hash && recent.number < views_.size() && IsSameText(views_[recent.number], key)) {
            return recent.number;
        }
        recent = {hash, Find(key, hash)};
        return recent.number;
    }

private:
    struct Recent {
        std::uint32_t hash = 0;
        std::uint32_t number = UINT32_MAX;
    };
    static constexpr std::size_t kRecentSlots = 256;

    std::uint32_t Find(std::wstring_view key, std::uint32_t hash) {
        const auto [first, end] = numbers_.equal_range(hash);
        for (auto found = first; found != end; ++found) {
            if (views_[found->second] == key) return found->second;
        }
        const auto number = static_cast<std::uint32_t>(views_.size());
        views_.emplace_back(texts_.emplace_back(key));
        numbers_.emplace(hash, number);
        keyTexts = views_.data();
        return number;
    }

    std::deque<std::wstring> texts_;
    std::vector<std::wstring_view> views_;
    std::unordered_multimap<std::uint32_t, std::uint32_t> numbers_;  ///< By hash.
    std::array<Recent, kRecentSlots> recent_{};                      ///< By a part of the hash.
};

/// The bit of a key's hash in a map's mask of the keys that it holds.
std::uint64_t BitOf(std::uint32_t hash) {
    return std::uint64_t{1} << (hash >> 26);
}

/// Where a key was last found, by its hash and the length of the map that held it. Maps made the same way hold their
/// keys in the same order, and maps of different kinds seldom have the same length, so that most reads find their key
/// at the first place they look. A wrong guess costs one comparison, and the read then scans as it would without one.
class FoundAt {
public:
    static std::uint8_t& Guess(std::uint32_t hash, std::size_t length) {
        // A multiplicative hash of the length spreads maps of nearby lengths over the table.
        const std::uint32_t slot = (hash ^ (static_cast<std::uint32_t>(length) * 2654435761U)) >> (32 - kSlotBits);
        return guesses_[slot];
    }
    /// A guess is kept in a byte.
    static constexpr std::size_t kFarthest = 255;

private:
    static constexpr int kSlotBits = 12;
    static inline std::array<std::uint8_t, std::size_t{1} << kSlotBits> guesses_{};
};

}  // namespace

std::wstring_view TDbXDataMap::Entry::key() const {
    return keyTexts[keyNumber_];
}

TDbXDataMap::Key TDbXDataMap::Entry::HashedKey() const {
    return Key(key(), hash_);
}

[[gnu::always_inline]] inline bool TDbXDataMap::Entry::Is(Key key) const {
    return hash_ == key.hash() && IsSameText(keyTexts[keyNumber_], key.view());
}

// The common case, a key found where it was last found, calls nothing, so that it saves no registers.
const TXData* TDbXDataMap::Lookup(Key key) const {
    if (reading_) [[unlikely]]
        return NotedLookup(key);
    if ((held_ & BitOf(key.hash())) == 0) return nullptr;
    const Entry* const first = entries_.data();
    const std::size_t length = entries_.size();
    const std::uint8_t guess = FoundAt::Guess(key.hash(), length);
    if (guess < length && first[guess].Is(key)) return &first[guess].value_;
    return Scan(key);
}

[[gnu::noinline]] const TXData* TDbXDataMap::NotedLookup(Key key) const {
    NoteRead(key, TXData::kNone);
    const TDbXDataMapReadLog::Unheeded noted;
    return Lookup(key);
}

[[gnu::noinline]] const TXData* TDbXDataMap::Scan(Key key) const {
    const Entry* const first = entries_.data();
    const std::size_t length = entries_.size();
    for (std::size_t at = 0; at < length; ++at) {
        if (first[at].Is(key)) {
            if (at <= FoundAt::kFarthest) FoundAt::Guess(key.hash(), length) = static_cast<std::uint8_t>(at);
            return &first[at].value_;
        }
    }
    return nullptr;
}

TDbXDataMap::TDbXDataMap(TDbXDataMap&& other) noexcept
    : entries_(std::move(other.entries_)), held_(std::exchange(other.held_, 0)) {
    other.entries_.clear();
    ++other.writes_;
}

TDbXDataMap& TDbXDataMap::operator=(const TDbXDataMap& other) {
    if (this != &other) {
        entries_ = other.entries_;
        held_ = other.held_;
    }
    ++writes_;
    return *this;
}

TDbXDataMap& TDbXDataMap::operator=(TDbXDataMap&& other) noexcept {
    if (this != &other) {
        entries_ = std::move(other.entries_);
        other.entries_.clear();
        held_ = std::exchange(other.held_, 0);
        ++other.writes_;
    }
    ++writes_;
    return *this;
}

void TDbXDataMap::Grow() {
    // Doubling would leave a third of all parameter memory unused.
    entries_.reserve(entries_.size() + 4 + entries_.size() / 8);
}

TXData& TDbXDataMap::Slot(Key key) {
    const TXData* held = nullptr;
    {
        // A write reads no key for its meaning.
        const TDbXDataMapReadLog::Unheeded write;
        held = Lookup(key);
    }
    if (held) return const_cast<TXData&>(*held);
    if (entries_.size() == entries_.capacity()) Grow();
    Entry& entry = entries_.emplace_back();
    entry.hash_ = key.hash();
    held_ |= BitOf(entry.hash_);
    entry.keyNumber_ = KeyTable::Instance().Intern(key.view(), entry.hash_);
    return entry.value_;
}

TDbXDataMap::Entered TDbXDataMap::Enter(Key key) {
    // Telling whether the map held the key reads it, as a read log sees it, which `Slot` alone would not.
    if (reading_) [[unlikely]]
        NoteRead(key, TXData::kNone);
    const std::size_t length = entries_.size();
    TXData& value = Slot(key);
    ++writes_;
    if (entries_.size() != length) return {value, entries_.back().key(), false};
    const auto held = std::ranges::find(entries_, &value, [](const Entry& entry) { return &entry.value_; });
    return {value, held->key(), true};
}

std::optional<TDbXDataMap::Entered> TDbXDataMap::EnterAsIn(const TDbXDataMap& model, std::size_t index,
                                                           std::wstring_view key) {
    if (reading_ || index >= model.entries_.size()) return std::nullopt;
    const Entry& held = model.entries_[index];
    if (!IsSameText(held.key(), key)) return std::nullopt;
    if (entries_.size() == entries_.capacity()) Grow();
    Entry& entry = entries_.emplace_back();
    entry.hash_ = held.hash_;
    entry.keyNumber_ = held.keyNumber_;
    held_ |= BitOf(entry.hash_);
    ++writes_;
    return Entered{entry.value_, entry.key(), false};
}

bool TDbXDataMap::Continues(const TDbXDataMap& other, std::size_t count, std::wstring_view key) const {
    if (count >= entries_.size() || count > other.entries_.size()) return false;
    for (std::size_t at = 0; at < count; ++at) {
        if (entries_[at].keyNumber_ != other.entries_[at].keyNumber_) return false;
    }
    return IsSameText(entries_[count].key(), key);
}

TDbXDataMap TDbXDataMap::KeysAndTexts(std::size_t longestText) const {
    TDbXDataMap keys;
    keys.entries_.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        Entry& kept = keys.entries_.emplace_back();
        kept.hash_ = entry.hash_;
        kept.keyNumber_ = entry.keyNumber_;
        const std::wstring* text = entry.value_.AsText();
        if (text && text->size() <= longestText) kept.value_ = entry.value_;
    }
    return keys;
}

void TDbXDataMap::SetAt(Key key, TXData value, int /*flag*/) {
    if (value.IsEmpty()) {
        Remove(key);
    } else {
        TXData& held = Slot(key);
        // Drawing notes the same values again and again; a value the same to the bit is no write.
        const bool isSame = held.value_.index() == value.value_.index() &&
                            std::visit(
                                [&]<class T>(const T& was) {
                                    const T& now = std::get<T>(value.value_);
                                    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, AcDbObjectId>) {
                                        return was == now;
                                    } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, AcGePoint3d>) {
                                        return SameBits(was, now);
                                    } else if constexpr (std::is_same_v<T, std::shared_ptr<std::wstring>>) {
                                        return was == now || (was && now && *was == *now);
                                    } else {
                                        return false;
                                    }
                                },
                                held.value_);
        if (!isSame) ++writes_;
        held = std::move(value);
    }
}

bool TDbXDataMap::Remove(Key key) {
    const TXData* value = nullptr;
    {
        const TDbXDataMapReadLog::Unheeded removal;
        value = Lookup(key);
    }
    if (!value) return false;
    ++writes_;
    entries_.erase(std::ranges::find(entries_, value, [](const Entry& entry) { return &entry.value_; }));
    return true;
}

int TDbXDataMap::Count(Key key) const {
    const TXData* value = Lookup(key);
    const TXData::List* list = value ? value->AsList() : nullptr;
    return list ? static_cast<int>(list->size()) : 0;
}

const TXData* TDbXDataMap::Element(Key key, int index) const {
    return index >= 0 && index < Count(key) ? &(*Lookup(key)->AsList())[index] : nullptr;
}

const TDbXDataMap* TDbXDataMap::MapAt(Key key, int index) const {
    const TXData* element = Element(key, index);
    return element ? element->AsMap() : nullptr;
}

bool TDbXDataMap::GetAt(Key key, int index, TDbXDataMap& element) const {
    const TXData* found = Element(key, index);
    return found && found->Get(element);
}

bool TDbXDataMap::GetAt(Key key, int index, CString& element) const {
    const TXData* found = Element(key, index);
    return found && found->Get(element);
}

void TDbXDataMap::SetElement(Key key, int index, TXData element, const TXData& filler) {
    if (index < 0) return;
    ++writes_;
    TXData::List& list = Slot(key).OwnList();
    const auto position = static_cast<std::size_t>(index);
    if (position >= list.size()) list.resize(position + 1, filler);
    list[position] = std::move(element);
}

void TDbXDataMap::SetAt(Key key, int index, const TDbXDataMap& element) {
    SetElement(key, index, TXData(element), TXData(TDbXDataMap()));
}

void TDbXDataMap::SetAt(Key key, int index, const CString& element) {
    SetElement(key, index, element, L"");
}

bool TDbXDataMap::operator==(const TDbXDataMap& other) const {
    // A comparison reads no key for its meaning.
    const TDbXDataMapReadLog::Unheeded comparison;
    return Length() == other.Length() && std::ranges::all_of(entries_, [&](const Entry& entry) {
               const TXData* value = other.Lookup(entry.HashedKey());
               return value && *value == entry.value_;
           });
}

TDbXDataMapReadLog* TDbXDataMap::reading_ = nullptr;

void TDbXDataMap::NoteRead(Key key, TXData::Type asked) {
    reading_->Note(key, asked);
}

void TDbXDataMapReadLog::Note(std::wstring_view key, TXData::Type asked) {
    auto found = reads_.find(key);
    if (found == reads_.end()) found = reads_.emplace(std::wstring(key), std::vector<TXData::Type>()).first;
    std::vector<TXData::Type>& types = found->second;
    if (asked != TXData::kNone && std::ranges::find(types, asked) == types.end()) types.push_back(asked);
}

TDbXDataMapReadLog::~TDbXDataMapReadLog() {
    TDbXDataMap::reading_ = outer_;
    if (!outer_) return;
    for (const auto& [key, types] : reads_) {
        outer_->Note(key, TXData::kNone);
        for (const TXData::Type asked : types) outer_->Note(key, asked);
    }
}

bool TDbXDataMapReadLog::WasRead(TDbXDataMap::Key key) const {
    return reads_.find(key.view()) != reads_.end();
}

namespace {

/// Whether a read into the type's values takes the value.
bool Takes(TXData::Type asked, const TXData& value) {
    switch (asked) {
        case TXData::kInt: return value.As<int>().has_value();
        case TXData::kDouble: return value.As<double>().has_value();
        case TXData::kString: return value.As<CString>().has_value();
        case TXData::kPoint: return value.As<AcGePoint3d>().has_value();
        case TXData::kId: return value.As<AcDbObjectId>().has_value();
        case TXData::kMatrix: return value.As<AcGeMatrix3d>().has_value();
        case TXData::kPoints: return value.As<AcGePoint3dArray>().has_value();
        case TXData::kReals: return value.As<AcGeDoubleArray>().has_value();
        case TXData::kMap: return value.As<TDbXDataMap>().has_value();
        default: return true;
    }
}

}  // namespace

bool TDbXDataMapReadLog::Took(TDbXDataMap::Key key, const TXData& value) const {
    const auto found = reads_.find(key.view());
    return found != reads_.end() &&
           std::ranges::any_of(found->second, [&](const TXData::Type asked) { return Takes(asked, value); });
}

TXData::Type TDbXDataMapReadLog::MismatchOf(TDbXDataMap::Key key, const TXData& value) const {
    const auto found = reads_.find(key.view());
    if (found == reads_.end() || found->second.empty() || Took(key, value)) return TXData::kNone;
    return found->second.front();
}
