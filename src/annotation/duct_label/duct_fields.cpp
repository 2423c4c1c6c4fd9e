/*
 * Turns a label format into text by replacing its tokens with values worked out from the duct's
 * data map. TranslateDuctFormat splits the format, has TranslateDuctPart change each part that is
 * not empty in place, and joins the four again. Sizes are replaced first, because a round section
 * merges width and height into one diameter; the other tokens follow through
 * ChangeDuctFieldByValue, which finds the getter by its token. Width and height stay in
 * millimetres, while length and elevation come out in metres.
 */
#include "annotation/duct_label/duct_fields.h"

#include <cmath>
#include <numbers>

#include "cad/geometry/point.h"
#include "core/text.h"
#include "kernel/xdata_map.h"

namespace {

constexpr double kMetresPerMillimetre = 0.001;
constexpr double kSquareMetresPerSquareMillimetre = 1e-6;
/// A smaller section carries no air that a velocity could be given for.
constexpr double kLeastArea = 1e-6;
constexpr double kSecondsPerHour = 3600;
/// Absolute roughness of galvanised sheet, in millimetres.
constexpr double kRoughness = 0.15;

// These numbers are the ones stored under "I0", so they must not be renumbered.
enum Section { kRectangular = 0, kRound = 1, kFlatOval = 2 };

const wchar_t* const kThick = L"DV_THICK";
/// An opening mark, the switch token, its digit and a closing mark.
constexpr int kThickSwitchLength = 11;
const wchar_t* const kWidth = L"DV_WIDTH";
const wchar_t* const kHeight = L"DV_HEIGH";
const wchar_t* const kMaterial = L"DV_MATERIAL";
const wchar_t* const kDiameterSign = L"%%C";

/// The numeric fields, in the order in which they are replaced after the sizes.
struct NumberField {
    const wchar_t* token;
    double (DuctFieldSource::*value)() const;
};
// The diameter shares the getter of the width, since a round duct keeps its diameter under "R2".
constexpr NumberField kNumberFields[] = {
    {L"DV_LENGTH", &DuctFieldSource::Length},       {L"DV_WIDTH", &DuctFieldSource::Width},
    {L"DV_DIAMETER", &DuctFieldSource::Width},      {L"DV_HEIGH", &DuctFieldSource::Height},
    {L"DV_ELEVATION", &DuctFieldSource::Elevation}, {L"DV_AIRVOL", &DuctFieldSource::AirVolume},
    {L"DV_VELOCITY", &DuctFieldSource::Velocity},   {L"DV_WAYRESIS", &DuctFieldSource::FrictionLoss},
};
// Width and height are left out, as TranslateDuctPart handles them beforehand according to the
// section.
const wchar_t* const kLaterFields[] = {L"DV_LENGTH",   L"DV_DIAMETER", L"DV_ELEVATION", L"DV_AIRVOL",
                                       L"DV_WAYRESIS", L"DV_VELOCITY", L"DV_MATERIAL"};

// A null map and a missing key both read as 0, so the getters need no check of their own for them.
double Real(const TDbXDataMap* map, const wchar_t* key) {
    return map ? map->Get(key, 0.0) : 0.0;
}

AcGePoint3d Point(const TDbXDataMap* map, const wchar_t* key) {
    return map ? map->Get(key, AcGePoint3d::kOrigin) : AcGePoint3d::kOrigin;
}

// Keeps NaN and infinity, from stored values or from the arithmetic, out of the label's text.
double Finite(double value) {
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

// Without a duct the answer is -1, which matches no section; a duct that lacks the key counts as
// rectangular.
int DuctFieldSource::Section() const {
    return duct ? duct->Get(L"I0", 0) : -1;
}

double DuctFieldSource::Width() const {
    return Finite(Real(duct, L"R2"));
}

double DuctFieldSource::Height() const {
    switch (Section()) {
        case kRectangular: return Finite(Real(duct, L"R3"));
        case kRound: return Width();
        default: return 0;
    }
}

double DuctFieldSource::Length() const {
    if (!duct) return 0;
    return Finite(Point(duct, L"Start").distanceTo(Point(duct, L"End")) * kMetresPerMillimetre);
}

// The stored points lie on the centre line, so half the height leads to the top or bottom. With
// both ends at z = 3000 and a height of 400, kind 0 gives 3.2, kind 1 gives 3 and kind 2 gives
// 2.8.
double DuctFieldSource::Elevation() const {
    if (!duct) return 0;
    const double middle = (Point(duct, L"Start").z + Point(duct, L"End").z) / 2 * kMetresPerMillimetre;
    const double half = Height() / 2 * kMetresPerMillimetre;
    switch (elevationKind) {
        case 0: return Finite(middle + half);
        case 1: return Finite(middle);
        case 2: return Finite(middle - half);
        default: return 0;
    }
}

double DuctFieldSource::AirVolume() const {
    return Finite(Real(duct, L"R27"));
}

double DuctFieldSource::SectionArea() const {
    switch (Section()) {
        case kRectangular: return Finite(Width() * Real(duct, L"R3") * kSquareMetresPerSquareMillimetre);
        case kRound: return Finite(std::numbers::pi / 4 * Width() * Width() * kSquareMetresPerSquareMillimetre);
        default: return 0;
    }
}

// The air volume is per hour, the result per second: 3600 through 500 by 400 mm, an area of 0.2,
// gives 3600 / 0.2 / 3600 = 5. The area check also keeps a zero area out of the division.
double DuctFieldSource::Velocity() const {
    const double area = SectionArea();
    return area <= kLeastArea ? 0 : Finite(AirVolume() / area / kSecondsPerHour);
}

double DuctFieldSource::FrictionLoss() const {
    switch (Section()) {
        case kRectangular:
        case kFlatOval:
            return Finite(CalcRectDuctFrictionLoss(air, kRoughness, Width(), Real(duct, L"R3"), Length(), Velocity()));
        case kRound: return Finite(CalcDuctFrictionLoss(air, kRoughness, Width(), Length(), Velocity()));
        default: return 0;
    }
}

CString DuctFieldSource::Material() const {
    return duct ? duct->Get(L"S2", L"") : CString();
}

// Each search starts behind the mark found before it, and a failed one makes those after it fail
// too. "a|b|c|d|e" gives a, b, c and "d|e"; "a|b|c" gives nothing.
std::optional<LabelParts> SplitLabelParts(const CString& text) {
    const int first = text.Find(L'|');
    const int second = first < 0 ? -1 : text.Find(L'|', first + 1);
    const int third = second < 0 ? -1 : text.Find(L'|', second + 1);
    if (third < 0) return std::nullopt;
    return LabelParts{text.Left(first), text.Mid(first + 1, second - first - 1),
                      text.Mid(second + 1, third - second - 1), text.Mid(third + 1)};
}

CString JoinLabelParts(const LabelParts& parts) {
    return parts[0] + L"|" + parts[1] + L"|" + parts[2] + L"|" + parts[3];
}

// A "0" and a missing digit both answer 0, but only the digit is taken out of the text.
int TakePrecisionDigit(CString& text, int position) {
    const wchar_t digit = text.GetAt(position);
    if (digit < L'0' || digit > L'9') return 0;
    text.Delete(position, 1);
    return digit - L'0';
}

// `id` is either a token or the whole span from a round duct's width to its height. A text without
// it stays unchanged.
void ChangeDuctFieldByValue(CString& text, const CString& id, const DuctFieldSource& source) {
    const int at = text.Find(id);
    if (at < 0) return;
    CString value;
    // The material takes no precision, so a digit behind its token stays in the text.
    if (id == kMaterial) {
        value = source.Material();
    } else {
        double number = 0;
        for (const NumberField& field : kNumberFields) {
            if (id == field.token) number = (source.*field.value)();
        }
        // The span from a round duct's width to its height stands for its diameter.
        const bool isSpan = id.Find(kWidth) >= 0 && id.Find(kHeight) >= 0;
        if (isSpan) number = source.Width();
        // The digit has to go before the token is replaced: otherwise "DV_WIDTH0" with a width of
        // 500 would become "5000".
        value = FormatDouble(number, TakePrecisionDigit(text, at + id.GetLength()));
    }
    text.Replace(id, value);
}

namespace {

/// A round duct shows its width and height as one diameter, with a sign that its switch token chooses.
void TranslateRoundSizes(CString& part, const DuctFieldSource& source) {
    const int width = part.Find(kWidth);
    const int height = part.Find(kHeight);
    // Only a width followed by a height makes a span that can become one diameter; any other part
    // is left as it is.
    if (width < 0 || height < width) return;
    const CString span = part.Mid(width, height + CString(kHeight).GetLength() - width);
    CString sign = kDiameterSign;
    if (const int thick = part.Find(kThick); thick >= 0) {
        const wchar_t digit = part.GetAt(thick + CString(kThick).GetLength());
        if (digit >= L'0' && digit <= L'9') {
            part.Delete(thick + CString(kThick).GetLength(), 1);
            // Digit 0 keeps the "%%C" code, which the host draws as the diameter sign; 1 to 9
            // choose a plain "D".
            if (digit != L'0') sign = L"D";
        }
        // The digit is already gone here, hence one character less than the full switch.
        part.Delete(std::max(thick - 1, 0), kThickSwitchLength - 1);
    }
    // Removing a switch that stood before the span has shifted it, so its place is looked up
    // again.
    const int at = part.Find(span);
    if (at < 0) return;
    part.Insert(at, sign);
    // The width's own digit lies inside the span, so the one after the height sets the decimals:
    // "DV_WIDTH1xDV_HEIGH0" with a width of 500 becomes "%%C500".
    ChangeDuctFieldByValue(part, span, source);
}

}  // namespace

void TranslateDuctPart(CString& part, const DuctFieldSource& source) {
    if (source.Section() != kRound) {
        // The switch only matters to a round duct; here it is removed whole, digit included, so
        // that it does not show in the text.
        if (const int thick = part.Find(kThick); thick >= 0) part.Delete(std::max(thick - 1, 0), kThickSwitchLength);
        ChangeDuctFieldByValue(part, kWidth, source);
        ChangeDuctFieldByValue(part, kHeight, source);
    } else {
        TranslateRoundSizes(part, source);
    }
    for (const wchar_t* token : kLaterFields) ChangeDuctFieldByValue(part, token, source);
}

std::optional<CString> TranslateDuctFormat(const CString& format, const DuctFieldSource& source) {
    std::optional<LabelParts> parts = SplitLabelParts(format);
    if (!parts) return std::nullopt;
    for (CString& part : *parts) {
        if (!part.IsEmpty()) TranslateDuctPart(part, source);
    }
    return JoinLabelParts(*parts);
}
