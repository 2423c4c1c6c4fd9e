#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/database/open.h"
#include "cad/database/resbuf.h"
#include "cad/database/symbol_tables.h"
#include "cad/geometry/matrix.h"
#include "kernel/xdata_map.h"

namespace {

bool IsDigit(wchar_t character) {
    return character >= L'0' && character <= L'9';
}

/// A run of decimal digits after the decimal mark.
struct Digits {
    double value = 0;
    double scale = 1;  ///< ten to the power of their number

    /// Reads them and moves `text` behind them.
    explicit Digits(const wchar_t*& text) {
        constexpr double kLimit = 1e300;  // digits past this add nothing but overflow
        for (; IsDigit(*text); ++text) {
            if (scale > kLimit) continue;
            value = value * 10 + (*text - L'0');
            scale *= 10;
        }
    }
};

/// A run of decimal digits before the decimal mark, or of an exponent. Moves `text` behind them. A number too large
/// for a double stops at the largest there is.
double WholeNumber(const wchar_t*& text) {
    double value = 0;
    for (; IsDigit(*text); ++text) value = std::min(value * 10 + (*text - L'0'), std::numeric_limits<double>::max());
    return value;
}

bool IsExponentMark(wchar_t character) {
    return character == L'e' || character == L'E';
}

/// Moves `text` behind the character if that comes next.
bool Skip(const wchar_t*& text, wchar_t character) {
    if (*text != character) return false;
    ++text;
    return true;
}

template <class Record>
CString NameOf(AcDbObjectId id) {
    const TAcDbObjectPtr<Record> record(id, AcDb::kForRead);
    return record ? CString(record->name()) : CString();
}

}  // namespace

CString FormatDouble(double value, int decimals) {
    return Format(L"%.*f", decimals, value);
}

CString MatrixToString(const AcGeMatrix3d& matrix) {
    CString text;
    for (const auto& row : matrix.entry) {
        for (const double entry : row) text.AppendFormat(L"%g ", entry);
    }
    return text;
}

double _wtof(const wchar_t* text) {
    if (!text) return 0;
    const bool negative = Skip(text, L'-');
    double value = WholeNumber(text);
    if (*text != L'\0' && !IsExponentMark(*text)) {
        const Digits fraction(++text);
        value += fraction.value / fraction.scale;
    }
    if (IsExponentMark(*text)) {
        const bool divide = Skip(++text, L'-');
        if (!divide) Skip(text, L'+');
        // Ten to a power past 308 is infinite, so a large exponent is applied in two finite steps. A quotient then
        // runs on below the normal range down to zero, and a product up to the largest double, as dividing or
        // multiplying by ten once for each unit would, short of infinity.
        constexpr double kLargestExponent = std::numeric_limits<double>::max_exponent10;
        const double exponent = WholeNumber(text);
        const double power = std::pow(10.0, std::min(exponent, kLargestExponent));
        const double rest = std::pow(10.0, std::clamp(exponent - kLargestExponent, 0.0, kLargestExponent));
        value = divide ? value / power / rest : std::min(value * power * rest, std::numeric_limits<double>::max());
    }
    return negative ? -value : value;
}

int TakeToken(const wchar_t* delimiter, CString& token, CString& rest) {
    token.Empty();
    if (rest.IsEmpty() || !delimiter) return 0;
    if (const int position = rest.Find(delimiter); position > 0) {
        token = rest.Left(position);
        rest = rest.Mid(position + 1);
        return 1;
    }
    token = CString(rest).Trim();
    if (token.IsEmpty()) return 0;
    rest.Empty();
    return 1;
}

int SplitString(const wchar_t* text, const wchar_t* delimiters, CStringArray& pieces) {
    if (!text || !delimiters) return 0;
    for (std::wstring_view rest = text; !rest.empty();) {
        const std::size_t length = std::min(rest.find_first_of(delimiters), rest.size());
        if (length > 0) pieces.Add(rest.substr(0, length));
        rest.remove_prefix(std::min(length + 1, rest.size()));
    }
    return pieces.GetSize();
}

std::vector<double> GetRealsFromXDataString(const TDbXDataMap& map, std::wstring_view key) {
    std::vector<double> reals;
    CString rest = map.Get(key, L"");
    for (CString item, number; TakeToken(L";", item, rest);) {
        TakeToken(L"*", number, item);
        reals.push_back(_wtof(number));
    }
    if (!reals.empty()) reals.pop_back();
    return reals;
}

CString GetXDataString(AcDbObjectId id, const wchar_t* application) {
    const TAcDbObjectPtr<AcDbObject> object(id, AcDb::kForRead);
    if (!object) return {};
    const ResbufPtr data(object->xData(application));
    const resbuf* first = data ? data->rbnext : nullptr;  // behind the application's name
    return first && first->restype == AcDb::kDxfXdAsciiString ? CString(first->resval.rstring) : CString();
}

CString GetBlockName(AcDbObjectId id) {
    return NameOf<AcDbBlockTableRecord>(id);
}

CString GetTextStyleName(AcDbObjectId id) {
    return NameOf<AcDbTextStyleTableRecord>(id);
}
