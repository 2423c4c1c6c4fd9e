#pragma once
// What the host's own DXF reader says of a file beyond what the installed filer declares. `AcDbDxfFiler` keeps the
// table of virtual functions that siblings built against the first headers derive their own filers with, so what came
// since is asked of an interface of its own, which this header, not installed, declares: a reader finds it once, by
// `dynamic_cast`, and a filer that lacks it, as a sibling's does, is read as before, naming nothing more (`DxfNotesOf`,
// cad/files/dxf_input.h, which is not installed either). It may grow.

#include <cstddef>
#include <string>
#include <string_view>

#include "cad/database/filer.h"

/// What a text that a map's reader reads is to the map.
enum class MapText { kValue, kKey, kFirstKey };

/// What the host's DXF reader says of the groups that its readers take, beside what `AcDbDxfFiler` declares.
class DxfFilerNotes {
public:
    /// Says that the item just read is none that the reader takes, and that the reader has named it as lost itself, so
    /// that a file names it no more.
    virtual void namedItemLost() = 0;
    /// After a reader has read the present subclass's data, and kept the last of those of `code`, which they give more
    /// than once: names `what` with its values and lines, in the words of any group given again.
    virtual void noteGivenAgain(std::wstring_view what, int code) = 0;
    /// Names the point that the next read gives, until another is named, by the key of the map's entry that holds it,
    /// so that what a file says of its groups names the entry rather than a code that every map point has; an empty
    /// key names none.
    virtual void nameNextPoint(std::wstring_view key) = 0;
    /// The first group of `code` among the present subclass's data, up to where the read stopped, as `describeItem`
    /// names a group. Empty where there is none.
    virtual std::wstring describeGroup(int code) const = 0;
    /// Whether the filer names each text that is not what its file's form says (`nameNextText`): a DXF file's text that
    /// is not UTF-8. Asked once for a map, so that the reads of a sound file's texts name nothing.
    virtual bool namesTexts() const = 0;
    /// Names the text that the next read gives, until another is named: by `key`, that of the map's entry that holds
    /// it, or the entry before it where it is a key, or the entry that holds its map where it is the map's first key
    /// (none at the outermost map). A value's empty key names none.
    virtual void nameNextText(std::wstring_view key, MapText text) = 0;
    /// Where the group that the next read takes stands, for `describeMark` to name it once the reader has found that
    /// it matters; never 0.
    virtual std::size_t nextMark() const = 0;
    /// The group at `mark`, as `describeItem` names a group.
    virtual std::wstring describeMark(std::size_t mark) const = 0;

protected:
    DxfFilerNotes() = default;
    DxfFilerNotes(const DxfFilerNotes&) = default;
    DxfFilerNotes& operator=(const DxfFilerNotes&) = default;
    ~DxfFilerNotes() = default;
};
