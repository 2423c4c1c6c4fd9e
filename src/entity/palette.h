// An object's answers to the property palette, written as a table with one row for each key:
//
//     PaletteRequest request(key, info, Owner());
//     return request.Answer({
//         request.KindRow(L"弯头", TDb::kElbow),
//         {keys::kShowCenterLine, true, true, kHiddenOrShown},
//         {keys::kSingleLine, true, true, kDoubleOrSingle, [&] { request.Commit(); }},
//         {kDiameter, isRound, true, {}, [&] { request.StandFor(kStartWidth); }},
//     });
//
// The palette asks about one key at a time. A value that the user has entered comes along as pending; one that the
// object leaves pending is stored under the key by the palette itself.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "connection/protocol_types.h"
#include "core/keys.h"
#include "entity/object_kind.h"
#include "kernel/xdata.h"

class TDbInterfacesObj;

struct PaletteChoice {
    const wchar_t* name;
    int value;
};

/// A list of choices, copied from a constant array or given in place.
struct PaletteChoices : std::vector<PaletteChoice> {
    using std::vector<PaletteChoice>::vector;
    template <std::size_t kCount>
    PaletteChoices(const PaletteChoice (&choices)[kCount]) : vector(choices, choices + kCount) {}
};

struct PaletteRow {
    keys::Key key;
    bool firstFlag = true;
    bool secondFlag = true;
    PaletteChoices choices;
    /// What the object does with the value, pending or not. Nothing when empty.
    std::function<void()> act;
};

using PaletteRows = std::vector<PaletteRow>;

PaletteRows operator+(PaletteRows head, const PaletteRows& tail);

class PaletteRequest {
public:
    PaletteRequest(const wchar_t* key, TDb::OPMInfo* info, TDbInterfacesObj& owner)
        : key_(key), info_(info), owner_(owner) {}

    /// Answers from the first row whose key is the one asked for, whatever its case: 1, or 0 when there is none.
    int Answer(const PaletteRows& rows);

    /// The row of "Runtime", which shows the object's kind and refuses any change.
    PaletteRow KindRow(const wchar_t* name, TDb::ObjectKind kind);

    /// The key as its row spells it.
    keys::Key Key() const { return key_; }

    bool IsPending() const { return Value() && !Value()->IsEmpty(); }
    /// The pending value, when it is of that type.
    template <class T>
    std::optional<T> Pending() const {
        return Value() ? Value()->As<T>() : std::nullopt;
    }
    /// Marks the pending value as dealt with.
    void Consume();
    /// Stores the pending value, if any, under the row's key or another, consumes it and refreshes the cover display.
    void Commit() { Commit(key_); }
    void Commit(keys::Key storedKey);
    /// Shows this as the present value.
    void Offer(const TXData& value);
    /// For a key that only the palette knows: commits under `storedKey`, or with nothing pending shows what that holds.
    void StandFor(keys::Key storedKey);

private:
    TXData* Value() const { return info_ ? info_->value : nullptr; }

    CString key_;
    TDb::OPMInfo* info_;
    TDbInterfacesObj& owner_;
};

/// Stores the record's pending value in the entity's map, consumes it and refreshes the entity's cover display.
void SetObjectXData(TDbInterfacesObj* entity, keys::Key key, TDb::OPMInfo* info);
