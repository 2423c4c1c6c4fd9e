#pragma once

/// The parameter-map keys that the framework or several object families share. They are the contract with the modules
/// that create objects and are stored in drawings, so their spelling is fixed, misspellings included.
///
/// A numbered key ("R5", "I4") means something else in every family. Each family names its own in a header beside it.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "kernel/xdata_key.h"

namespace keys {

using Key = TXDataKey;

// What the object is.
inline constexpr Key kKind = L"Runtime";    ///< a TDb::ObjectKind
inline constexpr Key kService = L"FitSrv";  ///< name of the creator service
inline constexpr Key kKindName = L"DXF";
inline constexpr Key kThisId = L"Thisid";        ///< in a drag copy, the object being dragged
inline constexpr Key kFreshClone = L"DClnFlag";  ///< 1 on a copy that still lies on its original
inline constexpr Key kDimension = L"I14";        ///< kPlanOnly: no 3D body and no XML
inline constexpr int kPlanOnly = 2;

// Where it is.
inline constexpr Key kStart = L"Start";
inline constexpr Key kEnd = L"End";
inline constexpr Key kMid = L"Mid";
inline constexpr Key kNormal = L"Normal";
inline constexpr Key kMainBranch = L"MajBr";
inline constexpr Key kRunShape = L"TCable";  ///< kArcRun: the run passes through its start, mid and end points
inline constexpr int kArcRun = 2;

/// The object joined at each port.
inline constexpr std::array<Key, 4> kPartner = {L"IdCNT1", L"IdCNT2", L"IdCNT3", L"IdCNT4"};
/// What every partner key begins with; the number that follows counts ports from 1, or from 0 for an object that says
/// so.
inline constexpr Key kPartnerPrefix = L"IdCNT";
/// The partner key with that number after the prefix, whatever the number. A port's key is asked for at every look-up
/// of its partner, so each one's text is made once and kept for as long as the module is loaded, and a key is never
/// made on the heap again. Like the maps, not for several threads at once.
inline Key NumberedPartnerKey(int number) {
    // A map's nodes stay where they are as it grows, and so does each text in them.
    static std::map<int, const std::wstring> texts;
    auto text = texts.find(number);
    if (text == texts.end()) text = texts.emplace(number, std::wstring(kPartnerPrefix) + std::to_wstring(number)).first;
    return Key(text->second);
}
/// The same for any port, counting from 0, as a wide string, which is what siblings built against the first headers
/// take it as. The first four are the constants above; a caller that looks keys up often takes the kept text of
/// `NumberedPartnerKey(port + 1)` instead.
inline std::wstring PartnerKeyOf(int port) {
    if (port >= 0 && port < std::ssize(kPartner)) return std::wstring(kPartner[port]);
    return std::wstring(NumberedPartnerKey(port + 1));
}

// The section of an HVAC object.
inline constexpr Key kSection = L"I0";
inline constexpr Key kWidth = L"R2";
inline constexpr Key kHeight = L"R3";

// How it is drawn.
inline constexpr Key kSingleLine = L"Single";
inline constexpr Key kShowCenterLine = L"I2";
inline constexpr Key kEdgeWeight = L"EdageWeight";
inline constexpr Key kCenterWeight = L"CenWeight";
inline constexpr Key kEndWeight = L"EndWeight";
inline constexpr Key kEdgeWidth = L"EdageWidth";
inline constexpr Key kCenterLineWidth = L"CenLineWidth";
inline constexpr Key kEndLineWidth = L"R1";

// Generic equipment.
inline constexpr Key kPortTexts = L"Intf";
inline constexpr Key kBodyParts = L"Body";
inline constexpr Key kPlacement = L"Xform";

// Equipment drawn from blocks.
inline constexpr Key kOrigin = L"Pt0";
inline constexpr Key kLengthDirection = L"Vt5";
inline constexpr Key kBlockScale = L"Vt7";
inline constexpr Key kLength = L"R28";
inline constexpr Key kPlanBlock = L"Id3";
inline constexpr Key kBodyBlock = L"Id4";
inline constexpr Key kSystemBlock = L"Id5";

}  // namespace keys
