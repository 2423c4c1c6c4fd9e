#include "connection/kept_ports.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/geometry/tolerance.h"
#include "connection/interface_record.h"
#include "connection/interfaces_obj.h"
#include "connection/working_record.h"
#include "kernel/xdata_map.h"

namespace {

/// An object's ports, with what they were worked out from.
struct Kept {
    std::uint32_t changes = 0;
    std::vector<EntryAsSeen> entries;
    TInterfaces ports;
};

/// The last reading of a kind, by the kind's address, with what it was worked out from.
struct LastReading {
    const void* kind;
    kept_detail::Key key;
    std::shared_ptr<const void> value;
};

constexpr std::size_t kMostHeld = HoldReadings::kMost;

/// The readings that a `HoldReadings` holds, by object: one of each kind for each, the last worked out. An object is
/// found by its id in a table of twice as many places as objects may be held, each the first free one from where the
/// id falls, so that what is held costs a look-up however many are held, and holding and letting go allocates nothing
/// once the table has warmed.
class HeldReadings {
public:
    HeldReadings() {
        places_.fill(kEmpty);
        for (std::size_t slot = kMostHeld; slot-- > 0;) free_.push_back(static_cast<std::uint8_t>(slot));
    }

    /// The object's reading of that kind, whatever it was worked out from.
    const LastReading* Find(const void* kind, AcDbObjectId id) const {
        const std::uint8_t slot = places_[PlaceOf(id)];
        if (slot == kEmpty) return nullptr;
        const std::vector<LastReading>& readings = objects_[slot].readings;
        const auto held = std::ranges::find(readings, kind, &LastReading::kind);
        return held != readings.end() ? &*held : nullptr;
    }
    /// A reading of a kind that the object had takes the place of that one, which no longer serves. While as many
    /// objects are held as may be, no other is.
    void Hold(const void* kind, const kept_detail::Key& key, const std::shared_ptr<const void>& value) {
        std::uint8_t& slot = places_[PlaceOf(key.id)];
        if (slot == kEmpty) {
            if (free_.empty()) return;
            slot = free_.back();
            free_.pop_back();
            objects_[slot].id = key.id;
        }
        std::vector<LastReading>& readings = objects_[slot].readings;
        const auto held = std::ranges::find(readings, kind, &LastReading::kind);
        if (held == readings.end()) {
            readings.push_back({kind, key, value});
        } else {
            held->key = key;
            held->value = value;
        }
    }
    void LetGo(AcDbObjectId id) {
        const std::size_t place = PlaceOf(id);
        if (places_[place] != kEmpty) Vacate(place);
    }
    void LetGoAll() {
        if (free_.size() == kMostHeld) return;
        for (std::uint8_t& slot : places_) {
            if (slot == kEmpty) continue;
            objects_[slot].readings.clear();
            free_.push_back(slot);
            slot = kEmpty;
        }
    }

private:
    struct Object {
        AcDbObjectId id;
        std::vector<LastReading> readings;
    };
    static constexpr std::size_t kPlaces = 2 * kMostHeld;
    static_assert((kPlaces & (kPlaces - 1)) == 0, "an id falls in the table by its last bits");
    static constexpr std::uint8_t kEmpty = 0xFF;
    static_assert(kMostHeld < kEmpty);

