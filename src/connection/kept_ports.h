// Ports worked out once for a pass over many objects, as rebuilding the joints of a drawing makes.
//
// Such a pass asks each object for its ports again and again: as it enters the object, as it reconciles it, and as each
// neighbour asks whom the object names. An object works its ports out afresh from its map every time, and most
// objects (ducts, fittings of either kind and equipment) also ask the connection record who is joined at each port. The
// record changes under the object as the pass joins it, so a kept set holds for as long as both the object and its own
// entries in the record are as they were when the ports were worked out.
//
// The record changes at every offer of a partner that the pass makes, so that the ports themselves cannot be kept
// through it; but where each lies, which way it faces and how large it is come from the object's map, read under the
// global tolerance and the UCS (a direction level within the tolerance, seen along the UCS Z axis, is made exactly
// level), and from the object's blocks, which the pass leaves as they are. A family keeps that reading (`KeptReading`)
// over the questions asked of one object one after another, for as long as the map is not written, the object does not
// change and the tolerance and the UCS are as they were. Only the last of each kind is kept, so that a pass over a
// building's objects holds no more than a few, and leaves the heap as it found it.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "connection/interface.h"
#include "connection/interface_record.h"

class TDbInterfacesObj;
class TDbXDataMap;

/// While one lives, `PortsOf` keeps the ports that it works out, and `KeptReading` the readings. Scopes may nest; the
/// outermost keeps the ports. For a pass in which an object's ports depend on nothing but the object and its own
/// entries in the record: its blocks, layers and settings stay as they are.
class KeepPorts {
public:
    KeepPorts();
    ~KeepPorts();
    KeepPorts(const KeepPorts&) = delete;
    KeepPorts& operator=(const KeepPorts&) = delete;

private:
    bool isOutermost_;
};

/// While one lives inside a `KeepPorts` scope, the readings that `KeptReading` works out are also held, beside the
/// pass's last of each kind, one of each kind for each object, until they are let go: for a pass that asks a few
/// objects again soon after it has asked others, as the joints' rebuild enters the objects of one network as they stand
/// once that network's joints are made. What is held serves only where it was worked out from what a reading would be
/// worked out from now, as the last of each kind does. Let go of each object once it has been asked again, so that what
/// is held lives a moment and leaves the heap as it found it; while `kMost` objects' readings are held, no other
/// object's are. Scopes do not nest: a checked build stops at one opened inside another.
class HoldReadings {
public:
    /// Past so many objects, a pass lets go too seldom for what it holds to serve, as where the objects of many
    /// networks come mixed.
    static constexpr std::size_t kMost = 64;

    HoldReadings();
    ~HoldReadings();
    HoldReadings(const HoldReadings&) = delete;
    HoldReadings& operator=(const HoldReadings&) = delete;

    /// Lets every held reading go, and goes on holding those worked out after.
    void LetGo();
    /// Lets the object's held readings go.
    void LetGo(AcDbObjectId id);
};

/// The object's ports that answer, in index order, as `Ports` gives them. While a `KeepPorts` lives they are kept, and
/// worked out again only once the object has changed or its entries in the record lie, face or are joined otherwise. An
/// object open for write, which may be half way through a change, or one outside the working drawing, whose ports read
/// another drawing's record, is asked every time.
TInterfaces PortsOf(const TDbInterfacesObj& object);

/// The same ports, without a copy where they are kept: then the answer is the kept set, good until the object's ports
/// are next asked for and no longer than the outermost `KeepPorts` lives, which lets the kept sets go; else `fresh`,
/// which they are worked out into.
const TInterfaces& PortsOf(const TDbInterfacesObj& object, TInterfaces& fresh);

/// One of an object's entries in the record as a port reads it: where it lies, which way it faces and who is joined
/// there. A kept answer notes these of its object's entries, rather than copying each entry whole, to tell later
/// whether they are still as they were.
struct EntryAsSeen {
    AcGePoint3d position;
    AcGeVector3d direction;
    AcDbObjectId partner;

    explicit EntryAsSeen(const TInterface& entry)
        : position(entry.GetPosition()), direction(entry.GetOutDir()), partner(entry.GetConnectObject()) {}

    /// Whether the entry lies, faces and is joined so, as the record compares its ports (`IsSameToTheBit`).
    bool Is(const TInterface& entry) const { return IsSo(entry, position, direction, partner); }
};

/// The owner's entries as seen, in the record's order, each made by `make` from the entry (`Seen` being an
/// `EntryAsSeen` or made from one); none without a record.
template <class Seen, class Make>
std::vector<Seen> EntriesAsSeen(const TDbInterfaceRecord* record, AcDbObjectId owner, Make make) {
    std::vector<Seen> seen;
    if (!record) return seen;
    seen.reserve(static_cast<std::size_t>(record->GetObjInterfaceCount(owner)));
    record->AnyPortOf(owner, [&](const TInterface& entry) {
        seen.push_back(make(entry));
        return false;
    });
    return seen;
}

