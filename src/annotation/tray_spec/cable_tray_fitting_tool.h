// The texts that a tray label shows of one cable-tray run or tray fitting, read from its parameter map, and the size
// text parsed back into it.
//
// A size text is a width and a height joined by a size separator, 300*100, with the widths of a tray's channels
// between partition boards in parentheses, (100+200)*100; the parts of a fitting's several ends are joined by " - ".
// The tool borrows the object, which the caller keeps open, and holds nothing else.
#pragma once

#include <utility>
#include <vector>

#include "core/export.h"
#include "system/arrays.h"
#include "system/wide_string.h"

class AcDbEntity;
class TDbXDataMap;

class PIPEBASE_API TCableTrayFittingTool {
public:
    /// A partition list: for each channel its width text and its channel code.
    using ChannelList = std::vector<std::pair<CString, CString>>;

    /// Null, or an object that is not connectable, leaves the tool without an object.
    explicit TCableTrayFittingTool(AcDbEntity* tray);

    CString GetRunTimeName() const;
    CString GetName() const;
    CString GetType() const;
    CString GetUnit() const;
    CString GetSpec(const CString& sizeSeparator, const CString& partitionSeparator) const;
    /// 1 when the sizes, and the partition widths, were written; 0 when refused, and nothing is written then.
    int SetSpec(const CString& text, const CString& sizeSeparator, const CString& partitionSeparator);

    /// Appends the channels stored under the key.
    void GetClapWidtdAisle(ChannelList& channels, const CString& key) const;
    int SetClapWidtdAisle(const ChannelList& channels, const CString& key);
    /// Gives the stored channels these widths; 0 when their numbers differ.
    int SetClapWidtdAisle(const CStringArray& widths, const CString& key);

    /// Pieces between whole separators; empty pieces only with `keepEmpty`.
    static void StringSplit(const CString& text, const CString& separator, CStringArray& pieces, int keepEmpty);
    static CString StringJoin(const CStringArray& items, const CString& separator, int trailing);

private:
    TDbXDataMap* Map() const;

    AcDbEntity* tray_ = nullptr;
};

/// Cuts one size part at the first size separator into its widths and its height. Leading "(" and ")" and a closing
/// ")" are no part of the widths. Answers 0, changing nothing, without a separator.
int SplitSpecPair(const CString& text, CStringArray& widths, double& height, const CString& separator,
                  const CString& widthSeparator);
