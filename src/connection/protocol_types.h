// The codes and records that connectable objects share with their implementations and with sibling modules.
#pragma once

#include <cstdint>

#include "system/arrays.h"

class TXData;

namespace TDb {

/// What a grip does. Grips of one sort have consecutive codes; `Nth` counts along them.
enum Position : std::int32_t {
    kStartGrip = 0,  ///< The start of a run, the first port of a fitting.
    kMoveGrip = 1,   ///< Moves the whole object.
    kEndGrip = 2,    ///< The end of a run, the second port of a fitting.
    kFittingPortGrip = 3,
    kLastFittingPortGrip = 6,
    kEquipmentPortGrip = 7,
    kLastEquipmentPortGrip = 16,
    kSizeGrip = 30,
    kLastSizeGrip = 33,
    kDrawGrip = 40,  ///< Starts the drawing command at a port.
    kLastDrawGrip = 43,
    kLabelGrip = 44,
    kLastLabelGrip = 46,
    kAdjustGrip = 47,
};

/// The code `n` places after `first`: `Nth(kDrawGrip, 1)` starts drawing at the second port.
constexpr Position Nth(Position first, int n) {
    return static_cast<Position>(static_cast<int>(first) + n);
}

constexpr bool IsDrawGrip(int position) {
    return position >= kDrawGrip && position <= kLastDrawGrip;
}

/// One question of the property palette about one key, and the object's answer.
struct OPMInfo {
    int firstFlag = 0;  ///< Both flags are set by the object and interpreted by the palette alone.
    int secondFlag = 0;
    CStringArray* choiceNames = nullptr;  ///< The choices are appended only when both lists are given.
    CDWordArray* choiceValues = nullptr;
    TXData* value = nullptr;  ///< In: the value to apply, unless it has no type. Out: the present value.
};

/// What a change message reports.
enum InterfaceOper : std::int32_t {
    kOperRelation = 0,   ///< A port moved; the neighbours follow.
    kOperTransform = 1,  ///< The whole object was moved or transformed.
    kOperSize = 2,
    kOperStartDrawing = 3,  ///< A start-drawing grip was used. Read by the drawing command, never dispatched.
    kOperCover = 5,         ///< The object's cover relation must be recomputed.
    kOperErased = 6,        ///< A joined object was erased. Names no object.
    kOperRejoin = 7,        ///< The object's ports must be joined afresh.
    kOperToolKit = 8,       ///< For the tool kits of sibling modules.
};

/// The kind of an association. Its values belong to the sibling modules.
enum InterObjOper : std::int32_t {};

}  // namespace TDb