/// Whether the owner's entries are those seen: as many, in the same order, each as `TDbInterfaceRecord::HasPorts`
/// compares them. Without a record, whether none were seen.
template <std::derived_from<EntryAsSeen> Seen>
bool AreEntriesAsSeen(const TDbInterfaceRecord* record, AcDbObjectId owner, const std::vector<Seen>& seen) {
    if (!record) return seen.empty();
    auto next = seen.begin();
    const bool differs = record->AnyPortOf(owner, [&](const TInterface& entry) {
        if (next == seen.end() || !next->Is(entry)) return true;
        ++next;
        return false;
    });
    return !differs && next == seen.end();
}

namespace kept_detail {

/// The global tolerances for points and for directions, then the UCS's origin and its X and Y axes, each by
/// coordinate.
using SettingValues = std::array<double, 2 + 3 * 3>;

/// What a reading is worked out from: the object and its map, and the settings that readings compare directions by.
struct Key {
    AcDbObjectId id;
    std::uint32_t changes = 0;
    std::uint32_t writes = 0;
    const TDbXDataMap* map = nullptr;
    /// The global tolerances, and the UCS's origin and X and Y axes, each compared by `==` (a minus zero as zero): a
    /// direction level within the tolerance, seen along the UCS Z axis, is made exactly level.
    SettingValues settings{};

    bool operator==(const Key&) const = default;
};

/// What a reading may depend on besides its object: the global tolerances and the working drawing's UCS.
SettingValues Settings();

/// One for each type of reading; its address names the type.
template <class Value>
inline const char kKind = 0;

/// What a reading of the object's map would be worked out from now; none outside a scope and for an object that is in
/// no drawing.
std::optional<Key> KeyOf(const TDbInterfacesObj& object, const TDbXDataMap& map);
/// The pass's last reading of that kind, or the one held for the object, if it was worked out from what `KeyOf` would
/// give now, else null. Each part of the key is compared as it stands, without the key made: most questions are
/// answered so.
std::shared_ptr<const void> Kept(const void* kind, const TDbInterfacesObj& object, const TDbXDataMap& map);
/// Makes the value the pass's last reading of that kind. Called once the reading has been worked out, so that a reading
/// made while it was, of another kind or of another object, is no harm to it.
void Keep(const void* kind, const Key& key, std::shared_ptr<const void> value);

}  // namespace kept_detail

/// A reading that a pass keeps, shared, or one made for a single question outside a pass, held here.
template <class Value>
class MapReading {
public:
    explicit MapReading(std::shared_ptr<const Value> kept) : kept_(std::move(kept)) {}
    explicit MapReading(Value&& fresh) : fresh_(std::move(fresh)) {}

    const Value& operator*() const { return kept_ ? *kept_ : *fresh_; }
    const Value* operator->() const { return &**this; }

private:
    std::shared_ptr<const Value> kept_;
    std::optional<Value> fresh_;
};

/// What `read` works out of the object's map, as where its ports lie, kept while a `KeepPorts` scope lives: a port is
/// asked for again and again while the record changes under it, but its place, direction and size come from the map,
/// the global tolerance and the UCS. The pass keeps the last reading of each type, which serves the questions asked of
/// one object one after another, as a pass asks for each of its ports under each offer of a partner; it is worked out
/// again for another object, once the map has been written or the object has changed otherwise, and once the tolerance
/// or the UCS has changed, as the undo pass changes the tolerance while it asks. One type serves one question, and
/// families whose readings share a type name themselves as `Family`, so that asked in turn they keep one each; `read`
/// may read nothing else that the pass changes. Outside a scope `read` is called every time.
template <class Family = void, class Read>
auto KeptReading(const TDbInterfacesObj& object, const TDbXDataMap& map, Read read) -> MapReading<decltype(read())> {
    using Value = decltype(read());
    const void* const kind = &kept_detail::kKind<std::conditional_t<std::is_void_v<Family>, Value, Family>>;
    if (auto kept = kept_detail::Kept(kind, object, map)) {
        return MapReading<Value>(std::static_pointer_cast<const Value>(std::move(kept)));
    }
    // The key is taken first: a change that working the reading out makes is seen next time.
    const std::optional<kept_detail::Key> key = kept_detail::KeyOf(object, map);
    if (!key) return MapReading<Value>(read());
    auto value = std::make_shared<const Value>(read());
    kept_detail::Keep(kind, *key, value);
    return MapReading<Value>(std::move(value));
}
