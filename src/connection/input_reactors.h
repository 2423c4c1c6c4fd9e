// The two listeners to the user's picks. The relation reactor attaches each while its command runs.
#pragma once

#include "cad/editor/reactors.h"
#include "core/export.h"

/// MATCHPROP: remembers the object picked first, and lets it copy its parameters to those picked afterwards.
/// Exported for the sibling modules, which may hand it objects one at a time.
class PIPEBASE_API TDbPipeMatchPropertiesReactor : public AcEdInputContextReactor {
public:
    void ForgetSource() { source_.setNull(); }

    void endGetPoint(int status, const AcGePoint3d& point, const wchar_t* keyword) override;
    void endSSGet(int status, const AcDbObjectIdArray& selected) override;
    /// One object at a time: without a source, a connectable object becomes it; with one, a curve takes its
    /// properties. The status plays no part.
    virtual void ApplyMatchProperties(int status, AcDbObjectId id);

private:
    void CopyTo(const AcDbObjectIdArray& selected) const;

    AcDbObjectId source_;
};

/// STRETCH: fills the stretch selection.
class TDbDuctStretchRactor : public AcEdInputContextReactor {
public:
    void endSSGet(int status, const AcDbObjectIdArray& selected) override;
};
