// The keys of a duct's parameter map, beside those in "core/keys.h" that it shares with other objects.
#pragma once

#include <array>

#include "core/keys.h"

namespace duct_keys {

using keys::Key;

inline constexpr Key kType = L"I4";    ///< a DuctType
inline constexpr Key kBulge = L"R23";  ///< tan(sweep / 4); positive bows to the right, seen from the normal
/// For an arc that does not meet its neighbour squarely: the way that its start and its end face.
inline constexpr std::array<Key, 2> kPortDirection = {L"Vt0", L"Vt1"};

inline constexpr Key kRiserMark = L"I1";  ///< a RiserMark
inline constexpr Key kSoft = L"I26";
inline constexpr Key kLined = L"I27";
inline constexpr Key kLiningLayer = L"Id7";
inline constexpr Key kLiningLinetype = L"Id8";

/// What was last found at the start and at the end. Exploding cannot open the neighbours and relies on these.
inline constexpr std::array<Key, 2> kCarriesOn = {L"I15", L"I16"};
inline constexpr std::array<Key, 2> kPortJoined = {L"I17", L"I18"};

inline constexpr Key kMaterial = L"S2";
inline constexpr Key kSystem = L"S3";
inline constexpr Key kAirLoad = L"R27";
inline constexpr Key kAirLoadUnit = L"I23";

/// Never stored: the palette's name for the width of a round duct.
inline constexpr Key kDiameter = L"R4";

}  // namespace duct_keys
