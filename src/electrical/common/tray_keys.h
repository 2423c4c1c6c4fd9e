// The parameter-map keys and codes that cable trays and their fittings share. The spellings are stored in drawings.
#pragma once

#include <algorithm>
#include <initializer_list>

#include "core/keys.h"
#include "kernel/xdata_map.h"

namespace tray {

using keys::Key;

inline constexpr Key kStyle = L"Style";    ///< a Style
inline constexpr Key kModel = L"Type";     ///< the maker's designation, a text; an end cap's or hanger's kind
inline constexpr Key kCover = L"Cover";    ///< 1: a cover plate closes the open side
inline constexpr Key kCorner = L"Corner";  ///< a Corner
/// The tray's system as the name of its layer, a text: its labels show and edit it, and matching a run's properties
/// hands it on.
inline constexpr Key kLayerName = L"Cabletray_Layer";
/// The version of a fitting's stored data, 0 when none; a tee reads its reducing sizes by it.
inline constexpr Key kDataVersion = L"EFittingVer";

// Each fitting family's own code, which names its shape within the family.
inline constexpr Key kElbowKind = L"Elbow";
inline constexpr Key kTeeKind = L"Tee";
inline constexpr Key kReducerKind = L"Reducer";
inline constexpr Key kOffsetKind = L"Offset";
inline constexpr Key kCrossKind = L"Cross";
inline constexpr Key kInclineFit = L"InclineFit";  ///< 1: the minor arm runs aslant

// Sizes. A port lies in the middle of the tray's floor, and the walls rise from there.
inline constexpr Key kWidth = L"B";
inline constexpr Key kHeight = L"H";
inline constexpr Key kLength = L"L";
inline constexpr Key kLength1 = L"L1";
inline constexpr Key kLength2 = L"L2";
inline constexpr Key kWidth1 = L"B1";
inline constexpr Key kWidth2 = L"B2";
inline constexpr Key kWidth3 = L"B3";
inline constexpr Key kHeight1 = L"H1";
inline constexpr Key kHeight2 = L"H2";

// A fitting whose arms differ in width.
inline constexpr Key kReducing = L"bTransFit";
inline constexpr Key kMainWidth = L"MajBrB";
inline constexpr Key kBranchWidth = L"MinBrB";
inline constexpr std::array<Key, 4> kArmWidth = {L"db1", L"db2", L"db3", L"db4"};

// Directions. An opening is the direction in which the walls of that arm rise.
inline constexpr Key kMainDirection = L"Mndir";
inline constexpr Key kSideDirection = L"Brdir";
inline constexpr Key kMainBranch = keys::kMainBranch;
inline constexpr Key kMinorBranch = L"MinBr";
inline constexpr Key kMinorBranch2 = L"MinBr2";
inline constexpr Key kMainOpening = L"MajNor";
inline constexpr Key kMinorOpening = L"MinNor";
inline constexpr Key kMinorOpening2 = L"MinNor2";

/// Where the ports were when the outline was last built. Only the XML reads them.
inline constexpr std::array<Key, 4> kConnectPoint = {L"connectPoint1", L"connectPoint2", L"connectPoint3",
                                                     L"connectPoint4"};

// Partition boards.
inline constexpr Key kHasPartitions = L"HaveClapboard";
inline constexpr Key kShowPartitions = L"ShowClapboard";
inline constexpr Key kPartitionDirection = L"ClapboardMainBr";
inline constexpr Key kPartitionDirection2 = L"ClapboardSubBr";
inline constexpr Key kPartitionData = L"ClapboardData";
inline constexpr Key kPartitionData2 = L"ClapboardData2";

// How it is drawn.
inline constexpr Key kHasCenterLine = L"HasCenLine";
inline constexpr Key kShowJointLines = L"ShowCntLine";  ///< 0: the edges across joined ports are left out
inline constexpr Key kLineColor = L"LineColor";

enum class Style { kTrough = 0, kTray = 1, kLadder = 2 };

/// What the codes mean to most fittings.
enum class Corner { kUnset = -1, kChamfered = 0, kRound = 1, kDoubleRound = 3, kSquare = 4 };

/// Both answer whatever is stored, which need not be one of the named codes.
inline Style StyleOf(const TDbXDataMap& map) {
    return static_cast<Style>(map.Get(kStyle, 0));
}
inline Corner CornerOf(const TDbXDataMap& map) {
    return static_cast<Corner>(map.Get(kCorner, -1));
}

/// Troughs and trays have the same body, of sheet metal.
constexpr bool IsSolid(Style style) {
    return style == Style::kTrough || style == Style::kTray;
}
constexpr bool IsRound(Corner corner) {
    return corner == Corner::kRound || corner == Corner::kDoubleRound;
}

inline bool HasKeys(const TDbXDataMap& map, std::initializer_list<Key> wanted) {
    return std::all_of(wanted.begin(), wanted.end(), [&](Key key) { return map.Has(key); });
}

/// A stored direction as a unit vector; zero when it is absent.
inline AcGeVector3d UnitVector(const TDbXDataMap& map, Key key) {
    return map.Get(key, AcGeVector3d()).normal();
}

}  // namespace tray
