#include "connection/kept_ports.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/database/database.h"
#include "cad/geometry/tolerance.h"
#include "connection/interfaces_obj.h"
#include "connection/working_record.h"
#include "kernel/xdata_map.h"

namespace {

/// An object's ports, with what they were worked out from.
struct Kept {
    std::uint32_t changes = 0;
    TInterfaces entries;
    TInterfaces ports;
};

/// The last reading of a kind, by the kind's address, with what it was worked out from.
struct LastReading {
    const void* kind;
    kept_detail::Key key;
    std::shared_ptr<const void> value;
};

/// The readings that a `HoldReadings` holds, in the order in which they were worked out.
struct HeldReadings {
    /// Past this many, those held are let go: a pass that holds so many lets go too seldom, and searching them would
    /// cost more than reading a map again.
    static constexpr std::size_t kMost = 64;

    bool holding = false;
    std::vector<LastReading> readings;
    /// Where the last reading found was: the objects are mostly asked again in the order in which they were first.
    std::size_t next = 0;

    const LastReading* Find(const void* kind, const kept_detail::Key& key) {
        for (std::size_t step = 0; step < readings.size(); ++step) {
            const std::size_t place = (next + step) % readings.size();
            const LastReading& held = readings[place];
            if (held.kind == kind && held.key == key) {
                next = place + 1;
                return &held;
            }
        }
        return nullptr;
    }
    void Clear() {
        readings.clear();
        next = 0;
    }
};

struct KeptPorts {
    std::unordered_map<AcDbObjectId, Kept> ports;
    /// There are a few kinds, each asked for again and again, so that a short list is searched faster than a table.
    std::vector<LastReading> readings;
    HeldReadings held;

    LastReading* ReadingOf(const void* kind) {
        const auto found = std::ranges::find(readings, kind, &LastReading::kind);
        return found == readings.end() ? nullptr : &*found;
    }
};

/// Null while no scope lives.
std::unique_ptr<KeptPorts> g_kept;

TInterfaces EntriesOf(const TDbInterfaceRecord* record, AcDbObjectId id) {
    TInterfaces entries;
    if (record) record->Find(id, entries);
    return entries;
}

/// Whether the object's entries in the record are still the ones kept. Where each lies, which way it faces and who is
/// joined there is all of the record that a port reads.
bool SameEntries(const TDbInterfaceRecord* record, AcDbObjectId id, const TInterfaces& kept) {
    return record ? record->HasPorts(id, kept) : kept.isEmpty();
}

}  // namespace

kept_detail::SettingValues kept_detail::Settings() {
    const AcGeTol& tolerance = AcGeContext::gTol;
    const AcDbDatabase* const working = acdbCurDwg();
    const AcGePoint3d origin = working ? working->ucsorg() : AcGePoint3d::kOrigin;
    const AcGeVector3d x = working ? working->ucsxdir() : AcGeVector3d::kXAxis;
    const AcGeVector3d y = working ? working->ucsydir() : AcGeVector3d::kYAxis;
    return {
        tolerance.equalPoint(), tolerance.equalVector(), origin.x, origin.y, origin.z, x.x, x.y, x.z, y.x, y.y, y.z};
}

KeepPorts::KeepPorts() : isOutermost_(!g_kept) {
    if (isOutermost_) g_kept = std::make_unique<KeptPorts>();
}

KeepPorts::~KeepPorts() {
    if (isOutermost_) g_kept.reset();
}

HoldReadings::HoldReadings() {
    if (g_kept) g_kept->held.holding = true;
}

HoldReadings::~HoldReadings() {
    if (!g_kept) return;
    g_kept->held.holding = false;
    g_kept->held.Clear();
}

void HoldReadings::LetGo() {
    if (g_kept) g_kept->held.Clear();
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
    if (isNew || kept.changes != changes || !SameEntries(entries, id, kept.entries)) {
        // What the ports are worked out from is taken first: a change that working them out makes is seen next time.
        kept.changes = changes;
        kept.entries = EntriesOf(entries, id);
        kept.ports = object.Ports();
    }
    return kept.ports;
}

std::optional<kept_detail::Key> kept_detail::KeyOf(const TDbInterfacesObj& object, const TDbXDataMap& map) {
    const AcDbObjectId id = object.objectId();
    const AcDbDatabase* drawing = object.database();
    if (!g_kept || id.isNull() || !drawing) return std::nullopt;
    return Key{id, drawing->changeCount(id), map.Writes(), &map, kept_detail::Settings()};
}

std::shared_ptr<const void> kept_detail::Kept(const void* kind, const Key& key) {
    if (!g_kept) return nullptr;
    LastReading* const last = g_kept->ReadingOf(kind);
    if (last && last->key == key) return last->value;
    const LastReading* const held = g_kept->held.holding ? g_kept->held.Find(kind, key) : nullptr;
    if (!held) return nullptr;
    // It is asked again next, as the last of its kind.
    if (last) *last = *held;
    return held->value;
}

void kept_detail::Keep(const void* kind, const Key& key, std::shared_ptr<const void> value) {
    if (!g_kept) return;
    if (g_kept->held.holding) {
        if (g_kept->held.readings.size() == HeldReadings::kMost) g_kept->held.Clear();
        g_kept->held.readings.push_back({kind, key, value});
    }
    if (LastReading* const found = g_kept->ReadingOf(kind)) {
        found->key = key;
        found->value = std::move(value);
    } else {
        g_kept->readings.push_back({kind, key, std::move(value)});
    }
}
