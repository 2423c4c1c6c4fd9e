// The extended data of one object. Private to the database.
#pragma once

#include <vector>

#include "cad/database/resbuf.h"
#include "cad/runtime/status.h"

class AcDbDwgFiler;

class ExtendedData {
public:
    bool IsEmpty() const { return items_.empty(); }
    /// One application's name and items, or those of all for null.
    ResbufPtr Get(const wchar_t* appName) const;
    /// Whether the chain starts with an application's name and has only the group codes of extended data.
    static bool IsWellFormed(const resbuf* chain);
    void Set(const resbuf* wellFormedChain);

    void Write(AcDbDwgFiler& filer) const;
    void Read(AcDbDwgFiler& filer);

private:
    using Iterator = std::vector<resbuf>::const_iterator;

    /// From the application's name to the next one's; empty, at the end, when there is none.
    std::pair<Iterator, Iterator> RangeOf(std::wstring_view appName) const;

    std::vector<resbuf> items_;  ///< Not linked.
};
