// The texts by which sibling modules describe a generic piece of equipment: numbers, then groups in parentheses.
//
// They are outside input. A text that does not fit its form gives nothing, and no message.
#pragma once

#include <optional>
#include <vector>

#include "cad/geometry/matrix.h"
#include "system/arrays.h"

class TInterface;

/// Appends the pieces between separators, empty ones included but for the last. Answers whether the array has any.
int SplitText(const CString& text, wchar_t separator, CStringArray& pieces);

/// Reads "x,y,z". Answers 0, with the output untouched, unless there are two commas and something after them.
int ParsePoint(const CString& text, AcGePoint3d& point);
int ParseVector(const CString& text, AcGeVector3d& vector);

/// The numbers between commas.
std::vector<double> ParseNumbers(const CString& text);

/// The numbers between commas, each in the fewest digits that read back to it.
CString FormatNumbers(const std::vector<double>& numbers);

/// A text cut around its first pair of parentheses.
struct Parenthesised {
    CString before;
    CString inside;
    CString after;

    static std::optional<Parenthesised> Find(const CString& text);
};

/// Fills a port from "(dx,dy,dz)(x,y,z)(description),width,height,type". The part after the description is optional.
bool ParsePortText(const CString& text, const AcGeMatrix3d& placement, TInterface& port);
