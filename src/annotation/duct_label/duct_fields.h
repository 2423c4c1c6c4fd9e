// The fields of a duct label's text: tokens such as DV_WIDTH0 in a format, which name data of the labelled duct and
// are replaced by its values. The format and the text have four parts, split at "|".
//
// The digit after a token is the number of decimals. Only a digit is taken as one: any other character stays in the
// text, and the value then has no decimals.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "core/export.h"
#include "core/friction.h"
#include "system/wide_string.h"

class TDbXDataMap;

/// What the fields read of a duct. Without a duct every number is 0 and the material empty.
/// Exported, as the installed duct label calls its fields inline.
struct PIPEBASE_API DuctFieldSource {
    const TDbXDataMap* duct = nullptr;
    std::shared_ptr<const TDbXDataMap> held;  ///< A copy of the map that `duct` points to, where one was taken.
    int elevationKind = 0;                    ///< 0 top, 1 centre line, 2 bottom: the label's "I10".
    Air air;

    double Width() const;
    double Height() const;
    double Length() const;
    double Elevation() const;
    double AirVolume() const;
    double SectionArea() const;
    double Velocity() const;
    double FrictionLoss() const;
    CString Material() const;
    int Section() const;
};

using LabelParts = std::array<CString, 4>;

/// The four parts around the first three "|"; empty when there are fewer. The last part keeps any further "|".
std::optional<LabelParts> SplitLabelParts(const CString& text);
CString JoinLabelParts(const LabelParts& parts);

/// Replaces the token `id` by its value everywhere in `text`.
void ChangeDuctFieldByValue(CString& text, const CString& id, const DuctFieldSource& source);
/// Replaces every field of one part, with the round duct's diameter sign.
void TranslateDuctPart(CString& part, const DuctFieldSource& source);
/// The text of a whole format; empty when the format has no four parts.
std::optional<CString> TranslateDuctFormat(const CString& format, const DuctFieldSource& source);

/// The precision digit right after `position`, which is then removed; 0 decimals without one.
int TakePrecisionDigit(CString& text, int position);
