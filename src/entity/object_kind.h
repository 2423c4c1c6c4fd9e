#pragma once

namespace TDb {

/// The code under "Runtime", by which a creator service picks an object's implementation. Ducts and trays share it.
enum ObjectKind : int {
    kNoKind = -1,
    kRun = 1,
    kElbow = 2,
    kReducer = 4,
    kTee = 5,
    kValve = 6,
    kCross = 7,
    kEquipment = 8,
    kFlange = 9,
    kOffset = 10,
    kAirOutlet = 11,
    kFan = 12,
    kAirHandlingUnit = 13,
    kVrvBranchPipe = 14,
    kVrvUnit = 15,
    kHanger = 26,
    kSupport = 27,
    kDustHood = 28,
    kBreakSymbol = 29,
    kEndCap = 30,
};

}  // namespace TDb
