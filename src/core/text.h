// Numbers to text and back, splitting of strings, and the names and texts that other database objects hold.
#pragma once

#include <string_view>
#include <vector>

#include "cad/database/object_id.h"
#include "core/export.h"
#include "system/arrays.h"
#include "system/wide_string.h"

class AcGeMatrix3d;
class TDbXDataMap;

/// The value with a fixed number of decimals.
CString FormatDouble(double value, int decimals);

/// The 16 entries row by row, to six significant digits, each followed by a blank.
CString MatrixToString(const AcGeMatrix3d& matrix);

/// A decimal parser that knows no locale: the first character that is neither a digit nor an 'e' is the decimal mark,
/// whatever it is, so "3,75" is 3.75 and " 5" is 0.5. The only sign is a '-' at the very start.
PIPEBASE_API double _wtof(const wchar_t* text);

/// Moves the text before the first `delimiter` from `rest` to `token`. Without one, or with one at the very start, the
/// token is all of the rest, trimmed. Answers 0 when nothing was left.
int TakeToken(const wchar_t* delimiter, CString& token, CString& rest);

/// Appends the non-empty pieces between any of the `delimiters` and answers the array's size; 0 for a null argument.
int SplitString(const wchar_t* text, const wchar_t* delimiters, CStringArray& pieces);

/// The leading numbers of all but the last of the items stored under `key`: "100*2;200*3;300*1" gives 100 and 200.
/// (The items are compartments; there is one partition fewer.)
std::vector<double> GetRealsFromXDataString(const TDbXDataMap& map, std::wstring_view key);

/// The first value of an object's extended data for that application. Empty unless it is a string.
CString GetXDataString(AcDbObjectId id, const wchar_t* application);

/// Empty when the id is not that of such a record.
CString GetBlockName(AcDbObjectId id);
CString GetTextStyleName(AcDbObjectId id);