    /// Ids come in runs, as a network's objects do, which would fill runs of places: each falls by the top bits of its
    /// product with the golden ratio's fraction of 2^64, which scatters a run.
    static std::size_t Home(AcDbObjectId id) {
        constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
        constexpr int kBits = std::countr_zero(kPlaces);
        return static_cast<std::size_t>((static_cast<std::uint64_t>(std::hash<AcDbObjectId>{}(id)) * kGolden) >>
                                        (64 - kBits));
    }
    static std::size_t Next(std::size_t place) { return (place + 1) & (kPlaces - 1); }
    /// The place that holds the object, else the empty place where it would go.
    std::size_t PlaceOf(AcDbObjectId id) const {
        std::size_t place = Home(id);
        while (places_[place] != kEmpty && objects_[places_[place]].id != id) place = Next(place);
        return place;
    }
    /// Lets the object at the place go, and moves back into the gap each object after it that would not be found
    /// across it: one whose own place lies at or before the gap, counted round from where it is.
    void Vacate(std::size_t gap) {
        const std::uint8_t slot = places_[gap];
        objects_[slot].readings.clear();
        free_.push_back(slot);
        places_[gap] = kEmpty;
        for (std::size_t place = Next(gap); places_[place] != kEmpty; place = Next(place)) {
            const std::size_t home = Home(objects_[places_[place]].id);
            if (((place - home) & (kPlaces - 1)) >= ((place - gap) & (kPlaces - 1))) {
                places_[gap] = places_[place];
                places_[place] = kEmpty;
                gap = place;
            }
        }
    }

    std::array<std::uint8_t, kPlaces> places_;
    std::array<Object, kMostHeld> objects_;
    std::vector<std::uint8_t> free_;
};

struct KeptPorts {
    std::unordered_map<AcDbObjectId, Kept> ports;
    /// There are a few kinds, each asked for again and again, so that a short list is searched faster than a table.
    std::vector<LastReading> readings;
    /// Null while no `HoldReadings` lives.
    std::unique_ptr<HeldReadings> held;

    LastReading* ReadingOf(const void* kind) {
        const auto found = std::ranges::find(readings, kind, &LastReading::kind);
        return found == readings.end() ? nullptr : &*found;
    }
};

/// Null while no scope lives.
std::unique_ptr<KeptPorts> g_kept;

/// Where the object's entries in the record lie, which way they face and who is joined there, which is all of the
/// record that a port reads.
std::vector<EntryAsSeen> EntriesOf(const TDbInterfaceRecord* record, AcDbObjectId id) {
    return EntriesAsSeen<EntryAsSeen>(record, id, [](const TInterface& entry) { return EntryAsSeen(entry); });
}

/// Hands `each` the global tolerances, then the working drawing's UCS origin and X and Y axes, each by coordinate, with
/// its place in `kept_detail::SettingValues`, until it answers false; answers whether it never did. The one place that
/// gives the settings their places.
template <class Each>
bool EachSetting(Each each) {
    // The tolerances first, which a pass changes more often than the UCS, before the drawing is asked for.
    const AcGeTol& tolerance = AcGeContext::gTol;
    if (!each(0, tolerance.equalPoint()) || !each(1, tolerance.equalVector())) return false;
    const AcDbDatabase* const working = acdbCurDwg();
    const AcGePoint3d& origin = working ? working->ucsorg() : AcGePoint3d::kOrigin;
    const AcGeVector3d& x = working ? working->ucsxdir() : AcGeVector3d::kXAxis;
    const AcGeVector3d& y = working ? working->ucsydir() : AcGeVector3d::kYAxis;
    return each(2, origin.x) && each(3, origin.y) && each(4, origin.z) && each(5, x.x) && each(6, x.y) &&
           each(7, x.z) && each(8, y.x) && each(9, y.y) && each(10, y.z);
}

/// Whether the tolerances and the working drawing's UCS are those given, as `Settings` would give them now, each
/// compared by `==`.
bool SettingsAre(const kept_detail::SettingValues& settings) {
    return EachSetting([&](std::size_t at, double value) { return settings[at] == value; });
}

/// Whether the key is the one that `KeyOf` would give now for the object, whose count of changes is given, and its map.
bool IsKeyNow(const kept_detail::Key& key, AcDbObjectId id, std::uint32_t changes, const TDbXDataMap& map) {
    return key.id == id && key.changes == changes && key.writes == map.Writes() && key.map == &map &&
           SettingsAre(key.settings);
}

}  // namespace

kept_detail::SettingValues kept_detail::Settings() {
    SettingValues settings{};
    EachSetting([&](std::size_t at, double value) {
        settings[at] = value;
        return true;
    });
    return settings;
}

