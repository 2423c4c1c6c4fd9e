// The parameter-map keys that the HVAC equipment kinds share. A kind names its own beside it.
#pragma once

#include "core/keys.h"

namespace equipment_keys {

using keys::Key;

// Where it stands: the insertion point, the main direction, the up direction and the sizes along the three.
using keys::kBlockScale;       ///< "Vt7": the block's scale factors per unit of size
using keys::kBodyBlock;        ///< "Id4"
using keys::kHeight;           ///< "R3"
using keys::kLength;           ///< "R28"
using keys::kLengthDirection;  ///< "Vt5"
using keys::kNormal;
using keys::kOrigin;       ///< "Pt0"
using keys::kPlanBlock;    ///< "Id3"
using keys::kSystemBlock;  ///< "Id5"
using keys::kWidth;        ///< "R2"

// The label of the model text "S5".
inline constexpr Key kLabelShown = L"I15";
inline constexpr Key kLabelPoint = L"Pt1";
inline constexpr Key kLabelHeight = L"R24";
inline constexpr Key kLabelLayer = L"Id0";
inline constexpr Key kLabelStyle = L"Id1";
inline constexpr Key kLabelMask = L"HideDraw";

// What it is.
inline constexpr Key kFactory = L"S10";
inline constexpr Key kForm = L"S11";
inline constexpr Key kReversed = L"I11";
inline constexpr Key kEquipmentType = L"S4";
inline constexpr Key kModel = L"S5";
inline constexpr Key kSystem = L"S3";
inline constexpr Key kMaterial = L"S2";

}  // namespace equipment_keys
