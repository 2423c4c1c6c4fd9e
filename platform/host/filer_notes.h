#pragma once
// What the host's own binary filer says of a file beyond what the installed filer declares. The filer's installed
// class keeps the table of virtual functions that siblings built against the first headers derive their own filers
// with, so what came since is asked of an interface of its own, which this header, not installed, declares; a filer
// that lacks it, as a sibling's does, is read as before.

#include <string_view>

#include "cad/database/filer.h"

/// What the host's binary reader says of the objects that it reads, beside what `AcDbDwgFiler` declares.
class DwgFilerNotes {
public:
    /// For a reader whose object cannot stand as what its fields say it is, since a level of them is of a newer version
    /// than it reads: notes what is lost, as a warning would without the object's name.
    virtual void noteKeptAsItCame(std::wstring_view lost) = 0;

protected:
    DwgFilerNotes() = default;
    DwgFilerNotes(const DwgFilerNotes&) = default;
    DwgFilerNotes& operator=(const DwgFilerNotes&) = default;
    ~DwgFilerNotes() = default;
};