KeepPorts::KeepPorts() : isOutermost_(!g_kept) {
    if (isOutermost_) g_kept = std::make_unique<KeptPorts>();
}

KeepPorts::~KeepPorts() {
    if (isOutermost_) g_kept.reset();
}

HoldReadings::HoldReadings() {
    if (!g_kept) return;
    // An inner scope would take the place of the outer one's readings, and let them go as it ended.
    if constexpr (kCheckOffers) {
        if (g_kept->held) acrx_abort(L"A HoldReadings scope was opened inside another");
    }
    g_kept->held = std::make_unique<HeldReadings>();
}

HoldReadings::~HoldReadings() {
    if (g_kept) g_kept->held.reset();
}

void HoldReadings::LetGo() {
    if (g_kept && g_kept->held) g_kept->held->LetGoAll();
}

void HoldReadings::LetGo(AcDbObjectId id) {
    if (g_kept && g_kept->held) g_kept->held->LetGo(id);
}

TInterfaces PortsOf(const TDbInterfacesObj& object) {
    TInterfaces fresh;
    const TInterfaces& ports = PortsOf(object, fresh);
    if (&ports == &fresh) return fresh;
    return ports;
}

const TInterfaces& PortsOf(const TDbInterfacesObj& object, TInterfaces& fresh) {
    const AcDbObjectId id = object.objectId();
    const AcDbDatabase* drawing = object.database();
    if (!g_kept || id.isNull() || !drawing || drawing != acdbCurDwg() || object.isWriteEnabled()) {
        fresh = object.Ports();
        return fresh;
    }
    const std::uint32_t changes = drawing->changeCount(id);
    const WorkingRecord record(AcDb::kForRead, drawing);
    const TDbInterfaceRecord* const entries = record ? &*record : nullptr;
    const auto [found, isNew] = g_kept->ports.try_emplace(id);
    Kept& kept = found->second;
    if (isNew || kept.changes != changes || !AreEntriesAsSeen(entries, id, kept.entries)) {
        // What the ports are worked out from is taken first: a change that working them out makes is seen next time.
        kept.changes = changes;
        kept.entries = EntriesOf(entries, id);
        kept.ports = object.Ports();
    }
    return kept.ports;
}

std::optional<kept_detail::Key> kept_detail::KeyOf(const TDbInterfacesObj& object, const TDbXDataMap& map) {
    if (!g_kept) return std::nullopt;
    const AcDbObjectId id = object.objectId();
    const AcDbDatabase* drawing = object.database();
    if (id.isNull() || !drawing) return std::nullopt;
    return Key{id, drawing->changeCount(id), map.Writes(), &map, kept_detail::Settings()};
}

std::shared_ptr<const void> kept_detail::Kept(const void* kind, const TDbInterfacesObj& object,
                                              const TDbXDataMap& map) {
    if (!g_kept) return nullptr;
    const AcDbObjectId id = object.objectId();
    const AcDbDatabase* drawing = id.isNull() ? nullptr : object.database();
    if (!drawing) return nullptr;
    const std::uint32_t changes = drawing->changeCount(id);
    LastReading* const last = g_kept->ReadingOf(kind);
    if (last && IsKeyNow(last->key, id, changes, map)) return last->value;
    const LastReading* const held = g_kept->held ? g_kept->held->Find(kind, id) : nullptr;
    if (!held || !IsKeyNow(held->key, id, changes, map)) return nullptr;
    // It is asked again next, as the last of its kind.
    if (last) *last = *held;
    return held->value;
}

void kept_detail::Keep(const void* kind, const Key& key, std::shared_ptr<const void> value) {
    if (!g_kept) return;
    if (g_kept->held) g_kept->held->Hold(kind, key, value);
    if (LastReading* const found = g_kept->ReadingOf(kind)) {
        found->key = key;
        found->value = std::move(value);
    } else {
        g_kept->readings.push_back({kind, key, std::move(value)});
    }
}
