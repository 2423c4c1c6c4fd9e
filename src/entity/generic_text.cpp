/*
 * Reads and writes comma-separated numbers and cuts texts at parentheses; ParsePortText combines
 * these steps to fill a port. Numbers go through _wtof, so a piece that is no number reads as 0,
 * and what gets refused is a text lacking its commas or parentheses.
 */
#include "entity/generic_text.h"

#include <array>
#include <charconv>
#include <string>

#include "connection/interface.h"
#include "core/text.h"

// Pieces are added to what the array already holds, which also counts in the answer. "a,,b" gives
// three pieces, the middle one empty, while "a," gives one.
int SplitText(const CString& text, wchar_t separator, CStringArray& pieces) {
    int start = 0;
    for (int end = text.Find(separator); end >= 0; end = text.Find(separator, start)) {
        pieces.Add(text.Mid(start, end - start));
        start = end + 1;
    }
    if (start < text.GetLength()) pieces.Add(text.Mid(start));
    return !pieces.IsEmpty();
}

int ParsePoint(const CString& text, AcGePoint3d& point) {
    const int first = text.Find(L',');
    const int second = first < 0 ? -1 : text.Find(L',', first + 1);
    // "1,2," is refused here; "1,2,3,4" passes with z as 3, since _wtof stops at the next comma.
    if (second < 0 || second + 1 == text.GetLength()) return 0;
    point.set(_wtof(text.Left(first)), _wtof(text.Mid(first + 1, second - first - 1)), _wtof(text.Mid(second + 1)));
    return 1;
}

int ParseVector(const CString& text, AcGeVector3d& vector) {
    AcGePoint3d point;
    if (!ParsePoint(text, point)) return 0;
    vector = point.asVector();
    return 1;
}

std::vector<double> ParseNumbers(const CString& text) {
    CStringArray pieces;
    SplitText(text, L',', pieces);
    std::vector<double> numbers;
    for (const CString& piece : pieces) numbers.push_back(_wtof(piece));
    return numbers;
}

CString FormatNumbers(const std::vector<double>& numbers) {
    CString text;
    for (const double number : numbers) {
        // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
        std::array<char, 32> digits{};
        // A turn leaves a zero as a negative zero now and then; it reads the same without its sign.
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number == 0 ? 0.0 : number).ptr;
        if (!text.IsEmpty()) text += L",";
        text += CString(std::wstring(digits.data(), end).c_str());
    }
    return text;
}

std::optional<Parenthesised> Parenthesised::Find(const CString& text) {
    const int open = text.Find(L'(');
    // The first closing parenthesis ends the group, so nesting is not followed.
    // "5,6(1,2,3)(0,0,1)" is cut into "5,6", "1,2,3" and "(0,0,1)".
    const int close = open < 0 ? -1 : text.Find(L')', open);
    if (close < 0) return std::nullopt;
    return Parenthesised{text.Left(open), text.Mid(open + 1, close - open - 1), text.Mid(close + 1)};
}

bool ParsePortText(const CString& text, const AcGeMatrix3d& placement, TInterface& port) {
    const auto directionGroup = Parenthesised::Find(text);
    AcGeVector3d direction;
    if (!directionGroup || !directionGroup->before.IsEmpty() || !ParseVector(directionGroup->inside, direction)) {
        return false;
    }
    const auto positionGroup = Parenthesised::Find(directionGroup->after);
    if (!positionGroup) return false;
    AcGePoint3d position;
    ParsePoint(positionGroup->inside, position);
    // The port changes from here on: a false answer for a missing description leaves position and
    // direction set.
    port.SetPosition(placement * position);
    port.SetOutDir(placement * direction);

    auto description = Parenthesised::Find(positionGroup->after);
    if (!description) return false;
    port.SetDescr(description->inside);

    CStringArray tail;
    SplitText(description->after.TrimLeft(L","), L',', tail);
    // ",200,100,2" loses its leading comma and gives three pieces; with another count, size and
    // type are not set.
    if (tail.GetCount() == 3) {
        port.SetSize(_wtof(tail[0]), _wtof(tail[1]));
        port.SetType(static_cast<short>(_wtoi(tail[2])));
    }
    return true;
}
